// The video-frame reader on any bytes: no crash or leak, and what it accepts keeps the loader's
// promises (PictureFuzz.h). The name has no picture type, so that the content alone picks the
// container. Each input is read as the game reads a theme: a caller that waits no longer than
// its patience asks the read to stop, and the reader's own limit on processor time stands behind
// that; an input that runs into the limit on one input's work (WorkLimit.h) has not stopped.
#include "PictureFuzz.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace {

constexpr auto Patience = std::chrono::seconds(2);

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::stop_source stop;
    // Asks for the stop once the patience is over, unless the reads ended first.
    std::jthread caller([&stop](std::stop_token done) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, done, Patience, [] { return false; });
        if (!done.stop_requested())
            stop.request_stop();
    });
    FuzzPictureFile(data, size, ".vid", {}, stop.get_token());
    return 0;
}
