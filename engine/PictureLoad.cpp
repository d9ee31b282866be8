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
    std::vector<TPictureLoad::TClock::time_point> EndedAt;   // when each read answered
    std::vector<bool> Taken;
    std::stop_source Stop;
    // Told when a picture is taken or the load goes: the next read waits for either.
    std::condition_variable Turn;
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
// as it has answered, with the settings copy it holds. A read begins only once the picture before
// it has been taken (or holds no picture), so that what the pictures cost at any moment is what
// was taken plus the one read going: an answer left waiting is never joined by the next.
void ReadAll(const std::shared_ptr<TPictureLoad::TState>& state, std::vector<TPictureLoad::TRead> reads)
{
    const std::stop_token stop = state->Stop.get_token();
    for (std::size_t i = 0; i < reads.size() && !stop.stop_requested(); ++i) {
        if (i > 0) {
            std::unique_lock lock(state->Mutex);
            // The answer before has been taken once it is gone (this thread gave it).
            const std::optional<TLoadedPicture>& before = state->Answers[i - 1];
            state->Turn.wait(lock, [&] { return !before || !before->Picture || stop.stop_requested(); });
            if (stop.stop_requested())
                break;
        }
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
            state->EndedAt[i] = TPictureLoad::TClock::now();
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
    State->EndedAt.resize(reads.size());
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
    {
        const std::lock_guard lock(State->Mutex);
        State->Stop.request_stop();
    }
    State->Turn.notify_all();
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
    // A read that ended after the deadline is not the deadline's, even when it has ended by the
    // time the taker gets here: the taker was busy, and the picture is taken later.
    else if (!s.Done.wait_until(lock, *deadline, ready) || s.EndedAt[index] > *deadline)
        return std::nullopt;
    s.Taken[index] = true;
    std::optional<TLoadedPicture> answer = std::exchange(s.Answers[index], std::nullopt);
    lock.unlock();
    s.Turn.notify_all();
    return answer;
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
