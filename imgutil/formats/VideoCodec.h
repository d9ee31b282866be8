#pragma once
// What the video-frame reader (VideoFrame.cpp) and the FFmpeg module (imgutil/modules/Ffmpeg.cpp)
// share. No FFmpeg type appears here.
#include <cstddef>
#include <cstdint>

namespace GrlImgUt {

// Where the module puts the frame it grabbed.
class TFrameTarget {
public:
    virtual ~TFrameTarget() = default;
    // Asked with the stream's size before anything is decoded: whether a frame of it may be made.
    virtual bool Accepts(std::int64_t width, std::int64_t height) const = 0;
    // Asked once the frame's size is known, before the module converts it: the first of `height`
    // rows of `width` pixels in blue, green, red order, bottom row first, `stride` bytes apart; or
    // null to refuse the frame.
    virtual std::uint8_t* Rows(int width, int height, std::ptrdiff_t& stride) = 0;
};

// The module's entry point: grabs the frame shown at `seconds` of the first video stream of the
// local file `path` (the last frame of a shorter one) into the target. False when the file holds
// no video that can be decoded, or the target refused it.
using TVideoFrameGrabber = bool (*)(const char* path, double seconds, TFrameTarget& target);
inline constexpr char VideoModuleFile[] = "libtovak-ffmpeg.so";
inline constexpr char VideoGrabberSymbol[] = "TovakGrabVideoFrame";

}
