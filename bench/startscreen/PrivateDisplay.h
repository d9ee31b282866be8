#pragma once
// An X server of the benchmark's own, on a virtual screen, so that what it measures of the game
// waiting is not changed by other programs opening and closing windows on the caller's display
// (each such change wakes every client of the server). Only clients holding its cookie, which
// lives in a folder of its own, may connect. The server is ended when this goes.
#include <QTemporaryDir>

#include <sys/types.h>

#include <string>

class TPrivateDisplay {
public:
    // Starts Xvfb with one screen of `width` x `height`; Ready() tells whether it runs.
    TPrivateDisplay(int width, int height);
    ~TPrivateDisplay();
    TPrivateDisplay(const TPrivateDisplay&) = delete;
    TPrivateDisplay& operator=(const TPrivateDisplay&) = delete;

    bool Ready() const { return !Name.empty(); }
    // The display's name (":N") and the file of its cookie: what DISPLAY and XAUTHORITY are set to.
    std::string Name;
    std::string Authority;

private:
    QTemporaryDir Folder;
    pid_t Pid = -1;
};
