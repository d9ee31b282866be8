#pragma once
// One picture read on a helper thread of its own, so that no picture holds the window while it
// starts. The read works with image settings of its own (a reader copy, which carries its stop)
// and fills a picture of its own: it shares nothing with the thread that started it. A read not
// done in time is asked to stop and given up: the taker does not wait for it, and what it reads
// afterwards is dropped. Only when the load itself goes does it wait for a read still going; its
// owner keeps it until the program ends.
#include "engine/CardTheme.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class TPictureLoad {
public:
    using TClock = std::chrono::steady_clock;
    // Reads a picture on the helper thread; it should stop, failing, once the token asks it to.
    using TRead = std::function<TLoadedPicture(std::stop_token)>;
    // Reads one file into a slot as TImgSettings::ReadImageFile does with no size limit.
    using TFileRead = std::function<bool(GrlImgUt::TImgSettings& settings, const std::string& path,
                                         std::unique_ptr<GrlImgUt::TDibImage>& slot)>;

    explicit TPictureLoad(TRead read);
    TPictureLoad(const TPictureLoad&) = delete;
    TPictureLoad& operator=(const TPictureLoad&) = delete;

    // The read of the picture at `path` with a reader copy of `settings`, made here; the path is
    // looked for in `folders` as TCardTheme::FindPicture does.
    static TRead ReadPicture(const GrlImgUt::TImgSettings& settings, std::string path,
                             std::vector<std::string> folders = {});
    // Tests put a reader double here; the reads made from then on use it instead of the settings'
    // loader, and an empty one restores that. Answers the one it replaced.
    static TFileRead SetFileReadHook(TFileRead hook);

    // The picture once the read has ended, waiting until `deadline` at most; with none, as long as
    // the read takes. A read not done by then is asked to stop and given up: the answer is then
    // nothing read, without a path. Only the first call answers a picture.
    TLoadedPicture Take(std::optional<TClock::time_point> deadline);

private:
    std::mutex Mutex;
    std::condition_variable Done;
    std::optional<TLoadedPicture> Result;   // the read's answer, until it is taken
    bool Over = false;                      // taken or given up: a later answer is dropped
    std::jthread Helper;   // last: it goes first, asking a read still going to stop and waiting for it
};
