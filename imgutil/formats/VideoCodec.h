#pragma once
// What the video-frame reader (VideoFrame.cpp) and the FFmpeg module (imgutil/modules/Ffmpeg.cpp)
// share. No FFmpeg type appears here.
#include <cstddef>
#include <cstdint>

namespace GrlImgUt {

// Where the module puts the frame it grabbed, and how much work it may spend on the way.
class TFrameTarget {
public:
    virtual ~TFrameTarget() = default;
    // The most pixels one decoded frame may have: decoders refuse a larger frame before they
    // allocate it.
    virtual std::int64_t MaxFramePixels() const = 0;
    // The most pixels that all the frames decoded on the way to the one wanted may have together.
    virtual std::int64_t MaxDecodedPixels() const = 0;
    // The most processor time, in seconds, that opening, probing and decoding the file may take
    // on the thread that grabs. Time that the thread waits for a processor does not count.
    virtual double MaxWorkSeconds() const = 0;
    // Whether the caller waits no longer: asked between packets and as the decoder starts each
    // frame. The grab then fails.
    virtual bool Stopped() const = 0;
    // Asked with the stream's size before anything is decoded, and with the frame's before it is
    // converted: whether a frame of it may be made.
    virtual bool Accepts(std::int64_t width, std::int64_t height) const = 0;
    // Asked once, before the frame is converted: the first of `height` rows of `width` pixels in
    // blue, green, red order, bottom row first, `stride` bytes apart; or null to refuse the frame.
    // The module writes exactly 3 x `width` bytes of each row.
    virtual std::uint8_t* Rows(int width, int height, std::ptrdiff_t& stride) = 0;
};

// The module's entry point: grabs the frame shown at `seconds` of the first video stream of the
// local file `path` (the last frame of a shorter one) into the target. False when the file holds
// no video that can be decoded within the target's limits, the caller stopped it, or the target
// refused it.
using TVideoFrameGrabber = bool (*)(const char* path, double seconds, TFrameTarget& target);
inline constexpr char VideoModuleFile[] = "libtovak-ffmpeg.so";
inline constexpr char VideoGrabberSymbol[] = "TovakGrabVideoFrame";

}
