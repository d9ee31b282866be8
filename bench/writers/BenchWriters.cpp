// The picture writers, each next to the same picture written to the same kind of file by the
// library's own encoder (or, for the formats we encode ourselves, a plain loop of whole-buffer
// writes) in the same run; both flush the file to disk and rename it into place. Each pair runs
// ours and the reference one after the other, in turns; the verdict is the median of the pairs'
// ratios, which must stay within 1.3.
#include "bench/BenchSettings.h"
#include "bench/Pairs.h"
#include "bench/writers/ReferenceEncoders.h"
#include "imgutil/ImgSettings.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double Limit = 1.3;
constexpr int Rounds = 21;

GrlImgUt::TImgSettings* Settings = nullptr;

// A theme-like picture: smooth gradients with detailed patches.
std::uint8_t Sample(int x, int y, int c, int width, int height)
{
    unsigned seed = static_cast<unsigned>(x * 7919 + y * 104729 + c * 31);
    seed = seed * 1103515245u + 12345u;
    const int noise = ((x / 200) + (y / 300)) % 2 == 0 ? static_cast<int>((seed >> 16) & 31) - 16 : 0;
    const int base = c == 0 ? x * 255 / width : c == 1 ? y * 255 / height : ((x ^ y) & 63) * 4;
    return static_cast<std::uint8_t>(std::clamp(base + noise, 0, 255));
}

std::unique_ptr<GrlImgUt::TDibImage> MakePicture(int width, int height)
{
    auto image = std::make_unique<GrlImgUt::TDibImage>();
    if (!image->Create(width, height, 96, 96))
        return nullptr;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = image->Row(height - 1 - y);
        for (int x = 0; x < width; ++x, p += 3)
            for (int c = 0; c < 3; ++c)
                p[2 - c] = Sample(x, y, c, width, height);
    }
    return image;
}

struct TCase {
    std::string Name;
    std::string Path;
    const GrlImgUt::TDibImage* Picture = nullptr;
    std::function<void()> Options;   // sets the options ours reads
    std::function<bool(const std::string&, const GrlImgUt::TDibImage&)> Reference;
};
std::vector<TCase> Cases;

bool Ours(const TCase& c)
{
    c.Options();
    return Settings->WriteImageFile(c.Path, c.Picture, nullptr, 0, 0, 0, 0, false, 0);
}

// Ours and the reference on the same picture, taking turns at going first, so that neither always
// finds the caches, the allocator and the disk as the other left them.
void Pair(benchmark::State& state, const TCase* c)
{
    const std::string referencePath = c->Path + ".ref" + c->Path.substr(c->Path.rfind('.'));
    Pairs::Rounds(state, Rounds, 0,
                  {{"ours", [c] { return Pairs::SecondsIfDone([c] { return Ours(*c); }); }},
                   {"reference", [c, &referencePath] {
                        return Pairs::SecondsIfDone([&] { return c->Reference(referencePath, *c->Picture); });
                    }}});
}

}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TBenchSettings bench;
    if (!bench.Valid())
        return 2;
    Settings = &bench.Settings();
    const std::string dir = bench.Folder();

    const auto large = MakePicture(2400, 1800);
    // JPEG 2000 coding takes a hundred times as long a pixel.
    const auto small = MakePicture(640, 480);
    if (!large || !small)
        return 2;
    GrlImgUt::TImgOpts& options = Settings->ImgOpts;
    const auto jpeg = [&options] { options.SetJpegQuality(92); };
    const auto tiff = [&options](int compression) {
        return [&options, compression] {
            options.SetJpegQuality(92);
            options.SetTiffCompression(compression);
        };
    };
    const auto jpeg2000 = [&options](bool lossless) {
        return [&options, lossless] {
            options.SetJpegQuality(50);
            options.SetLosslessJp2(lossless ? 1 : 0);
        };
    };
    const auto nothing = [] {};
    using namespace ReferenceEncoders;
    Cases = {
        {"Bmp", dir + "p.bmp", large.get(), nothing, Bmp},
        {"Tga", dir + "p.tga", large.get(), nothing, Tga},
        {"Psd", dir + "p.psd", large.get(), nothing, Psd},
        {"Ppm", dir + "p.ppm", large.get(), nothing, Ppm},
        {"SunRaster", dir + "p.ras", large.get(), nothing, SunRaster},
        {"Png", dir + "p.png", large.get(), nothing, Png},
        {"Jpeg", dir + "p.jpg", large.get(), jpeg,
         [](const std::string& p, const auto& i) { return Jpeg(p, i, 92); }},
        {"Tiff", dir + "p.tif", large.get(), tiff(1),
         [](const std::string& p, const auto& i) { return Tiff(p, i, 1, 92); }},
        {"TiffDeflate", dir + "d.tif", large.get(), tiff(32946),
         [](const std::string& p, const auto& i) { return Tiff(p, i, 32946, 92); }},
        {"Dng", dir + "p.dng", large.get(), tiff(1),
         [](const std::string& p, const auto& i) { return Tiff(p, i, 7, 92); }},
        {"Jpeg2000", dir + "p.jp2", small.get(), jpeg2000(true),
         [](const std::string& p, const auto& i) { return Jpeg2000(p, i, 0); }},
        {"Jpeg2000Lossy", dir + "l.jp2", small.get(), jpeg2000(false),
         [](const std::string& p, const auto& i) { return Jpeg2000(p, i, 0.5); }},
    };
    std::vector<Pairs::TBudget> budgets;
    for (const TCase& c : Cases) {
        Pairs::RegisterRounds(c.Name, Pair, &c);
        budgets.push_back({c.Name, "ours/reference", Limit,
                           c.Name + ": median ratio of " + std::to_string(Rounds) + " pairs"});
    }
    return Pairs::RunAndJudge(argc, argv, budgets);
}
