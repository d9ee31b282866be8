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
    int Started = 0;
    int Running = 0;
    int Stopped = 0;
};

namespace {

bool Stuck(const std::string& path)
{
    const std::string tail = ".stuck";
    return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

}

TStuckReader::TStuckReader(bool honoursStop)
    : State(std::make_shared<TState>())
{
    State->HonoursStop = honoursStop;
    TPictureLoad::SetFileReadHook([state = State](GrlImgUt::TImgSettings& settings, const std::string& path,
                                                  std::unique_ptr<GrlImgUt::TDibImage>& slot) {
        if (!Stuck(path))
            return settings.ReadImageFile(path, slot, 0, 0, false);
        std::unique_lock lock(state->Mutex);
        ++state->Started;
        ++state->Running;
        state->Change.notify_all();
        const std::stop_token stop = state->HonoursStop ? settings.StopReading : std::stop_token{};
        state->Change.wait_for(lock, stop, std::chrono::minutes(1), [&] { return state->Released; });
        if (stop.stop_requested())
            ++state->Stopped;
        --state->Running;
        state->Change.notify_all();
        return false;
    });
}

TStuckReader::~TStuckReader()
{
    TPictureLoad::SetFileReadHook({});
    Release();
}

void TStuckReader::Release()
{
    const std::lock_guard lock(State->Mutex);
    State->Released = true;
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

bool TStuckReader::WaitUntilEnded(std::chrono::milliseconds bound) const
{
    std::unique_lock lock(State->Mutex);
    return State->Change.wait_for(lock, bound, [this] { return State->Running == 0; });
}
