#include "ui/ThemeLoad.h"

#include "engine/GameContext.h"
#include "platform/Folders.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The reading of the context's theme picture, with everything it needs copied on the window's
// thread. The settings carry the stop to the picture reader.
TThemeLoad::TRead ReadThemeOf(TGameContext& context)
{
    return [settings = context.ImgSettings.get(), path = context.Theme->PicturePath,
            folders = std::vector<std::string>{context.CommonFolder, context.UserFolder, ProgramFolder()}](
               std::stop_token stop) {
        if (settings)
            settings->StopReading = stop;
        TThemePicture picture = TCardTheme::ReadPicture(settings, path, folders);
        if (settings)
            settings->StopReading = {};
        return picture;
    };
}

}

TThemeLoad::TThemeLoad(TGameContext& context)
    : TThemeLoad(ReadThemeOf(context))
{
}

TThemeLoad::TThemeLoad(TRead read)
{
    // The helper thread hands the read its own stop token.
    std::packaged_task<TThemePicture(std::stop_token)> task(std::move(read));
    Ready = task.get_future();
    Helper = std::jthread(std::move(task));
}

TThemePicture TThemeLoad::Take(std::chrono::milliseconds patience)
{
    if (!Ready.valid())
        return {};
    if (Ready.wait_for(patience) != std::future_status::ready)
        Helper.request_stop();
    if (Helper.joinable())
        Helper.join();
    return Ready.get();
}
