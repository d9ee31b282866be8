// Decoding the default theme picture with the image loader, at full size and at each DCT scale,
// against libjpeg-turbo's fastest documented path, its TurboJPEG interface, decoding the same file
// into a new buffer of the surface's layout (bottom-up rows of blue, green, red, each padded to
// four bytes), in alternating rounds, on processor time. Our reader may take at most 1.1 times as
// long.
#include "bench/BenchSettings.h"
#include "bench/Pairs.h"
#include "imgutil/ImgSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <turbojpeg.h>

namespace {

constexpr double Limit = 1.1;
constexpr int Rounds = 120, Warmups = 10;
// Both sides are timed on the processor time of the process's threads together, which other
// programs on a busy machine leave alone, and which counts a decoder that works on threads of its own.
constexpr auto Clock = Pairs::TClock::Processor;
const int Scales[] = {1, 2, 4, 8};

std::string Picture;
int PictureWidth = 0, PictureHeight = 0;
GrlImgUt::TImgSettings* Settings = nullptr;
tjhandle Decompressor = nullptr;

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

// Our reader: the loader reads the file into a new surface, at the scale its limits ask for.
double OurReader(int scale)
{
    const int maxWidth = scale == 1 ? 0 : PictureWidth / scale;
    const int maxHeight = scale == 1 ? 0 : PictureHeight / scale;
    std::unique_ptr<GrlImgUt::TDibImage> image;
    bool read = false;
    const double seconds = Pairs::Seconds(
        [&] {
            read = Settings->ReadImageFile(Picture, image, maxWidth, maxHeight, false);
            benchmark::DoNotOptimize(image->Bits);
        },
        Clock);
    return read && image->Width == (PictureWidth + scale - 1) / scale ? seconds : -1;
}

// The reference: the file read into memory and decoded by TurboJPEG into a new buffer.
double Reference(int scale)
{
    bool read = false;
    const double seconds = Pairs::Seconds([&] {
        std::FILE* file = std::fopen(Picture.c_str(), "rb");
        if (!file)
            return;
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max(size, 0L)));
        const bool whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        std::fclose(file);
        if (!whole)
            return;
        const int width = (PictureWidth + scale - 1) / scale;
        const int height = (PictureHeight + scale - 1) / scale;
        const int stride = (width * 3 + 3) / 4 * 4;
        const auto pixels =
            std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(stride) * height);
        read = tjDecompress2(Decompressor, bytes.data(), bytes.size(), pixels.get(), width, stride, height,
                             TJPF_BGR, TJFLAG_BOTTOMUP)
            == 0;
        benchmark::DoNotOptimize(pixels.get());
    }, Clock);
    return read ? seconds : -1;
}

void Decode(benchmark::State& state, int scale)
{
    Pairs::Rounds(state, Rounds, Warmups,
                  {{"ours", [scale] { return OurReader(scale); }},
                   {"reference", [scale] { return Reference(scale); }}});
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TBenchSettings bench;
    if (!bench.Valid())
        return 2;
    Settings = &bench.Settings();
    Decompressor = tjInitDecompress();
    if (!Decompressor)
        return 2;

    for (const std::string& candidate : {std::string(TOVAK_SOURCE_DIR) + "/res/data/Themes/Seasons.jpg",
                                         std::string(TOVAK_DATA_DIR) + "/Themes/Seasons.jpg"}) {
        if (QFileInfo(QString::fromStdString(candidate)).isFile()) {
            Picture = candidate;
            break;
        }
    }
    if (Picture.empty()) {
        Picture = bench.Folder() + "Seasons.jpg";
        if (!MakePicture(Picture, 2400, 1800))
            return 2;
    }
    {
        std::unique_ptr<GrlImgUt::TDibImage> probe;
        if (!Settings->ReadImageFile(Picture, probe, 0, 0, false))
            return 2;
        PictureWidth = probe->Width;
        PictureHeight = probe->Height;
    }
    std::printf("Picture: %s (%d x %d)\n", Picture.c_str(), PictureWidth, PictureHeight);

    std::vector<Pairs::TBudget> budgets;
    for (int scale : Scales) {
        const std::string name = "jpeg_1/" + std::to_string(scale);
        benchmark::RegisterBenchmark(name.c_str(), Decode, scale)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        budgets.push_back(
            {name, "ours/reference", Limit, "scale 1/" + std::to_string(scale) + ", ours against TurboJPEG"});
    }
    benchmark::Initialize(&argc, argv);
    Pairs::TReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    tjDestroy(Decompressor);
    return Pairs::Judge(reporter, budgets) ? 0 : 1;
}
