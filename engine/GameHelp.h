#pragma once
// The engine's way to the help window. The main window supplies the real window; without it the
// context keeps this headless help, which shows nothing and has nothing open.
#include <string>

class TGameHelp {
public:
    virtual ~TGameHelp() = default;

    // Shows the help at a topic page ("TovGoS.htm", ...; empty: the contents), in the help window
    // already open when there is one: only one is open at a time.
    virtual void ShowTopic(const std::string& topic);
    // True while the help window is open.
    virtual bool IsOpen() const;
    // Closes the help window when it is open.
    virtual void Close();
};
