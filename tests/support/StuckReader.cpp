/*
 * Installs a picture read hook that holds any read whose file name contains ".stuck" until the
 * test releases it, lets it read, or its stop token fires. The hook and the methods share one
 * TState through a shared pointer, guarded by its mutex. Every change is announced on Change so
 * that both the hook and the Wait methods wake. The destructor removes the hook, releases held
 * reads and waits for them to end.
 */
#include "support/StuckReader.h"

#include "engine/PictureLoad.h"

#include <condition_variable>
#include <mutex>
#include <string>

struct TStuckReader::TState {
    std::mutex Mutex;
    std::condition_variable_any Change;
    bool HonoursStop = false;
    bool Released = false;
    bool Reading = false;
    int Started = 0;
    int Running = 0;
    int Stopped = 0;
};

namespace {

bool Held(const std::string& path)
{
    const std::size_t name = path.find_last_of('/');
    // The search starts at the last slash, so ".stuck" in a folder name does not count:
    // "a.stuck/b.jpg" is read at once.
    return path.find(".stuck", name == std::string::npos ? 0 : name) != std::string::npos;
}

}

TStuckReader::TStuckReader(bool honoursStop)
    : State(std::make_shared<TState>())
{
    State->HonoursStop = honoursStop;
    TPictureLoad::SetFileReadHook([state = State](GrlImgUt::TImgSettings& settings, const std::string& path,
                                                  std::unique_ptr<GrlImgUt::TDibImage>& slot) {
        if (!Held(path))
            return settings.ReadImageFile(path, slot, 0, 0, false);
        bool read = false;
        {
            std::unique_lock lock(state->Mutex);
            ++state->Started;
            ++state->Running;
            state->Change.notify_all();
            // Only a double that honours stop waits on the reader's stop token; otherwise it waits
            // on an empty token, which can never be stopped.
            const std::stop_token stop = state->HonoursStop ? settings.StopReading : std::stop_token{};
            // Wakes on Release, LetRead or a stop, or after one minute; after a timeout read stays
            // false, so the read fails.
            state->Change.wait_for(lock, stop, std::chrono::minutes(1),
                                   [&] { return state->Released || state->Reading; });
            if (stop.stop_requested())
                ++state->Stopped;
            read = state->Reading && !stop.stop_requested();
        }
        const bool ok = read && settings.ReadImageFile(path, slot, 0, 0, false);
        const std::lock_guard lock(state->Mutex);
        --state->Running;
        state->Change.notify_all();
        return ok;
    });
}

TStuckReader::~TStuckReader()
{
    TPictureLoad::SetFileReadHook({});
    Release();
    WaitUntilEnded(std::chrono::minutes(1));
}

void TStuckReader::Release()
{
    const std::lock_guard lock(State->Mutex);
    State->Released = true;
    State->Change.notify_all();
}

void TStuckReader::LetRead()
{
    const std::lock_guard lock(State->Mutex);
    State->Reading = true;
    State->Change.notify_all();
}

int TStuckReader::Started() const
{
    const std::lock_guard lock(State->Mutex);
    return State->Started;
}

int TStuckReader::Running() const
{
    const std::lock_guard lock(State->Mutex);
    return State->Running;
}

int TStuckReader::Stopped() const
{
    const std::lock_guard lock(State->Mutex);
    return State->Stopped;
}

bool TStuckReader::WaitUntilStarted(int count, std::chrono::milliseconds bound) const
{
    std::unique_lock lock(State->Mutex);
    return State->Change.wait_for(lock, bound, [this, count] { return State->Started >= count; });
}

bool TStuckReader::WaitUntilEnded(std::chrono::milliseconds bound) const
{
    std::unique_lock lock(State->Mutex);
    return State->Change.wait_for(lock, bound, [this] { return State->Running == 0; });
}
