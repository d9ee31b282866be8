// The video-frame reader, on short clips that FFmpeg's encoders write here.
#include "imgutil/formats/CodecModule.h"
#include "imgutil/formats/ReaderKit.h"
#include "imgutil/formats/VideoCodec.h"

#include "support/PixelProbe.h"
#include "support/ReaderFixture.h"
#include "support/VideoFixture.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <stop_token>
#include <thread>
#include <utility>

using namespace PixelProbe;
using VideoFixture::TClip;
using VideoFixture::TRgb;

namespace {

// The module's frame target, without the reader: rows laid out like a surface's, followed by
// guard bytes that nothing may touch, and limits and a stop that the test sets. Each question
// whether the grab is stopped runs the test's Question first, on the grabbing thread.
class TBufferTarget final : public GrlImgUt::TFrameTarget {
public:
    static constexpr std::size_t GuardBytes = 256;
    static constexpr std::uint8_t Guard = 0xA5;

    std::int64_t MaxFramePixels() const override { return FramePixels; }
    std::int64_t MaxDecodedPixels() const override { return DecodedPixels; }
    double MaxWorkSeconds() const override { return WorkSeconds; }
    bool Stopped() const override
    {
        if (Question)
            Question();
        return StopAt > 0 && ++Questions >= StopAt;
    }
    bool Accepts(std::int64_t width, std::int64_t height) const override
    {
        return width * height <= FramePixels;
    }
    std::uint8_t* Rows(int width, int height, std::ptrdiff_t& stride) override
    {
        Width = width;
        Height = height;
        stride = Stride = (3 * width + 3) & ~3;
        Bytes.assign(static_cast<std::size_t>(Stride) * height, 0);
        Bytes.resize(Bytes.size() + GuardBytes, Guard);
        return Bytes.data();
    }

    bool Made() const { return !Bytes.empty(); }
    bool GuardsHold() const
    {
        return Made()
            && std::all_of(Bytes.end() - GuardBytes, Bytes.end(), [](auto b) { return b == Guard; });
    }
    // Pixel (x, y) from the top left.
    TRgb At(int x, int y) const
    {
        const std::uint8_t* p = Bytes.data() + Stride * (Height - 1 - y) + 3 * x;
        return {p[2], p[1], p[0]};
    }

    std::int64_t FramePixels = GrlImgUt::MaxPixels;
    std::int64_t DecodedPixels = std::numeric_limits<std::int64_t>::max();
    double WorkSeconds = 10;
    std::function<void()> Question;
    int StopAt = 0;   // Stopped answers true from its StopAt-th question on; 0: never
    mutable int Questions = 0;
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Stride = 0;
    std::vector<std::uint8_t> Bytes;
};

bool Grab(const std::string& path, GrlImgUt::TFrameTarget& target, const std::string& scheme = "file:")
{
    const auto grab = GrlImgUt::LoadCodecEntry<GrlImgUt::TVideoFrameGrabber>(GrlImgUt::VideoModuleFile,
                                                                             GrlImgUt::VideoGrabberSymbol);
    return grab && grab((scheme + path).c_str(), 1.5, target);
}

bool Near(const TRgb& a, const TRgb& b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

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
            const TRgb c = VideoFixture::FrameColour(n, x, y, h);
            EXPECT_TRUE(PixelProbe::Near(Get(*Image, x, y), RGB(c[0], c[1], c[2]), tolerance))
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

TEST_F(VideoFrame, TheFrameShowingAtOneAndAHalfSecondsWhateverTheContainer)
{
    // 25 frames a second: frame 37 shows from 1.48 s to 1.52 s. Each frame shows its number as
    // eight bars, black for a 0 bit and white for a 1.
    TClip counter;
    counter.Width = 64;
    counter.Height = 16;
    counter.Rate = 25;
    counter.Frames = 50;
    counter.Codec = "mpeg4";
    counter.Pixel = [](int n, int x, int) {
        const auto level = static_cast<std::uint8_t>((n >> (x / 8)) & 1 ? 255 : 0);
        return TRgb{level, level, level};
    };
    // Containers that keep presentation times, that seek by searching them (a transport stream,
    // also with a single key picture), that keep only the order of storage (AVI), and bare
    // streams; with pictures stored out of the order they show in.
    const struct {
        const char* Container;
        const char* Codec;
        int BFrames;
        int KeyInterval = 12;
    } cases[] = {
        {"avi", "mpeg4", 0},    {"mp4", "mpeg4", 0},         {"matroska", "mpeg4", 0},
        {"mpegts", "mpeg4", 0}, {"mpegts", "mpeg4", 0, 100}, {"m4v", "mpeg4", 0},
        {"avi", "mpeg4", 2},    {"matroska", "mpeg4", 2},    {"mpeg2video", "mpeg2video", 2},
    };
    for (const auto& c : cases) {
        counter.Container = c.Container;
        counter.Codec = c.Codec;
        counter.BFrames = c.BFrames;
        counter.KeyInterval = c.KeyInterval;
        const std::string name = std::string(c.Container) + " " + c.Codec + " " + std::to_string(c.BFrames)
            + " " + std::to_string(c.KeyInterval);
        ASSERT_TRUE(Load(Make("counter " + name, counter))) << name;
        int shown = 0;
        for (int bit = 0; bit < 8; ++bit)
            shown |= (GetGValue(Get(*Image, 8 * bit + 4, 8)) > 128) << bit;
        EXPECT_EQ(shown, 37) << name;
    }
}

TEST_F(VideoFrame, AClipShorterThanThatGivesItsLastFrame)
{
    TClip clip;
    clip.Frames = 5;
    ASSERT_TRUE(Load(Make("short.mkv", clip)));
    ExpectFrame(4);
}

TEST_F(VideoFrame, EveryPixelOfAFrameWhateverItsWidth)
{
    // Planar pictures (as most clips hold) at widths that are not a multiple of 8 pixels, or whose
    // rows the surface pads, and at widths of whole blocks, which are converted straight into the
    // surface's rows, as packed pictures too: every pixel of every row, and nothing written past
    // the last row. The colours share one tint so that halving the colour planes loses nothing.
    // The tallest frame is converted in several bands of rows.
    TClip clip;
    clip.Frames = 1;
    clip.Pixel = [](int, int x, int y) {
        const int v = 40 + (x * 7 + y * 13) % 160;
        return TRgb{static_cast<std::uint8_t>(v + 40), static_cast<std::uint8_t>(v),
                    static_cast<std::uint8_t>(v + 20)};
    };
    const struct {
        const char* Format;
        int Width, Height;
    } cases[] = {{"yuv420p", 322, 6},    {"yuv420p", 328, 6}, {"yuv420p", 360, 6}, {"yuv420p", 854, 6},
                 {"yuv420p", 4002, 720}, {"yuv420p", 32, 2},  {"yuv420p", 352, 6}, {"yuv420p", 640, 480},
                 {"bgr0", 320, 6},       {"bgr0", 328, 6}};
    for (const auto& c : cases) {
        // Raw planar pictures, or packed ones kept whole by a lossless codec.
        const bool planar = std::string(c.Format) != "bgr0";
        clip.Codec = planar ? "rawvideo" : "ffv1";
        clip.Container = planar ? "avi" : "matroska";
        clip.PixelFormat = c.Format;
        clip.Width = c.Width;
        clip.Height = c.Height;
        const std::string name = std::string(c.Format) + " " + std::to_string(c.Width);
        const std::string path = Make(name + (planar ? ".avi" : ".mkv"), clip);
        TBufferTarget target;
        ASSERT_TRUE(Grab(path, target)) << name;
        ASSERT_EQ(target.Width, c.Width);
        EXPECT_TRUE(target.GuardsHold()) << name;
        int wrong = 0;
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x)
                if (!Near(target.At(x, y), clip.Pixel(0, x, y), 4) && ++wrong <= 3)
                    ADD_FAILURE() << name << " at " << x << "," << y;
        EXPECT_EQ(wrong, 0) << name;
    }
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

TEST_F(VideoFrame, ASmallFileMayNotMakeAFrameFarBeyondWhatItHolds)
{
    // One plain frame of 1024 x 1024 in run-length coded lossless video takes under 2 KB, and its
    // decoder takes the frame's size from the file's header.
    TClip plain;
    plain.Width = plain.Height = 1024;
    plain.Frames = 1;
    plain.PixelFormat = "yuv420p";
    plain.Pixel = [](int, int, int) { return TRgb{90, 120, 150}; };
    const std::string path = Make("plain.mkv", plain);
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image->Width, 1024);

    // The same with a header that claims 4096 x 4096 pixels: the decoder would make up the rest
    // of the frame from the few bytes there are.
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    ASSERT_LT(bytes.size(), 4096u);
    for (const std::uint8_t element : {0xB0, 0xBA}) {   // the width and the height, of 2 bytes each
        const std::vector<std::uint8_t> size = {element, 0x82, 1024 >> 8, 1024 & 255};
        const auto at = std::search(bytes.begin(), bytes.end(), size.begin(), size.end());
        ASSERT_NE(at, bytes.end());
        ASSERT_EQ(std::search(at + 1, bytes.end(), size.begin(), size.end()), bytes.end());
        at[2] = 4096 >> 8;
    }
    EXPECT_FALSE(Load(WriteFile("claims.mkv", bytes)));
    EXPECT_TRUE(Untouched());
}

TEST_F(VideoFrame, TheWorkOfAGrabIsBounded)
{
    // A key frame every 12 pictures: frame 15 takes frames 12 to 15. (Decoders count a row's
    // pixels as they align it: 64 pixels wide, all are counted.)
    TClip clip;
    clip.Codec = "mpeg4";
    clip.Width = 64;
    const std::string path = Make("bounded.mp4", clip);
    constexpr std::int64_t Frame = 64 * 24;
    const struct {
        std::int64_t FramePixels, DecodedPixels;
        bool Grabbed;
    } cases[] = {
        {Frame, 4 * Frame, true},
        {Frame - 1, 100 * Frame, false},   // a frame too large
        {Frame, 3 * Frame, false},         // the decoder starts one frame too many
    };
    for (const auto& c : cases) {
        TBufferTarget target;
        target.FramePixels = c.FramePixels;
        target.DecodedPixels = c.DecodedPixels;
        EXPECT_EQ(Grab(path, target), c.Grabbed) << c.FramePixels << ", " << c.DecodedPixels;
        EXPECT_EQ(target.Made(), c.Grabbed);
    }
}

TEST_F(VideoFrame, AGrabStopsWhereverItIsAsked)
{
    TClip clip;
    clip.Codec = "mpeg4";
    clip.SoundFirst = true;
    const std::string path = Make("stop.mkv", clip);
    // How often a whole grab asks; then a stop at any of those questions ends it, without a frame.
    TBufferTarget whole;
    whole.StopAt = std::numeric_limits<int>::max();
    ASSERT_TRUE(Grab(path, whole));
    const int questions = whole.Questions;
    ASSERT_GT(questions, 8);   // at the least between packets and as each frame starts
    for (const int at : {1, 2, questions / 3, questions / 2, questions - 1, questions}) {
        TBufferTarget target;
        target.StopAt = at;
        EXPECT_FALSE(Grab(path, target)) << at << " of " << questions;
        EXPECT_FALSE(target.Made()) << at;
    }

    // Through the reader: the settings' stop.
    std::stop_source stop;
    Settings.StopReading = stop.get_token();
    EXPECT_TRUE(Load(path));
    stop.request_stop();
    EXPECT_FALSE(Load(path));
    EXPECT_TRUE(Untouched());
    Settings.StopReading = {};
    EXPECT_TRUE(Load(path));
}

namespace {

// The processor time this thread has used, in seconds.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int ThreadCount()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

}

TEST_F(VideoFrame, TheTimeLimitCountsTheGrabsWorkNotTheTimeItWaits)
{
    // At its first question the grab waits off the processor for twice its limit, as a thread
    // does on a busy computer, and still gets its frame; or it works for twice its limit, and is
    // refused. The grab's own work is a small part of the limit.
    TClip clip;
    clip.Codec = "mpeg4";
    const std::string path = Make("limit.mkv", clip);
    constexpr double Limit = 0.3;
    const struct {
        const char* Name;
        std::function<void()> Stall;
        bool Grabbed;
    } cases[] = {
        {"waits", [] { std::this_thread::sleep_for(std::chrono::duration<double>(2 * Limit)); }, true},
        {"works", [] { for (const double start = ThreadSeconds(); ThreadSeconds() - start < 2 * Limit;) {} },
         false},
    };
    for (const auto& c : cases) {
        TBufferTarget target;
        target.WorkSeconds = Limit;
        target.Question = [&c, first = true]() mutable {
            if (std::exchange(first, false))
                c.Stall();
        };
        EXPECT_EQ(Grab(path, target), c.Grabbed) << c.Name;
        EXPECT_EQ(target.Made(), c.Grabbed) << c.Name;
    }
}

TEST_F(VideoFrame, AGrabWorksOnTheCallersThreadAlone)
{
    // The time limit counts the grabbing thread's processor time: decoders that would run threads
    // of their own must not. A clip whose decoder can decode on several threads.
    TClip clip;
    clip.Codec = "mpeg4";
    clip.Width = 320;
    clip.Height = 240;
    const std::string path = Make("threads.mp4", clip);
    const int before = ThreadCount();
    int most = 0;
    TBufferTarget target;
    target.Question = [&] { most = std::max(most, ThreadCount()); };
    ASSERT_TRUE(Grab(path, target));
    EXPECT_EQ(most, before);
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
    TBufferTarget target;
    EXPECT_TRUE(Grab(PathOf("clip.mkv"), target));
    EXPECT_FALSE(Grab(url, target, ""));
}
