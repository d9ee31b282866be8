// Each reader of this group next to its reference (ReferenceDecoders.h) on the same file in the
// same run: the two run in alternating pairs, each counting the processor time it takes, so that
// other programs on a busy machine weigh on neither, and the median of the pairs' ratios must stay
// within 1.3. Their memory is bounded too (FreshRead.h).
#include "ReferenceDecoders.h"

#include "bench/BenchSettings.h"
#include "bench/Pairs.h"
#include "bench/readers/FreshRead.h"
#include "imgutil/ImgSettings.h"
#include "support/Jpeg2000Fixture.h"
#include "support/SunRasterFixture.h"
#include "support/TgaFixture.h"
#include "support/VideoFixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double Limit = 1.3;
constexpr int Rounds = 41;

GrlImgUt::TImgSettings* Settings = nullptr;

// A picture with smooth and busy parts, as photographs have.
std::uint8_t Sample(int c, int x, int y)
{
    const unsigned noise = (static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >> 27;
    const bool busy = ((x / 160) + (y / 120)) % 2 == 0;
    const int base = c == 0 ? x / 12 : c == 1 ? y / 8 : (x + y) / 20;
    return static_cast<std::uint8_t>((base + (busy ? static_cast<int>(noise) : 0)) & 255);
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool RawPnm(const std::string& path, int w, int h)
{
    const std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    std::vector<std::uint8_t> bytes(head.begin(), head.end());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                bytes.push_back(Sample(c, x, y));
    return WriteBytes(path, bytes);
}

bool PlainPnm(const std::string& path, int w, int h)
{
    std::string text = "P3\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                text += std::to_string(Sample(c, x, y)) + (c == 2 ? "  " : " ");
        text += "\n";
    }
    return WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool SunRaster(const std::string& path, int w, int h)
{
    SunRasterFixture::TRaster raster;
    raster.Width = static_cast<std::uint32_t>(w);
    raster.Height = static_cast<std::uint32_t>(h);
    for (int y = 0; y < h; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < w; ++x)
            for (int c = 2; c >= 0; --c)
                row.push_back(Sample(c, x, y));
        raster.Rows.push_back(std::move(row));
    }
    return WriteBytes(path, raster.Bytes());
}

// Run-length packets where the picture is flat, raw ones where it is busy.
bool Tga(const std::string& path, int w, int h, bool rle)
{
    TgaFixture::TTga tga;
    tga.ImageType = rle ? 10 : 2;
    tga.Width = w;
    tga.Height = h;
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w;) {
            const int count = std::min(rle ? 8 : w, w - x);
            const bool flat = rle && (x / 64 + y / 64) % 2 == 0;
            if (rle)
                tga.Pixels.push_back(static_cast<std::uint8_t>(flat ? 128 + count - 1 : count - 1));
            for (int i = 0; i < (flat ? 1 : count); ++i)
                for (int c = 2; c >= 0; --c)
                    tga.Pixels.push_back(Sample(c, x + i, y));
            x += count;
        }
    }
    return WriteBytes(path, tga.Bytes());
}

bool Jpeg2000(const std::string& path, int w, int h)
{
    Jpeg2000Fixture::TPicture picture;
    picture.Width = w;
    picture.Height = h;
    picture.Lossless = false;
    picture.Sample = [](int c, int x, int y) { return Sample(c, x, y); };
    return Jpeg2000Fixture::Write(path, picture);
}

bool Video(const std::string& path)
{
    VideoFixture::TClip clip;
    clip.Width = 640;
    clip.Height = 480;
    clip.Rate = 25;
    clip.Frames = 75;
    clip.Codec = "mpeg4";
    clip.Container = "mp4";
    clip.Pixel = [](int n, int x, int y) {
        return VideoFixture::TRgb{Sample(0, x + n, y), Sample(1, x, y + n), Sample(2, x, y)};
    };
    return VideoFixture::Write(path, clip);
}

using TDecode = std::function<bool(GrlImgUt::TDibImage&)>;

// The processor seconds that `decode` takes into a new picture, or -1 when it fails.
double Timed(const TDecode& decode)
{
    GrlImgUt::TDibImage image;
    return Pairs::SecondsIfDone(
        [&] {
            const bool done = decode(image);
            benchmark::DoNotOptimize(image.Bits);
            return done;
        },
        Pairs::TClock::Processor);
}

struct TCase {
    std::string Name;
    int Width = 0;   // of the picture
    TDecode Ours;
    TDecode Reference;
};
std::vector<TCase> Cases;
std::string Folder;

// Ours and the reference in alternating rounds, after one round unmeasured that brings the file
// into the cache and loads the modules; then their memory, each in a fresh process.
void Pair(benchmark::State& state, const TCase* c)
{
    const auto ourSide = [c] { return Timed(c->Ours); };
    const auto referenceSide = [c] { return Timed(c->Reference); };
    Pairs::Rounds(state, Rounds, 1, {{"ours", ourSide}, {"reference", referenceSide}});
    FreshRead::Measure(state, c->Name, Folder);
}

// The child of one fresh read: the case's side reads its file.
int FreshReadChild(const std::string& name, const std::string& side)
{
    const auto c = std::find_if(Cases.begin(), Cases.end(), [&](const TCase& k) { return k.Name == name; });
    if (c == Cases.end())
        return 2;
    const TDecode& decode = side == "ours" ? c->Ours : c->Reference;
    return FreshRead::Child([&] {
        GrlImgUt::TDibImage image;
        return decode(image);
    });
}

// Our reader through the loader, into the image it is handed.
TDecode Loader(const std::string& path)
{
    return [path](GrlImgUt::TDibImage& image) {
        Settings->InfoOnly = false;
        Settings->Target = &image;
        switch (Settings->TypeOfPath(path)) {
        case GrlImgUt::ImgTga:
            return Settings->ReadTga(path, 0, 0);
        case 0:
            return Settings->ReadVideoFrame(path);
        default:
            return Settings->ReadJasperImage(path, Settings->TypeOfPath(path), 0, 0);
        }
    };
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TBenchSettings bench;
    if (!bench.Valid())
        return 2;
    Settings = &bench.Settings();
    const bool child = FreshRead::IsChild(argc, argv);
    // The rounds keep the memory the allocator took for the rounds before: a buffer of either side
    // then costs the same at every read.
    if (!child)
        Pairs::KeepFreedMemory();
    // A child reads the files its parent wrote.
    Folder = child ? argv[4] : bench.Folder();
    const auto at = [](const char* name) { return Folder + name; };

    if (!child
        && (!RawPnm(at("raw.ppm"), 3000, 2000) || !PlainPnm(at("plain.ppm"), 800, 600)
            || !SunRaster(at("picture.ras"), 3000, 2000) || !Tga(at("raw.tga"), 3000, 2000, false)
            || !Tga(at("packets.tga"), 3000, 2000, true) || !Jpeg2000(at("picture.jp2"), 2048, 1536)
            || !Video(at("clip.mp4")))) {
        std::fprintf(stderr, "the test pictures could not be written\n");
        return 2;
    }
    using namespace std::placeholders;
    namespace R = ReferenceDecoders;
    Cases = {
        {"PnmRaw", 3000, Loader(at("raw.ppm")), std::bind(R::RawPnm, at("raw.ppm"), _1)},
        {"PnmPlain", 800, Loader(at("plain.ppm")), std::bind(R::PlainPnm, at("plain.ppm"), _1)},
        {"SunRaster", 3000, Loader(at("picture.ras")), std::bind(R::SunRaster, at("picture.ras"), _1)},
        {"TgaRaw", 3000, Loader(at("raw.tga")), std::bind(R::Tga, at("raw.tga"), _1)},
        {"TgaPackets", 3000, Loader(at("packets.tga")), std::bind(R::Tga, at("packets.tga"), _1)},
        {"Jpeg2000", 2048, Loader(at("picture.jp2")), std::bind(R::Jpeg2000, at("picture.jp2"), _1)},
        {"VideoFrame", 640, Loader(at("clip.mp4")), std::bind(R::VideoFrame, at("clip.mp4"), 1.5, _1)},
    };
    if (child)
        return FreshReadChild(argv[2], argv[3]);
    std::vector<Pairs::TBudget> budgets;
    for (const TCase& c : Cases) {
        Pairs::RegisterRounds(c.Name, Pair, &c);
        budgets.push_back({c.Name, "ours/reference", Limit, c.Name + ": median ratio"});
        budgets.push_back(FreshRead::Budget(c.Name, c.Width));
    }
    return Pairs::RunAndJudge(argc, argv, budgets);
}
