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

TPictureLoad::TPictureLoad(std::vector<TRead> reads)
    : Answers(reads.size())
    , Helper([this, reads = std::move(reads)](std::stop_token stop) {
        for (std::size_t i = 0; i < reads.size() && !stop.stop_requested(); ++i) {
            TLoadedPicture picture;
            try {
                if (reads[i])
                    picture = reads[i](stop);
            } catch (const std::exception&) {
                // Out of memory, say: the picture counts as unreadable.
                picture = {};
            }
            std::unique_lock lock(Mutex);
            if (GivenUp)
                return;   // nobody takes it any more: it goes with this thread, after the lock
            Answers[i] = std::move(picture);
            Done.notify_all();
        }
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

TLoadedPicture TPictureLoad::Take(std::size_t index, std::optional<TClock::time_point> deadline)
{
    if (index >= Answers.size())
        return {};
    std::unique_lock lock(Mutex);
    const auto ended = [this, index] { return Answers[index].has_value() || GivenUp; };
    if (deadline)
        Done.wait_until(lock, *deadline, ended);
    else
        Done.wait(lock, ended);
    // Emptied, not reset: a later call finds it taken and waits no more.
    if (Answers[index])
        return std::exchange(*Answers[index], TLoadedPicture{});
    GivenUp = true;
    lock.unlock();
    Helper.request_stop();
    return {};
}
