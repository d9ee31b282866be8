// The picture writers, each next to the same picture written to the same kind of file by the
// library's own encoder (or, for the formats we encode ourselves, a plain loop of whole-buffer
// writes) in the same run; both flush the file to disk and rename it into place. Each pair runs
// ours and the reference one after the other, in turns, each timed on the processor time of the
// thread that saves; the verdict is the median of the pairs' ratios, which must stay within 1.3.
//
// The TIFF and JPEG 2000 saves are measured as a player meets them: every save is the first one of
// a fresh process (FreshProcess.h), whose codec library is loaded by that save on both sides, at the
// size of a theme picture and of a large photograph; ours and the reference run side by side, and
// the verdict is on their processor times. Their memory counts too: the peak of ours may exceed the
// library's own by no more than a few strips of the picture, what a writer that encodes it strip by
// strip holds at once; a copy of the whole picture is over.
#include "bench/BenchSettings.h"
#include "bench/FreshProcess.h"
#include "bench/Pairs.h"
#include "bench/writers/ReferenceEncoders.h"
#include "imgutil/ImgSettings.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr double Limit = 1.3;
constexpr int Rounds = 41;
constexpr double Megabyte = 1024.0 * 1024.0;
// The memory a save may take beyond the library's own: a strip being encoded and the coder's work
// on it, as strips of eight rows.
constexpr int StripRows = 8, AllowedStrips = 4;
// The argument that makes this program the child of one first save: case, side, folder.
constexpr char FirstSaveArgument[] = "--first-save";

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

// A save measured in fresh processes: the picture is made in each one.
struct TFirstSaveCase {
    std::string Name;
    int Width = 0;
    int Height = 0;
    std::string File;   // in the benchmark's folder
    int Rounds = 0;
    int Warmups = 0;   // rounds first, unmeasured: the libraries' files come into the disk cache
    std::function<void()> Options;
    std::function<bool(const std::string&, const GrlImgUt::TDibImage&)> Reference;
};
std::vector<TFirstSaveCase> FirstSaveCases;
std::string Folder;

bool Ours(const TCase& c)
{
    c.Options();
    return Settings->WriteImageFile(c.Path, c.Picture, nullptr, 0, 0, 0, 0, false, 0);
}

// The reference's file beside ours, with the same extension.
std::string ReferencePath(const std::string& path) { return path + ".ref" + path.substr(path.rfind('.')); }

// Ours and the reference on the same picture, taking turns at going first, so that neither always
// finds the caches, the allocator and the disk as the other left them. Both save on this thread; its
// processor time leaves out the time that other programs on a busy machine hold the processor.
void Pair(benchmark::State& state, const TCase* c)
{
    const std::string referencePath = ReferencePath(c->Path);
    constexpr auto clock = Pairs::TClock::Thread;
    // Each save makes a new file: the last round's is removed first, unmeasured, for the kernel's
    // freeing of a file that a save replaces falls at random on one side or the other.
    Pairs::Rounds(state, Rounds, 0,
                  {{"ours",
                    [c] {
                        std::remove(c->Path.c_str());
                        return Pairs::SecondsIfDone([c] { return Ours(*c); }, clock);
                    }},
                   {"reference", [c, &referencePath] {
                        std::remove(referencePath.c_str());
                        return Pairs::SecondsIfDone([&] { return c->Reference(referencePath, *c->Picture); },
                                                    clock);
                    }}});
}

// The child: one save of the case by the side, measured.
int FirstSaveChild(const std::string& name, const std::string& side, const std::string& folder)
{
    const auto c = std::find_if(FirstSaveCases.begin(), FirstSaveCases.end(),
                                [&](const TFirstSaveCase& k) { return k.Name == name; });
    const auto picture = c == FirstSaveCases.end() ? nullptr : MakePicture(c->Width, c->Height);
    if (!picture)
        return 2;
    const std::string path = folder + c->File;
    if (side == "reference")
        return FreshProcess::Report([&] { return c->Reference(ReferencePath(path), *picture); });
    c->Options();
    return FreshProcess::Report(
        [&] { return Settings->WriteImageFile(path, picture.get(), nullptr, 0, 0, 0, 0, false, 0); });
}

// Ours and the reference, each the first save of a fresh process, both at the same time; the one
// started first changes every round. The verdict is on their processor times, which the other work
// of the machine changes far less than the wall time: the geometric mean of the pairs' ratios. The
// two saves of a pair share the machine's load, so that a busy spell moves both and leaves their
// ratio; what the load does to one side alone (in many rounds one save or the other, at random, is
// charged some tens of milliseconds more of the kernel's copying and flushing) falls on either side
// alike and evens out in the mean of the logarithms, where no pair weighs more than its own ratio.
// Not the median of the ratios, nor each side's quicker two thirds: a slow path taken by a third of
// our saves is hidden by both (it falls in the half or the third they leave out), and it moves this
// mean by a third of its own factor. Nor the sums of all the rounds: beside other builds a few
// rounds take several times the usual, and those few alone swayed a verdict.
// The wall time and each side's memory are in the counters too, with the median of the rounds'
// differences in memory.
void FirstSavePair(benchmark::State& state, const TFirstSaveCase* c)
{
    const int warmups = c->Warmups;
    std::vector<double> oursCpu, referenceCpu, oursWall, referenceWall, logRatios, wallRatios, oursMemory,
        referenceMemory, over;
    for (auto _ : state) {
        for (int round = -warmups; round < c->Rounds; ++round) {
            std::vector<std::vector<std::string>> children = {
                {FirstSaveArgument, c->Name, "ours", Folder},
                {FirstSaveArgument, c->Name, "reference", Folder}};
            const bool turned = (round + warmups) % 2 == 1;
            if (turned)
                std::swap(children[0], children[1]);
            std::vector<FreshProcess::TMeasure> measures = FreshProcess::RunTogether(children);
            if (turned)
                std::swap(measures[0], measures[1]);
            const FreshProcess::TMeasure& ours = measures[0];
            const FreshProcess::TMeasure& reference = measures[1];
            if (ours.Seconds < 0 || reference.Seconds < 0) {
                state.SkipWithError(ours.Seconds < 0 ? "ours failed" : "reference failed");
                return;
            }
            if (round < 0)
                continue;
            oursCpu.push_back(ours.CpuSeconds * 1000);
            referenceCpu.push_back(reference.CpuSeconds * 1000);
            oursWall.push_back(ours.Seconds * 1000);
            referenceWall.push_back(reference.Seconds * 1000);
            logRatios.push_back(std::log(std::max(ours.CpuSeconds, 1e-9) / std::max(reference.CpuSeconds, 1e-9)));
            wallRatios.push_back(ours.Seconds / std::max(reference.Seconds, 1e-9));
            oursMemory.push_back(ours.PeakBytes / Megabyte);
            referenceMemory.push_back(reference.PeakBytes / Megabyte);
            over.push_back((ours.PeakBytes - reference.PeakBytes) / Megabyte);
        }
        state.SetIterationTime(Pairs::Median(oursCpu) / 1000);
    }
    state.counters["ours_ms"] = Pairs::Median(oursCpu);
    state.counters["reference_ms"] = Pairs::Median(referenceCpu);
    state.counters["ours/reference"] =
        std::exp(std::accumulate(logRatios.begin(), logRatios.end(), 0.0) / static_cast<double>(logRatios.size()));
    state.counters["ours_wall_ms"] = Pairs::Median(oursWall);
    state.counters["reference_wall_ms"] = Pairs::Median(referenceWall);
    state.counters["wall_ours/reference"] = Pairs::Median(wallRatios);
    state.counters["ours_MB"] = Pairs::Median(oursMemory);
    state.counters["reference_MB"] = Pairs::Median(referenceMemory);
    state.counters["MB_over_reference"] = Pairs::Median(over);
}

}

int main(int argc, char** argv)
{
    const bool child = argc == 5 && std::strcmp(argv[1], FirstSaveArgument) == 0;
    // The saves in this process keep the memory the allocator took for the rounds before (the JPEG
    // pair's median went between 1.0 and 1.28 by the allocator's past).
    if (!child)
        Pairs::KeepFreedMemory();
    std::unique_ptr<QGuiApplication> app;
    if (!child)
        app = std::make_unique<QGuiApplication>(argc, argv);
    TBenchSettings bench;
    if (!bench.Valid())
        return 2;
    Settings = &bench.Settings();
    const std::string dir = bench.Folder();
    Folder = dir;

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
    // A theme picture and a large photograph; JPEG 2000 coding takes a hundred times as long a pixel.
    FirstSaveCases = {
        {"Tiff1023x600", 1023, 600, "t.tif", 31, 1, tiff(1),
         [](const std::string& p, const auto& i) { return Tiff(p, i, 1, 92); }},
        {"Tiff8000x6000", 8000, 6000, "T.tif", 15, 1, tiff(1),
         [](const std::string& p, const auto& i) { return Tiff(p, i, 1, 92); }},
        {"TiffDeflate1023x600", 1023, 600, "d.tif", 31, 1, tiff(32946),
         [](const std::string& p, const auto& i) { return Tiff(p, i, 32946, 92); }},
        {"Dng1023x600", 1023, 600, "p.dng", 31, 1, tiff(1),
         [](const std::string& p, const auto& i) { return Tiff(p, i, 7, 92); }},
        {"Jpeg2000_1023x600", 1023, 600, "j.jp2", 31, 1, jpeg2000(true),
         [](const std::string& p, const auto& i) { return Jpeg2000(p, i, 0); }},
        {"Jpeg2000_8000x6000", 8000, 6000, "J.jp2", 5, 0, jpeg2000(true),
         [](const std::string& p, const auto& i) { return Jpeg2000(p, i, 0); }},
        {"Jpeg2000Lossy1023x600", 1023, 600, "l.jp2", 31, 1, jpeg2000(false),
         [](const std::string& p, const auto& i) { return Jpeg2000(p, i, 0.5); }},
    };
    if (child)
        return FirstSaveChild(argv[2], argv[3], argv[4]);

    const auto large = MakePicture(2400, 1800);
    if (!large)
        return 2;
    Cases = {
        {"Bmp", dir + "p.bmp", large.get(), nothing, Bmp},
        {"Tga", dir + "p.tga", large.get(), nothing, Tga},
        {"Psd", dir + "p.psd", large.get(), nothing, Psd},
        {"Ppm", dir + "p.ppm", large.get(), nothing, Ppm},
        {"SunRaster", dir + "p.ras", large.get(), nothing, SunRaster},
        {"Png", dir + "p.png", large.get(), nothing, Png},
        {"Jpeg", dir + "p.jpg", large.get(), jpeg,
         [](const std::string& p, const auto& i) { return Jpeg(p, i, 92); }},
    };
    std::vector<Pairs::TBudget> budgets;
    for (const TCase& c : Cases) {
        Pairs::RegisterRounds(c.Name, Pair, &c);
        budgets.push_back({c.Name, "ours/reference", Limit,
                           c.Name + ": median ratio of " + std::to_string(Rounds) + " pairs"});
    }
    for (const TFirstSaveCase& c : FirstSaveCases) {
        Pairs::RegisterRounds(c.Name, FirstSavePair, &c);
        const std::string pairs = std::to_string(c.Rounds) + " pairs of first saves side by side";
        budgets.push_back({c.Name, "ours/reference", Limit,
                           c.Name + ": processor time, geometric mean of the ratios of " + pairs});
        budgets.push_back({c.Name, "wall_ours/reference", 0, c.Name + ": median wall time ratio"});
        const double allowed = 3.0 * c.Width * StripRows * AllowedStrips / Megabyte;
        budgets.push_back({c.Name, "MB_over_reference", allowed,
                           c.Name + ": median megabytes of peak memory beyond the library's own"});
    }
    return Pairs::RunAndJudge(argc, argv, budgets);
}
