#pragma once
// Pictures read one after another on a helper thread of its own, so that no picture holds the
// window while it starts, and no more than one picture is read at a time: each read begins once
// the picture before it has been taken (or came to nothing), so that no answer waits beside the
// next read. Each read works with image settings of its own (a reader copy, which carries the
// stop) and fills a picture of its own: nothing is shared with the thread that started them. A
// picture that is slow to read is not given up: it is taken whenever it is ready, and the owner
// hears of each one as it arrives.
// The helper thread owns everything it works with and is never waited for: when the load goes,
// the reads are asked to stop and the thread ends on its own, whenever the read going lets it.
#include "engine/CardTheme.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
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
    // Asks the reads to stop and lets the helper thread end by itself: waits for none of them.
    ~TPictureLoad();
    TPictureLoad(const TPictureLoad&) = delete;
    TPictureLoad& operator=(const TPictureLoad&) = delete;

    // The read of the picture at `path` with a reader copy of `settings`, made here; the path is
    // looked for in `folders` as TCardTheme::FindPicture does.
    static TRead ReadPicture(const GrlImgUt::TImgSettings& settings, std::string path,
                             std::vector<std::string> folders = {});
    // Tests put a reader double here; the reads made from then on use it instead of the settings'
    // loader, and an empty one restores that. Answers the one it replaced.
    static TFileRead SetFileReadHook(TFileRead hook);

    // Picture `index` once read, waiting until `deadline` at most; with none, as long as it takes.
    // The pictures are taken in the order of the reads (the next read waits for this take).
    // Nothing when its read did not end by the deadline, even if it has ended since: it is still
    // being read or waits its turn, or came too late for the deadline, and a later call takes it.
    // Each picture is answered once; after that, and for an index without a read, the answer is
    // nothing read.
    std::optional<TLoadedPicture> Take(std::size_t index, std::optional<TClock::time_point> deadline);

    // Called on the helper thread after each picture has been read, until replaced (an empty one
    // ends the calls) or the load goes; never once the load's destructor has begun. It should only
    // pass the news on, to the thread that takes the pictures.
    void WhenRead(std::function<void()> notify);

    // Helper threads of all loads in this process that have yet to end: a program that quits with
    // one still reading ends at once rather than wait for it.
    static int ReadsGoing();

    struct TState;

private:
    std::shared_ptr<TState> State;   // shared with the helper thread, which may outlive the load
};
