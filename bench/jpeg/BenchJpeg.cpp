// Decoding the default theme picture with the image loader, at full size and at each DCT scale,
// next to the same decode by the library's own command-line decoder in the same run. Our reader
// should stay within 1.15 times the reference.
#include "bench/RatioReporter.h"
#include "imgutil/ImgSettings.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <jpeglib.h>

extern char** environ;

namespace {

constexpr double Limit = 1.15;
const int Scales[] = {1, 2, 4, 8};

std::string Picture;
std::string TinyPicture;   // measures what starting the decoder costs
int PictureWidth = 0, PictureHeight = 0;
GrlImgUt::TImgSettings* Settings = nullptr;

// A large picture with smooth and detailed areas, as a theme picture has, when the real one is
// not there.
bool MakePicture(const std::string& path, int w, int h)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * 3);
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) & 31) - 16;
            const bool detailed = ((x / 200) + (y / 300)) % 2 == 0;
            JSAMPLE* p = &row[static_cast<std::size_t>(x) * 3];
            p[0] = static_cast<JSAMPLE>(std::clamp(x * 255 / w + (detailed ? noise : 0), 0, 255));
            p[1] = static_cast<JSAMPLE>(std::clamp(y * 255 / h + (detailed ? noise : 0), 0, 255));
            p[2] = static_cast<JSAMPLE>(std::clamp(((x ^ y) & 63) * 4, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

void OurReader(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const int maxWidth = scale == 1 ? 0 : PictureWidth / scale;
    const int maxHeight = scale == 1 ? 0 : PictureHeight / scale;
    std::unique_ptr<GrlImgUt::TDibImage> image;
    for (auto _ : state) {
        if (!Settings->ReadImageFile(Picture, image, maxWidth, maxHeight, false)) {
            state.SkipWithError("the picture could not be read");
            break;
        }
        benchmark::DoNotOptimize(image->Bits);
    }
    if (image && image->Width != (PictureWidth + scale - 1) / scale)
        state.SkipWithError("wrong scale");
}

void ReferenceDecoder(benchmark::State& state)
{
    const std::string scale = "1/" + std::to_string(state.range(0));
    const std::string& file = state.range(1) ? TinyPicture : Picture;
    const char* argv[] = {"djpeg", "-scale", scale.c_str(), "-outfile", "/dev/null", file.c_str(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("djpeg is not installed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed");
            break;
        }
    }
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid())
        return 2;
    // The settings object keeps its options in a throw-away place.
    RegKey::SetRootFolder(HKey::CurrentUser, work.path().toStdString());
    GrlImgUt::TImgSettings settings("Gorlunde\\Bench");
    Settings = &settings;

    for (const std::string& candidate : {std::string(TOVAK_SOURCE_DIR) + "/res/data/Themes/Seasons.jpg",
                                         std::string(TOVAK_DATA_DIR) + "/Themes/Seasons.jpg"}) {
        if (QFileInfo(QString::fromStdString(candidate)).isFile()) {
            Picture = candidate;
            break;
        }
    }
    if (Picture.empty()) {
        Picture = work.path().toStdString() + "/Seasons.jpg";
        if (!MakePicture(Picture, 2400, 1800))
            return 2;
    }
    {
        std::unique_ptr<GrlImgUt::TDibImage> probe;
        if (!settings.ReadImageFile(Picture, probe, 0, 0, false))
            return 2;
        PictureWidth = probe->Width;
        PictureHeight = probe->Height;
    }
    std::printf("Picture: %s (%d x %d)\n", Picture.c_str(), PictureWidth, PictureHeight);
    TinyPicture = work.path().toStdString() + "/Tiny.jpg";
    if (!MakePicture(TinyPicture, 8, 8))
        return 2;

    for (int scale : Scales) {
        benchmark::RegisterBenchmark("OurReader", OurReader)
            ->Arg(scale)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("djpeg", ReferenceDecoder)
            ->Args({scale, 0})
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("djpeg_start", ReferenceDecoder)
        ->Args({1, 1})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The limit holds against the decoder as a user runs it; the ratio against its decoding
    // alone (less the cost of starting it on an 8 x 8 picture) is shown beside it.
    bool within = !reporter.Failed;
    const auto start = reporter.Times.find("djpeg_start/1/1/real_time");
    const double startCost = start == reporter.Times.end() ? 0.0 : start->second;
    for (int scale : Scales) {
        const auto ours = reporter.Times.find("OurReader/" + std::to_string(scale) + "/real_time");
        const auto reference = reporter.Times.find("djpeg/" + std::to_string(scale) + "/0/real_time");
        if (ours == reporter.Times.end() || reference == reporter.Times.end()) {
            within = false;
            continue;
        }
        const double ratio = ours->second / reference->second;
        const double decodeOnly =
            reference->second > startCost ? ours->second / (reference->second - startCost) : 0.0;
        std::printf(
            "scale 1/%d: ours %.2f ms, djpeg %.2f ms, ratio %.3f (limit %.2f)%s; without djpeg's start "
            "(%.2f ms) %.3f\n",
            scale, ours->second, reference->second, ratio, Limit, ratio <= Limit ? "" : "  OVER", startCost,
            decodeOnly);
        within = within && ratio <= Limit;
    }
    return within ? 0 : 1;
}
