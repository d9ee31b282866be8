#pragma once
// The theme picture, read on a helper thread while the main window is built. The helper reads into
// a picture of its own and touches nothing of the theme or the window: the window's thread takes
// the picture into the theme once it is ready, or gives it up when it takes too long. A read still
// going when the load goes is stopped and waited for.
#include "engine/CardTheme.h"

#include <chrono>
#include <functional>
#include <future>
#include <stop_token>
#include <thread>

class TGameContext;

class TThemeLoad {
public:
    // Reads a picture on the helper thread; the read stops, failing, once the token asks it to.
    using TRead = std::function<TThemePicture(std::stop_token)>;

    // Reads the context's theme picture with the context's image settings, which nothing else may
    // use until Take.
    explicit TThemeLoad(TGameContext& context);
    explicit TThemeLoad(TRead read);
    TThemeLoad(const TThemeLoad&) = delete;
    TThemeLoad& operator=(const TThemeLoad&) = delete;

    // The picture, waiting at most `patience` for it. A read that has not finished by then is
    // stopped, and its picture counts as unreadable.
    TThemePicture Take(std::chrono::milliseconds patience);

private:
    std::future<TThemePicture> Ready;
    std::jthread Helper;   // last: it ends first, asking the read to stop and waiting for it
};
