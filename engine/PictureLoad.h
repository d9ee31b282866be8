#pragma once
// Pictures read one after another on a helper thread of its own, so that no picture holds the
// window while it starts, and no more than one picture is read at a time. Each read works with
// image settings of its own (a reader copy, which carries the stop) and fills a picture of its
// own: nothing is shared with the thread that started them. A picture not read in time is given
// up together with those after it: the reads are asked to stop, the taker does not wait for them,
// and what they read afterwards is dropped. Only when the load itself goes does it wait for a read
// still going; its owner keeps it until the program ends.
#include "engine/CardTheme.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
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
    // Reads one picture on the helper thread; it should stop, failing, once the token asks it to.
    using TRead = std::function<TLoadedPicture(std::stop_token)>;
    // Reads one file into a slot as TImgSettings::ReadImageFile does with no size limit.
    using TFileRead = std::function<bool(GrlImgUt::TImgSettings& settings, const std::string& path,
                                         std::unique_ptr<GrlImgUt::TDibImage>& slot)>;

    // Starts the reads, in this order; an empty one answers nothing read at once.
    explicit TPictureLoad(std::vector<TRead> reads);
    TPictureLoad(const TPictureLoad&) = delete;
    TPictureLoad& operator=(const TPictureLoad&) = delete;

    // The read of the picture at `path` with a reader copy of `settings`, made here; the path is
    // looked for in `folders` as TCardTheme::FindPicture does.
    static TRead ReadPicture(const GrlImgUt::TImgSettings& settings, std::string path,
                             std::vector<std::string> folders = {});
    // Tests put a reader double here; the reads made from then on use it instead of the settings'
    // loader, and an empty one restores that. Answers the one it replaced.
    static TFileRead SetFileReadHook(TFileRead hook);

    // Picture `index` (in the order of the reads) once read, waiting until `deadline` at most; with
    // none, as long as it takes. When it is not read by then, it and every picture not read yet
    // are given up: the answer is nothing read, without a path. Each picture is answered once.
    TLoadedPicture Take(std::size_t index, std::optional<TClock::time_point> deadline);

private:
    std::mutex Mutex;
    std::condition_variable Done;
    std::vector<std::optional<TLoadedPicture>> Answers;   // what the reads answered; emptied when taken
    bool GivenUp = false;                                 // the reads still to come or going are dropped
    std::jthread Helper;   // last: it goes first, asking a read still going to stop and waiting for it
};
