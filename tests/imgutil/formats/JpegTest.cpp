// The JPEG reader, on JPEG files made here.
#include "support/AllocationMeter.h"
#include "support/JpegFixture.h"
#include "support/PixelProbe.h"

#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ReaderKit.h"
#include "platform/Registry.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stop_token>
#include <thread>

using GrlImgUt::TDibImage;
using GrlImgUt::TImgSettings;
using JpegFixture::TPicture;
using namespace PixelProbe;

namespace {

class Jpeg : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegKey::SetRootFolder(HKey::CurrentUser, TestSupport::NewTempDir().toStdString());
        Folder = TestSupport::NewTempDir().toStdString();
    }
    void TearDown() override { RegKey::SetRootFolder(HKey::CurrentUser, ""); }

    std::string Make(const std::string& name, const TPicture& picture)
    {
        const std::string path = Folder + "/" + name;
        EXPECT_TRUE(JpegFixture::Write(path, picture));
        return path;
    }
    bool Load(const std::string& path, int maxWidth = 0, int maxHeight = 0, bool infoOnly = false)
    {
        return Settings.ReadImageFile(path, Image, maxWidth, maxHeight, infoOnly);
    }
    static QByteArray Bytes(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    std::string Write(const std::string& name, const QByteArray& bytes)
    {
        const std::string path = Folder + "/" + name;
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    std::string Folder;
    TImgSettings Settings{"Gorlunde\\JpegTest"};
    std::unique_ptr<TDibImage> Image;
};

// Four flat quadrants, 8-pixel aligned so that they survive compression nearly unchanged.
void Quadrants(int x, int y, std::uint8_t* p)
{
    const bool right = x >= 16, bottom = y >= 16;
    const COLORREF c = !bottom ? (right ? RGB(0, 200, 0) : RGB(220, 30, 30))
                               : (right ? RGB(250, 250, 250) : RGB(20, 40, 210));
    p[0] = static_cast<std::uint8_t>(GetRValue(c));
    p[1] = static_cast<std::uint8_t>(GetGValue(c));
    p[2] = static_cast<std::uint8_t>(GetBValue(c));
}

}

TEST_F(Jpeg, FullSizeDecodeKeepsTopRowLastInMemory)
{
    for (const bool progressive : {false, true}) {
        TPicture picture;
        picture.Width = 32;
        picture.Height = 32;
        picture.Quality = 100;
        picture.Progressive = progressive;
        picture.Pixel = Quadrants;
        ASSERT_TRUE(Load(Make("q.jpg", picture))) << progressive;
        ASSERT_EQ(Image->Width, 32);
        ASSERT_EQ(Image->Height, 32);
        EXPECT_EQ(Image->SourceWidth, 32);
        EXPECT_TRUE(Near(Get(*Image, 4, 4), RGB(220, 30, 30), 4));
        EXPECT_TRUE(Near(Get(*Image, 28, 4), RGB(0, 200, 0), 4));
        EXPECT_TRUE(Near(Get(*Image, 4, 28), RGB(20, 40, 210), 4));
        EXPECT_TRUE(Near(Get(*Image, 28, 28), RGB(250, 250, 250), 4));
        // The top-left quadrant is the start of the last memory row, in B, G, R order.
        const std::uint8_t* last = Image->Row(31);
        EXPECT_NEAR(last[0], 30, 4);
        EXPECT_NEAR(last[2], 220, 4);
    }
}

TEST_F(Jpeg, ScaleIsTheStrongestReductionNotBelowTheLimit)
{
    struct Case {
        int W, H, MaxW, MaxH;
        int OutW, OutH;
    } cases[] = {
        {4000, 3000, 160, 120, 500, 375},                                 // 1/8
        {1000, 1000, 600, 400, 500, 500},                                 // 1/2: the height limits
        {300, 200, 160, 120, 300, 200},                                   // 1/1
        {640, 480, 100, 100, 160, 120},                                   // 1/4
        {640, 480, 0, 0, 640, 480},                                       // no limits
        {640, 480, 50, 0, 640, 480},      {801, 601, 100, 75, 101, 76},   // sizes round up
    };
    for (const Case& c : cases) {
        TPicture picture;
        picture.Width = c.W;
        picture.Height = c.H;
        picture.Quality = 50;
        ASSERT_TRUE(Load(Make("s.jpg", picture), c.MaxW, c.MaxH)) << c.W << "x" << c.H;
        EXPECT_EQ(Image->Width, c.OutW) << c.W << "x" << c.H << " in " << c.MaxW << "x" << c.MaxH;
        EXPECT_EQ(Image->Height, c.OutH);
        EXPECT_EQ(Image->SourceWidth, c.W);
        EXPECT_EQ(Image->SourceHeight, c.H);
        EXPECT_TRUE(Near(Get(*Image, c.OutW / 2, c.OutH / 2), RGB(128, 128, 128), 3));
    }
}

TEST_F(Jpeg, ResolutionComesFromTheDensity)
{
    struct Case {
        bool Jfif;
        int Unit, X, Y;
        int DpiX, DpiY;
    } cases[] = {
        {true, 2, 118, 59, 300, 150},                          // dots per cm: 118 x 2.54 + 0.5 = 300.22
        {true, 1, 96, 120, 96, 120},  {true, 0, 2, 3, 2, 3},   // an aspect ratio only, taken as it is
        {false, 1, 300, 300, 1, 1},                            // no JFIF marker: the library's 1 x 1
        {true, 1, 0, 0, 72, 72},                               // no resolution at all
    };
    for (const Case& c : cases) {
        TPicture picture;
        picture.Jfif = c.Jfif;
        picture.DensityUnit = c.Unit;
        picture.XDensity = c.X;
        picture.YDensity = c.Y;
        ASSERT_TRUE(Load(Make("d.jpg", picture)));
        EXPECT_EQ(Image->DpiX, c.DpiX) << c.Unit << " " << c.X;
        EXPECT_EQ(Image->DpiY, c.DpiY);
    }
}

TEST_F(Jpeg, GreyIsExpandedAndCmykIsRefused)
{
    TPicture grey;
    grey.Space = JpegFixture::TSpace::Grey;
    grey.Quality = 100;
    grey.Pixel = [](int x, int, std::uint8_t* p) { p[0] = x < 8 ? 40 : 180; };
    ASSERT_TRUE(Load(Make("g.jpg", grey)));
    const std::uint8_t* p = At(*Image, 2, 5);
    EXPECT_NEAR(p[0], 40, 2);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_NEAR(*At(*Image, 12, 5), 180, 2);

    TPicture cmyk;
    cmyk.Space = JpegFixture::TSpace::Cmyk;
    EXPECT_FALSE(Load(Make("c.jpg", cmyk)));
    ASSERT_NE(Image, nullptr);   // what the reader left stays in the slot
}

TEST_F(Jpeg, DamagedFilesAnswerFalse)
{
    TPicture picture;
    picture.Width = 64;
    picture.Height = 64;
    const std::string good = Make("good.jpg", picture);
    QFile file(QString::fromStdString(good));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const auto write = [&](const std::string& name, const QByteArray& data) {
        QFile out(QString::fromStdString(Folder + "/" + name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
        return Folder + "/" + name;
    };
    EXPECT_FALSE(Load(write("text.jpg", "this is no picture")));
    EXPECT_FALSE(Load(write("empty.jpg", QByteArray())));
    EXPECT_FALSE(Load(write("header.jpg", bytes.left(20))));
    QByteArray corrupt = bytes;
    for (int i = 0; i < 40; ++i)
        corrupt[160 + i] = static_cast<char>(0xFF);
    Load(write("corrupt.jpg", corrupt));   // either answer; it must not crash
    // A file cut short still decodes what it has, padded by the library.
    EXPECT_TRUE(Load(write("short.jpg", bytes.left(bytes.size() - 60))));
}

namespace {

// The bytes of a small picture, with its frame header claiming another size.
QByteArray Claiming(const QByteArray& bytes, int width, int height)
{
    QByteArray claimed = bytes;
    qsizetype frame = claimed.indexOf("\xFF\xC0");
    if (frame < 0)
        frame = claimed.indexOf("\xFF\xC2");
    EXPECT_GT(frame, 0);
    claimed[frame + 5] = static_cast<char>(height >> 8);
    claimed[frame + 6] = static_cast<char>(height & 255);
    claimed[frame + 7] = static_cast<char>(width >> 8);
    claimed[frame + 8] = static_cast<char>(width & 255);
    return claimed;
}

}

TEST_F(Jpeg, AFewBytesCannotClaimGigabytes)
{
    // Small files whose frame headers claim large pictures. A file must have a bit for each block
    // of its largest component (in colour, the luminance): padded to that size, a claim within the
    // limits is read as far as its data go, and one beyond them is refused before any decoding. A
    // progressive picture keeps all of its coefficients, 3 bytes a pixel with halved colour.
    struct Case {
        bool Progressive;
        int Width, Height, MaxWidth, MaxHeight;
        bool Padded, Read;
    } cases[] = {
        {true, 4000, 3000, 0, 0, true, true},             // 36 MB of coefficients: a photograph
        {true, 4000, 3000, 0, 0, false, false},           // which a few hundred bytes cannot hold
        {true, 12000, 9000, 0, 0, true, false},           // 324 MB: more than a reader may take
        {true, 16000, 16000, 2000, 2000, true, false},    // small at 1/8, but the coefficients are not
        {false, 20000, 20000, 3000, 3000, true, false},   // 400 megapixels: more than a surface holds
        {false, 18000, 18000, 2000, 2000, true, true},    // 324 megapixels, read at 1/8
        {false, 18000, 14500, 0, 0, false, false},        // the header of a baseline picture alone
    };
    for (const Case& c : cases) {
        TPicture picture;
        picture.Progressive = c.Progressive;
        const QByteArray bytes = Bytes(Make("small.jpg", picture));
        QByteArray claim = Claiming(bytes, c.Width, c.Height);
        if (c.Padded)
            claim.append(QByteArray((c.Width + 7) / 8 * ((c.Height + 7) / 8) / 8, '\0'));
        const std::string path = Write("claim.jpg", claim);
        EXPECT_EQ(Load(path, c.MaxWidth, c.MaxHeight), c.Read) << c.Width << " x " << c.Height;
        if (c.Read) {
            EXPECT_EQ(Image->SourceWidth, c.Width);
        }
    }
}

TEST_F(Jpeg, AFileCutShortKeepsTheRowsItHoldsAndNoMore)
{
    // Sequential and progressive, cut inside the (first) scan: the rows whose data are there
    // are read, those after the row of blocks where the data end stay black.
    for (const bool progressive : {false, true}) {
        TPicture picture;
        picture.Width = 64;
        picture.Height = 512;
        picture.Progressive = progressive;
        picture.Pixel = [](int x, int y, std::uint8_t* c) {
            c[0] = static_cast<std::uint8_t>(64 + (x * 7 + y * 13) % 128);
            c[1] = static_cast<std::uint8_t>(64 + (x * 5 + y * 3) % 128);
            c[2] = 200;
        };
        const QByteArray bytes = Bytes(Make("whole.jpg", picture));
        const qsizetype scan = bytes.indexOf("\xFF\xDA");
        ASSERT_GT(scan, 0);
        const qsizetype next = bytes.indexOf("\xFF\xDA", scan + 2);
        // Half of the first scan's data.
        const qsizetype end = next > 0 ? next : bytes.size() - 2;
        ASSERT_TRUE(Load(Write("cut.jpg", bytes.left(scan + (end - scan) / 2)))) << progressive;
        ASSERT_EQ(Image->Height, 512);
        EXPECT_NE(Get(*Image, 10, 10), RGB(0, 0, 0)) << progressive;
        EXPECT_EQ(Get(*Image, 10, 500), RGB(0, 0, 0)) << progressive;
    }
}

TEST_F(Jpeg, FilesOfEndlessScansAreRefused)
{
    // A progressive file with its last scan repeated: ten scans as written, each repeat one more.
    TPicture picture;
    picture.Width = 64;
    picture.Height = 48;
    picture.Progressive = true;
    const QByteArray bytes = Bytes(Make("p.jpg", picture));
    const qsizetype lastScan = bytes.lastIndexOf("\xFF\xDA");
    const qsizetype end = bytes.lastIndexOf("\xFF\xD9");
    ASSERT_GT(lastScan, 0);
    ASSERT_GT(end, lastScan);
    const auto withScans = [&](int scans) {
        QByteArray repeated = bytes.left(end);
        for (int i = 10; i < scans; ++i)
            repeated += bytes.mid(lastScan, end - lastScan);
        return Write("scans.jpg", repeated + "\xFF\xD9");
    };
    EXPECT_TRUE(Load(withScans(GrlImgUt::MaxScans)));
    EXPECT_FALSE(Load(withScans(GrlImgUt::MaxScans + 1)));
    EXPECT_FALSE(Load(withScans(10000)));
}

TEST_F(Jpeg, AReadAskedToStopFails)
{
    TPicture picture;
    picture.Width = 64;
    picture.Height = 64;
    const std::string path = Make("stop.jpg", picture);
    std::stop_source stop;
    Settings.StopReading = stop.get_token();
    EXPECT_TRUE(Load(path));
    stop.request_stop();
    EXPECT_FALSE(Load(path));
    Settings.StopReading = {};
    EXPECT_TRUE(Load(path));
}

TEST_F(Jpeg, IccProfileIsReassembledFromItsChunksInAnyOrder)
{
    const auto load = [&](std::vector<std::pair<int, std::vector<std::uint8_t>>> markers) {
        TPicture picture;
        picture.Markers = std::move(markers);
        EXPECT_TRUE(Load(Make("icc.jpg", picture)));
    };
    using JpegFixture::IccChunk;
    const auto checkThree = [&] {
        ASSERT_TRUE(Image->IccProfile);
        ASSERT_EQ(Image->IccProfileSize, 132038u);
        EXPECT_EQ(Image->IccProfile[0], 0xA1);
        EXPECT_EQ(Image->IccProfile[65518], 0xA1);
        EXPECT_EQ(Image->IccProfile[65519], 0xA2);
        EXPECT_EQ(Image->IccProfile[131037], 0xA2);
        EXPECT_EQ(Image->IccProfile[131038], 0xA3);
        EXPECT_EQ(Image->IccProfile[132037], 0xA3);
    };
    load({IccChunk(1, 3, 65519, 0xA1), IccChunk(2, 3, 65519, 0xA2), IccChunk(3, 3, 1000, 0xA3)});
    checkThree();
    load({IccChunk(2, 3, 65519, 0xA2), IccChunk(1, 3, 65519, 0xA1), IccChunk(3, 3, 1000, 0xA3)});
    checkThree();

    load({IccChunk(1, 3, 500, 0xB1), IccChunk(3, 3, 100, 0xB3)});   // chunk 2 missing
    ASSERT_TRUE(Image->IccProfile);
    EXPECT_EQ(Image->IccProfileSize, 600u);
    EXPECT_EQ(Image->IccProfile[499], 0xB1);
    EXPECT_EQ(Image->IccProfile[500], 0xB3);

    load({IccChunk(1, 3, 50, 1), IccChunk(2, 2, 50, 2), IccChunk(3, 3, 50, 3)});
    EXPECT_FALSE(Image->IccProfile);
    load({IccChunk(0, 2, 50, 1), IccChunk(1, 2, 50, 2)});
    EXPECT_FALSE(Image->IccProfile);
    load({IccChunk(3, 2, 50, 1)});
    EXPECT_FALSE(Image->IccProfile);
}

TEST_F(Jpeg, MetadataFollowsTheFlagsAndTheFirstMarkerWins)
{
    using JpegFixture::Marker;
    const std::vector<std::uint8_t> exifBody = {0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    const std::vector<std::uint8_t> psBody = {'3', '.', '0', 0, '8', 'B', 'I', 'M', 4, 4};
    TPicture picture;
    picture.Markers = {
        Marker(JpegFixture::Com, "first comment", {}),
        Marker(JpegFixture::Com, "second", {}),
        Marker(JpegFixture::App1, "Exif", exifBody),
        Marker(JpegFixture::App1, std::string("http://ns.adobe.com/xap/1.0/") + '\0', {'<', 'x', '/', '>'}),
        Marker(JpegFixture::App13, "Photoshop ", psBody),
        JpegFixture::IccChunk(1, 1, 20, 7),
    };
    const std::string path = Make("meta.jpg", picture);

    struct Case {
        bool NoMetadata, Iptc, Xmp, Exif, Comments;
    } cases[] = {
        {false, false, false, false, false}, {true, true, true, true, true},
        {false, true, true, true, true},     {false, false, true, false, false},
        {false, false, false, true, false},
    };
    for (const Case& c : cases) {
        Settings.NoMetadata = c.NoMetadata;
        Settings.KeepIptc = c.Iptc;
        Settings.KeepXmp = c.Xmp;
        Settings.KeepExif = c.Exif;
        Settings.KeepComments = c.Comments;
        ASSERT_TRUE(Load(path));
        const bool any = !c.NoMetadata;
        EXPECT_EQ(static_cast<bool>(Image->IccProfile), any);
        EXPECT_EQ(static_cast<bool>(Image->Comment), any && c.Comments);
        EXPECT_EQ(static_cast<bool>(Image->Exif), any && c.Exif);
        EXPECT_EQ(static_cast<bool>(Image->Xmp), any && c.Xmp);
        EXPECT_EQ(static_cast<bool>(Image->Iptc), any && c.Iptc);
        if (Image->Comment) {
            ASSERT_EQ(Image->CommentSize, 13u);
            EXPECT_EQ(std::memcmp(Image->Comment.get(), "first comment", 13), 0);
        }
        if (Image->Exif) {
            ASSERT_EQ(Image->ExifSize, 8u);
            EXPECT_EQ(Image->Exif[0], 'I');
        }
        if (Image->Xmp) {
            ASSERT_EQ(Image->XmpSize, 4u);
            EXPECT_EQ(Image->Xmp[0], '<');
        }
        if (Image->Iptc) {
            ASSERT_EQ(Image->IptcSize, 6u);   // after the 14-byte header
            EXPECT_EQ(Image->Iptc[0], '8');
        }
        if (Image->IccProfile) {
            EXPECT_EQ(Image->IccProfileSize, 20u);
        }
    }
}

TEST_F(Jpeg, MarkersAreReadOnlyWithinTheirLength)
{
    // Each marker is just long enough, or one byte short, for the header that it claims.
    using JpegFixture::Marker;
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/") + '\0';
    struct Case {
        std::pair<int, std::vector<std::uint8_t>> Data;
        int Block;   // 0 none, 1 IPTC, 2 EXIF, 3 XMP, 4 ICC
        int Size;    // the block's size when there is one
    } cases[] = {
        {Marker(JpegFixture::App13, "Photoshop ", {'3', '.', '0'}), 0, 0},
        {Marker(JpegFixture::App13, "Photoshop ", {'3', '.', '0', 0}), 1, 0},
        {Marker(JpegFixture::App13, "Photoshop ", {'3', '.', '0', 0, 'x'}), 1, 1},
        {Marker(JpegFixture::App1, "Exif", {}), 0, 0},
        {Marker(JpegFixture::App1, "Exif", {0}), 0, 0},
        {Marker(JpegFixture::App1, "Exif", {0, 0}), 2, 0},
        {Marker(JpegFixture::App1, "Exif", {0, 0, 'I'}), 2, 1},
        {Marker(JpegFixture::App1, xmp, {}), 0, 0},
        {Marker(JpegFixture::App1, xmp, {'<'}), 3, 1},
        {JpegFixture::IccChunk(1, 1, 0, 0), 0, 0},
        {JpegFixture::IccChunk(1, 1, 1, 0), 4, 1},
    };
    Settings.KeepIptc = Settings.KeepXmp = Settings.KeepExif = Settings.KeepComments = true;
    for (const Case& c : cases) {
        TPicture picture;
        picture.Markers = {c.Data};
        ASSERT_TRUE(Load(Make("short.jpg", picture)));
        const std::size_t length = c.Data.second.size();
        EXPECT_EQ(static_cast<bool>(Image->Iptc), c.Block == 1) << length;
        EXPECT_EQ(static_cast<bool>(Image->Exif), c.Block == 2) << length;
        EXPECT_EQ(static_cast<bool>(Image->Xmp), c.Block == 3) << length;
        EXPECT_EQ(static_cast<bool>(Image->IccProfile), c.Block == 4) << length;
        const std::uint32_t sizes[] = {0, Image->IptcSize, Image->ExifSize, Image->XmpSize,
                                       Image->IccProfileSize};
        if (c.Block) {
            EXPECT_EQ(sizes[c.Block], static_cast<std::uint32_t>(c.Size)) << length;
        }
    }
}

TEST_F(Jpeg, InfoOnlyReadsTheMarkersButLeavesTheSurface)
{
    TPicture picture;
    picture.Width = 40;
    picture.Height = 24;
    picture.DensityUnit = 1;
    picture.XDensity = picture.YDensity = 300;
    picture.Markers = {JpegFixture::IccChunk(1, 1, 30, 9)};
    ASSERT_TRUE(Load(Make("info.jpg", picture), 0, 0, true));
    EXPECT_TRUE(Settings.InfoOnly);
    EXPECT_EQ(Image->Width, 1);
    EXPECT_EQ(Image->DpiX, 72);
    EXPECT_EQ(Image->IccProfileSize, 30u);
}

namespace {

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}

TEST_F(Jpeg, ManyMarkersCostTimeInProportionToTheirNumber)
{
    // An 8 x 8 picture whose header is mostly empty APP2 markers, with the three chunks of a
    // profile and two comments among them. Four times the markers take about four times the
    // processor time (sixteen times where each marker costs time by those before it), and the
    // profile and the first comment come out whole.
    Settings.KeepComments = true;
    using namespace JpegFixture;
    const auto make = [&](const std::string& name, std::size_t bytes) {
        const auto empty = EmptyMarkers(App2, bytes / 8);
        TPicture picture;
        picture.Width = picture.Height = 8;
        picture.Markers = {Marker(Com, "first", {}), IccChunk(2, 3, 1000, 0xA2)};
        picture.Markers.insert(picture.Markers.end(), empty.begin(), empty.end());
        picture.Markers.push_back(IccChunk(1, 3, 2000, 0xA1));
        picture.Markers.push_back(Marker(Com, "second", {}));
        picture.Markers.insert(picture.Markers.end(), empty.begin(), empty.end());
        picture.Markers.push_back(IccChunk(3, 3, 10, 0xA3));
        return Make(name, picture);
    };
    // The least of a few reads, which leaves out what other work on the computer adds.
    const auto seconds = [&](const std::string& path) {
        double least = std::numeric_limits<double>::max();
        for (int i = 0; i < 5; ++i) {
            const double start = ThreadSeconds();
            EXPECT_TRUE(Load(path));
            least = std::min(least, ThreadSeconds() - start);
        }
        return least;
    };
    const double small = seconds(make("small.jpg", 100 << 10));
    const double large = seconds(make("large.jpg", 400 << 10));
    EXPECT_LT(large / small, 8.0) << small << " s, " << large << " s";

    ASSERT_TRUE(Image->IccProfile);
    ASSERT_EQ(Image->IccProfileSize, 3010u);
    EXPECT_EQ(Image->IccProfile[0], 0xA1);
    EXPECT_EQ(Image->IccProfile[1999], 0xA1);
    EXPECT_EQ(Image->IccProfile[2000], 0xA2);
    EXPECT_EQ(Image->IccProfile[2999], 0xA2);
    EXPECT_EQ(Image->IccProfile[3000], 0xA3);
    ASSERT_EQ(Image->CommentSize, 5u);
    EXPECT_EQ(std::memcmp(Image->Comment.get(), "first", 5), 0);
}

namespace {

// The bytes this thread has read from files so far, as the kernel counts them; without the heap,
// so that an allocation hook may ask.
std::int64_t ThreadBytesRead()
{
    const int fd = ::open("/proc/thread-self/io", O_RDONLY);
    if (fd < 0)
        return -1;
    char text[512];
    const ssize_t size = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (size <= 0)
        return -1;
    text[size] = 0;
    const char* count = std::strstr(text, "rchar: ");
    return count ? std::strtoll(count + 7, nullptr, 10) : -1;
}

// Holds the reading thread inside its read, at its first allocation of a block of a size within
// [Least, Most], until the test lets it go; the sanitizer's allocator hooks show the allocation.
struct TAllocationLatch {
    std::size_t Least = 0, Most = 0;
    std::atomic<pid_t> Thread{0};
    std::atomic<bool> Reached{false};
    std::atomic<bool> Released{false};
    std::int64_t BytesReadThen = -1;

    static TAllocationLatch& Get()
    {
        static TAllocationLatch latch;
        return latch;
    }
    static bool Available()
    {
        static const bool installed = InstallAllocationHooks(Taken, Given);
        return installed;
    }
    static void Taken(const volatile void*, std::size_t size)
    {
        TAllocationLatch& latch = Get();
        if (latch.Thread.load() != ::gettid() || size < latch.Least || size > latch.Most || latch.Reached.load())
            return;
        latch.BytesReadThen = ThreadBytesRead();
        latch.Reach();
        latch.Released.wait(false);
    }
    static void Given(const volatile void*) {}
    void Reach()
    {
        Reached = true;
        Reached.notify_all();
    }
};

}

TEST_F(Jpeg, AStopAskedWhileTheHeaderIsReadEndsTheRead)
{
    // A comment of 50000 bytes, then 8 MB of markers that bring nothing. The read is held where
    // it makes the comment's block, and asked to stop there: it ends without reading the rest.
    if (!TAllocationLatch::Available())
        GTEST_SKIP() << "needs the sanitizer's allocator hooks";
    using namespace JpegFixture;
    TPicture picture;
    picture.Width = picture.Height = 8;
    picture.Markers = {Marker(Com, std::string(50000, 'c'), {})};
    const auto filler = Marker(App2, "filler", std::vector<std::uint8_t>(65533 - 6, 'f'));
    picture.Markers.insert(picture.Markers.end(), 128, filler);
    const std::string path = Make("long header.jpg", picture);
    const std::int64_t fileSize = Bytes(path).size();
    ASSERT_GT(fileSize, 8000000);

    Settings.KeepComments = true;
    std::stop_source stop;
    Settings.StopReading = stop.get_token();
    TAllocationLatch& latch = TAllocationLatch::Get();
    latch.Least = 50000;
    latch.Most = 50000 + 256;   // a library's bookkeeping beside the bytes
    latch.Reached = latch.Released = false;
    latch.BytesReadThen = -1;
    bool read = true;
    std::int64_t bytesRead = -1;
    std::thread reader([&] {
        latch.Thread = ::gettid();
        read = Load(path);
        bytesRead = ThreadBytesRead();
        latch.Thread = 0;
        latch.Reach();   // also where the read never came to the comment
    });
    latch.Reached.wait(false);
    stop.request_stop();
    latch.Released = true;
    latch.Released.notify_all();
    reader.join();
    EXPECT_FALSE(read);
    ASSERT_GE(latch.BytesReadThen, 0);
    EXPECT_LT(bytesRead - latch.BytesReadThen, 256 << 10) << "of " << fileSize;
    Settings.StopReading = {};
}
