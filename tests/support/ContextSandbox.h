#pragma once
// A game context for the dialog tests whose registry values and folders lie in a fresh temporary
// folder, so that nothing a test saves reaches the build tree or the user's own settings.
#include <memory>
#include <string>

class TGameContext;

namespace ContextSandbox {
// Sends both registry roots into a fresh folder and makes a context whose common and user folders
// lie there too. Answers the folder, ending in '/'.
std::string Open(std::unique_ptr<TGameContext>& context);
// Another running copy of the game on the same folders, started (and so loaded) now.
std::unique_ptr<TGameContext> AnotherCopy(const TGameContext& context);
// Lets the context go first, then gives the registry its own folders back.
void Close(std::unique_ptr<TGameContext>& context);
}
