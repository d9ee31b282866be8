#include "engine/PictureLoad.h"

#include <exception>
#include <utility>

namespace {

std::mutex HookMutex;
TPictureLoad::TFileRead FileReadHook;

TPictureLoad::TFileRead FileRead()
{
    const std::lock_guard lock(HookMutex);
    if (FileReadHook)
        return FileReadHook;
    return [](GrlImgUt::TImgSettings& settings, const std::string& path,
              std::unique_ptr<GrlImgUt::TDibImage>& slot) {
        return settings.ReadImageFile(path, slot, 0, 0, false);
    };
}

}

TPictureLoad::TPictureLoad(TRead read)
    : Helper([this, read = std::move(read)](std::stop_token stop) {
        TLoadedPicture picture;
        try {
            picture = read(stop);
        } catch (const std::exception&) {
            // Out of memory, say: the picture counts as unreadable.
            picture = {};
        }
        std::unique_lock lock(Mutex);
        if (Over)
            return;   // nobody takes it any more: it goes with this thread
        Result = std::move(picture);
        Done.notify_all();
    })
{
}

TPictureLoad::TRead TPictureLoad::ReadPicture(const GrlImgUt::TImgSettings& settings, std::string path,
                                              std::vector<std::string> folders)
{
    // The copy is made here, on the thread that owns `settings`; the read owns it from now on.
    return [settings = std::shared_ptr<GrlImgUt::TImgSettings>(settings.ReaderCopy()), path = std::move(path),
            folders = std::move(folders), read = FileRead()](std::stop_token stop) {
        settings->StopReading = stop;
        TLoadedPicture picture;
        picture.Path = TCardTheme::FindPicture(path, folders);
        picture.Read = read(*settings, picture.Path, picture.Picture);
        return picture;
    };
}

TPictureLoad::TFileRead TPictureLoad::SetFileReadHook(TFileRead hook)
{
    const std::lock_guard lock(HookMutex);
    return std::exchange(FileReadHook, std::move(hook));
}

TLoadedPicture TPictureLoad::Take(std::optional<TClock::time_point> deadline)
{
    std::unique_lock lock(Mutex);
    const auto ended = [this] { return Result.has_value() || Over; };
    if (deadline)
        Done.wait_until(lock, *deadline, ended);
    else
        Done.wait(lock, ended);
    const bool given = Result.has_value();
    TLoadedPicture picture = given ? std::move(*Result) : TLoadedPicture{};
    Result.reset();
    Over = true;
    lock.unlock();
    if (!given)
        Helper.request_stop();
    return picture;
}
