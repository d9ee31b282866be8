// The video-frame reader: the frame at 1.5 seconds of a video file's first video stream, through
// the FFmpeg module, at the stream's own size.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/CodecModule.h"
#include "imgutil/formats/ReaderKit.h"
#include "imgutil/formats/VideoCodec.h"

namespace GrlImgUt {

namespace {

constexpr double FrameSeconds = 1.5;

// Makes the surface at the frame's size and hands over its rows.
class TSurfaceTarget final : public TFrameTarget {
public:
    explicit TSurfaceTarget(TDibImage& image)
        : Image(image)
    {
    }
    bool Accepts(std::int64_t width, std::int64_t height) const override
    {
        return TDibImage::Fits(width, height);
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
};

}

bool TImgSettings::ReadVideoFrame(const std::string& path)
{
    if (!Target || !OpenPictureFile(path))   // a regular file, which FFmpeg then opens itself
        return false;
    static const auto grab = LoadCodecEntry<TVideoFrameGrabber>(VideoModuleFile, VideoGrabberSymbol);
    if (!grab)
        return false;
    TSurfaceTarget target(*Target);
    // Named as a file outright, so that no part of the name can pass for another protocol.
    return grab(("file:" + path).c_str(), FrameSeconds, target);
}

}
