#include "engine/PictureLoad.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

struct TPictureLoad::TState {
    std::mutex Mutex;
    std::condition_variable Done;
    std::vector<std::optional<TLoadedPicture>> Answers;   // what the reads answered, until taken
    std::vector<bool> Taken;
    std::stop_source Stop;
    // Held while Notify runs, so that the load's destructor ends the calls for good.
    std::mutex NotifyMutex;
    std::function<void()> Notify;
};

namespace {

std::mutex HookMutex;
TPictureLoad::TFileRead FileReadHook;
std::atomic<int> HelpersGoing = 0;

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

// The helper thread's work. It owns the reads and shares only the state; each read goes as soon
// as it has answered, with the settings copy it holds.
void ReadAll(const std::shared_ptr<TPictureLoad::TState>& state, std::vector<TPictureLoad::TRead> reads)
{
    const std::stop_token stop = state->Stop.get_token();
    for (std::size_t i = 0; i < reads.size() && !stop.stop_requested(); ++i) {
        TLoadedPicture picture;
        try {
            if (reads[i])
                picture = reads[i](stop);
        } catch (const std::exception&) {
            // Out of memory, say: the picture counts as unreadable.
            picture = {};
        }
        reads[i] = nullptr;
        {
            const std::lock_guard lock(state->Mutex);
            state->Answers[i] = std::move(picture);
        }
        state->Done.notify_all();
        const std::lock_guard lock(state->NotifyMutex);
        if (state->Notify)
            state->Notify();
    }
}

}

TPictureLoad::TPictureLoad(std::vector<TRead> reads)
    : State(std::make_shared<TState>())
{
    State->Answers.resize(reads.size());
    State->Taken.resize(reads.size());
    ++HelpersGoing;
    try {
        std::thread([state = State, reads = std::move(reads)]() mutable {
            ReadAll(state, std::move(reads));
            --HelpersGoing;
        }).detach();
    } catch (...) {
        --HelpersGoing;
        throw;
    }
}

TPictureLoad::~TPictureLoad()
{
    {
        const std::lock_guard lock(State->NotifyMutex);
        State->Notify = nullptr;
    }
    State->Stop.request_stop();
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

std::optional<TLoadedPicture> TPictureLoad::Take(std::size_t index, std::optional<TClock::time_point> deadline)
{
    TState& s = *State;
    std::unique_lock lock(s.Mutex);
    if (index >= s.Answers.size() || s.Taken[index])
        return TLoadedPicture{};
    const auto ready = [&s, index] { return s.Answers[index].has_value(); };
    if (!deadline)
        s.Done.wait(lock, ready);
    else if (!s.Done.wait_until(lock, *deadline, ready))
        return std::nullopt;
    s.Taken[index] = true;
    return std::exchange(s.Answers[index], std::nullopt);
}

void TPictureLoad::WhenRead(std::function<void()> notify)
{
    {
        const std::lock_guard lock(State->NotifyMutex);
        State->Notify = std::move(notify);
    }
    // A picture that arrived before is told of too (perhaps twice: no harm).
    bool waiting = false;
    {
        const std::lock_guard lock(State->Mutex);
        for (const std::optional<TLoadedPicture>& answer : State->Answers)
            waiting = waiting || answer.has_value();
    }
    const std::lock_guard lock(State->NotifyMutex);
    if (waiting && State->Notify)
        State->Notify();
}

int TPictureLoad::ReadsGoing() { return HelpersGoing.load(); }
