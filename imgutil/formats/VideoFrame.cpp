// The video-frame reader: the frame at 1.5 seconds of a video file's first video stream, through
// the FFmpeg module, at the stream's own size.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/CodecModule.h"
#include "imgutil/formats/ReaderKit.h"
#include "imgutil/formats/VideoCodec.h"

#include <algorithm>
#include <limits>

namespace GrlImgUt {

namespace {

constexpr double FrameSeconds = 1.5;

// A video codec can describe a plain frame in a few bytes, so a small file may claim a frame and
// a run of frames far beyond what it could hold as a picture. The work is bounded by the file's
// size instead, above a floor that every ordinary clip stays under whatever its size.
// Any file may hold frames of full HD either way up (as decoders align them).
constexpr std::int64_t FloorFramePixels = std::int64_t{2048} * 1088;
// Beyond that, each byte of the file allows this many pixels of one frame: a 4K frame takes a
// file of 32 KB, an 8K one 130 KB.
constexpr std::int64_t FramePixelsPerByte = 256;
// Any file may have two seconds of full-HD video at 60 frames a second decoded, the most that the
// way to 1.5 s takes from a key frame; beyond that, each byte allows this many decoded pixels.
constexpr std::int64_t FloorDecodedPixels = 120 * FloorFramePixels;
constexpr std::int64_t DecodedPixelsPerByte = 16384;
// However the file is made, opening, probing and decoding it take no more processor time than
// this. Bounded by the limits above, an ordinary clip takes a small part of it, however busy the
// computer is.
constexpr double WorkSeconds = 10;

// What `bytes` of the file allow at `perByte` pixels each, short of overflowing.
std::int64_t Allowed(std::int64_t bytes, std::int64_t perByte)
{
    return bytes < std::numeric_limits<std::int64_t>::max() / perByte
        ? bytes * perByte
        : std::numeric_limits<std::int64_t>::max();
}

// Makes the surface at the frame's size and hands over its rows; bounds the work by the file's
// size and ends it when the reader's caller stops it.
class TSurfaceTarget final : public TFrameTarget {
public:
    TSurfaceTarget(TDibImage& image, std::int64_t fileBytes, std::stop_token stop)
        : Image(image)
        , FramePixels(std::clamp(Allowed(fileBytes, FramePixelsPerByte), FloorFramePixels, MaxPixels))
        , DecodedPixels(std::max(Allowed(fileBytes, DecodedPixelsPerByte), FloorDecodedPixels))
        , Stop(std::move(stop))
    {
    }
    std::int64_t MaxFramePixels() const override { return FramePixels; }
    std::int64_t MaxDecodedPixels() const override { return DecodedPixels; }
    double MaxWorkSeconds() const override { return WorkSeconds; }
    bool Stopped() const override { return Stop.stop_requested(); }
    // The still readers' limit, and the file's own.
    bool Accepts(std::int64_t width, std::int64_t height) const override
    {
        return ShrinkToLimits(width, height, 0, 0).Fits && width * height <= FramePixels;
    }
    std::uint8_t* Rows(int width, int height, std::ptrdiff_t& stride) override
    {
        if (!Image.Create(width, height, 0, 0))
            return nullptr;
        stride = Image.Stride;
        return Image.Row(0);
    }

private:
    TDibImage& Image;
    const std::int64_t FramePixels;
    const std::int64_t DecodedPixels;
    const std::stop_token Stop;
};

}

bool TImgSettings::ReadVideoFrame(const std::string& path)
{
    std::int64_t fileBytes = 0;
    if (!Target || !OpenPictureFile(path, fileBytes))   // a regular file, which FFmpeg then opens itself
        return false;
    static const auto grab = LoadCodecEntry<TVideoFrameGrabber>(VideoModuleFile, VideoGrabberSymbol);
    if (!grab)
        return false;
    TSurfaceTarget target(*Target, fileBytes, StopReading);
    // Named as a file outright, so that no part of the name can pass for another protocol.
    return grab(("file:" + path).c_str(), FrameSeconds, target);
}

}
