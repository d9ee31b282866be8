// The video-frame reader, on short clips that FFmpeg's encoders write here.
#include "imgutil/formats/CodecModule.h"
#include "imgutil/formats/VideoCodec.h"

#include "support/PixelProbe.h"
#include "support/ReaderFixture.h"
#include "support/VideoFixture.h"

#include <sys/stat.h>

using namespace PixelProbe;
using VideoFixture::TClip;

namespace {

class VideoFrame : public ReaderFixture {
protected:
    std::string Make(const std::string& name, const TClip& clip)
    {
        const std::string path = PathOf(name);
        EXPECT_TRUE(VideoFixture::Write(path, clip)) << name;
        return path;
    }
    // Frame n of a default clip, as the surface shows it.
    void ExpectFrame(int n, int tolerance = 0)
    {
        ASSERT_TRUE(Image);
        const int h = Image->Height;
        for (const auto& [x, y] :
             {std::pair{0, 0}, {Image->Width - 1, 0}, {3, h / 2 - 1}, {5, h / 2}, {0, h - 1}}) {
            const VideoFixture::TRgb c = VideoFixture::FrameColour(n, x, y, h);
            EXPECT_TRUE(Near(Get(*Image, x, y), RGB(c[0], c[1], c[2]), tolerance))
                << "frame " << n << " at " << x << "," << y << ": " << std::hex << Get(*Image, x, y);
        }
    }
};

}

TEST_F(VideoFrame, TheFrameAtOneAndAHalfSecondsOfTheFirstVideoStream)
{
    TClip clip;   // 3 s at 10 frames a second: frame 15 shows at 1.5 s
    ASSERT_TRUE(Load(Make("clip.mkv", clip)));
    ASSERT_EQ(Image->Width, 32);
    ASSERT_EQ(Image->Height, 24);
    EXPECT_EQ(Image->DpiX, 72);
    ExpectFrame(15);

    // Sound first, the pictures second; an odd width pads the surface's rows.
    clip.SoundFirst = true;
    clip.Container = "avi";
    clip.Width = 33;
    ASSERT_TRUE(Load(Make("sound first.avi", clip)));
    ASSERT_EQ(Image->Width, 33);
    ExpectFrame(15);

    // Lossy pictures in planes of their own.
    TClip lossy;
    lossy.Codec = "mpeg4";
    lossy.Container = "mp4";
    ASSERT_TRUE(Load(Make("lossy.mp4", lossy)));
    ExpectFrame(15, 24);
}

TEST_F(VideoFrame, AClipShorterThanThatGivesItsLastFrame)
{
    TClip clip;
    clip.Frames = 5;
    ASSERT_TRUE(Load(Make("short.mkv", clip)));
    ExpectFrame(4);
}

TEST_F(VideoFrame, FilesWithoutPicturesAnswerFalse)
{
    TClip sound;
    sound.Video = false;
    EXPECT_FALSE(Load(Make("sound.mkv", sound)));
    EXPECT_TRUE(Untouched());
    EXPECT_FALSE(Load(WriteFile("notes.gif", "not a picture at all")));
    EXPECT_FALSE(Load(WriteFile("empty.avi", "")));
    EXPECT_TRUE(Untouched());
    // A folder is no video, whatever its name.
    ASSERT_EQ(::mkdir(PathOf("folder.avi").c_str(), 0700), 0);
    EXPECT_FALSE(Load(PathOf("folder.avi")));
}

TEST_F(VideoFrame, OnlyLocalFilesAreOpened)
{
    // The module takes any name FFmpeg knows; it must refuse every protocol but files. Here a
    // whole clip inside the name itself.
    const std::vector<std::uint8_t> clip = ReadBytes(Make("clip.mkv", TClip{}));
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string url = "data:video/x-matroska;base64,";
    for (std::size_t i = 0; i < clip.size(); i += 3) {
        const std::uint32_t n = clip[i] << 16 | (i + 1 < clip.size() ? clip[i + 1] << 8 : 0)
            | (i + 2 < clip.size() ? clip[i + 2] : 0);
        url += digits[n >> 18];
        url += digits[(n >> 12) & 63];
        url += i + 1 < clip.size() ? digits[(n >> 6) & 63] : '=';
        url += i + 2 < clip.size() ? digits[n & 63] : '=';
    }
    struct TTarget final : GrlImgUt::TFrameTarget {
        bool Accepts(std::int64_t, std::int64_t) const override { return true; }
        std::uint8_t* Rows(int width, int height, std::ptrdiff_t& stride) override
        {
            stride = width * 4;
            Pixels.assign(static_cast<std::size_t>(stride * height), 0);
            return Pixels.data();
        }
        std::vector<std::uint8_t> Pixels;
    } target;
    const auto grab = GrlImgUt::LoadCodecEntry<GrlImgUt::TVideoFrameGrabber>(GrlImgUt::VideoModuleFile,
                                                                             GrlImgUt::VideoGrabberSymbol);
    ASSERT_NE(grab, nullptr);
    EXPECT_TRUE(grab(("file:" + PathOf("clip.mkv")).c_str(), 1.5, target));
    EXPECT_FALSE(grab(url.c_str(), 1.5, target));
}
