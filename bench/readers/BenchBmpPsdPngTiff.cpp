// The BMP, PSD, PNG and TIFF readers, each next to a reference decode of the same file in the same
// run: Qt's own reader for BMP, a plain loop over the file's bytes for PSD, libpng's own read loop
// for PNG and libtiff's RGBA reader for TIFF. Each pair runs ours and the reference one after the
// other, in turns, and counts the processor time each takes, so that other programs on a busy
// machine weigh on neither; the verdict is the median of the pairs' ratios, which must stay
// within 1.3.
#include "bench/BenchSettings.h"
#include "bench/Pairs.h"
#include "imgutil/ImgSettings.h"
#include "support/PictureFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <png.h>
#include <string>
#include <tiffio.h>
#include <vector>

namespace {

constexpr double Limit = 1.3;
constexpr int Rounds = 41;
constexpr int Width = 2400, Height = 1800;

GrlImgUt::TImgSettings* Settings = nullptr;

// A theme-like picture: smooth gradients with detailed patches.
std::uint8_t Sample(int x, int y, int c)
{
    unsigned seed = static_cast<unsigned>(x * 7919 + y * 104729 + c * 31);
    seed = seed * 1103515245u + 12345u;
    const int noise = ((x / 200) + (y / 300)) % 2 == 0 ? static_cast<int>((seed >> 16) & 31) - 16 : 0;
    const int base = c == 0 ? x * 255 / Width : c == 1 ? y * 255 / Height : ((x ^ y) & 63) * 4;
    return static_cast<std::uint8_t>(std::clamp(base + noise, 0, 255));
}

bool Ours(const std::string& path)
{
    std::unique_ptr<GrlImgUt::TDibImage> image;
    const bool ok = Settings->ReadImageFile(path, image, 0, 0, false);
    benchmark::DoNotOptimize(image->Bits);
    return ok && image->Width == Width;
}

bool QtBmp(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    const QImage image = reader.read();
    benchmark::DoNotOptimize(image.constBits());
    return image.width() == Width;
}

// The merged picture of an RGB PackBits document, decoded channel by channel into a bottom-up
// B, G, R picture as plainly as it can be.
bool PlainPsd(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<std::uint8_t> bytes;
    std::fseek(file, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(file)));
    std::rewind(file);
    const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!read)
        return false;
    const auto be32 = [&](std::size_t at) {
        return std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16
            | std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    const int channels = bytes[13];
    const std::size_t h = be32(14), w = be32(18);
    std::size_t at = 26;
    at += 4 + be32(at);   // colour mode data
    at += 4 + be32(at);   // resources
    at += 4 + be32(at);   // layers
    at += 2 + 2 * channels * h;
    const std::size_t stride = (w * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> picture(stride * h);
    std::vector<std::uint8_t> row(w);
    for (int c = 0; c < 3; ++c)
        for (std::size_t y = 0; y < h; ++y) {
            for (std::size_t p = 0; p < w;) {
                const int n = bytes[at++];
                if (n > 128) {
                    std::memset(&row[p], bytes[at++], 257 - n);
                    p += 257 - n;
                } else if (n < 128) {
                    std::memcpy(&row[p], &bytes[at], n + 1);
                    at += n + 1;
                    p += n + 1;
                }
            }
            std::uint8_t* out = &picture[(h - 1 - y) * stride + 2 - c];
            for (std::size_t x = 0; x < w; ++x)
                out[3 * x] = row[x];
        }
    benchmark::DoNotOptimize(picture.data());
    return true;
}

struct TPngReference {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
};

bool LibpngLoop(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    TPngReference r;
    r.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    r.Info = png_create_info_struct(r.Png);
    std::vector<std::uint8_t> picture;
    bool ok = false;
    if (!setjmp(png_jmpbuf(r.Png))) {
        png_init_io(r.Png, file);
        png_read_info(r.Png, r.Info);
        png_read_update_info(r.Png, r.Info);
        const std::size_t rowBytes = png_get_rowbytes(r.Png, r.Info);
        const png_uint_32 h = png_get_image_height(r.Png, r.Info);
        picture.resize((rowBytes + 3) / 4 * 4 * h);
        for (png_uint_32 y = 0; y < h; ++y)
            png_read_row(r.Png, &picture[(rowBytes + 3) / 4 * 4 * y], nullptr);
        png_read_end(r.Png, nullptr);
        ok = true;
    }
    png_destroy_read_struct(&r.Png, &r.Info, nullptr);
    std::fclose(file);
    benchmark::DoNotOptimize(picture.data());
    return ok;
}

bool LibtiffRgba(const std::string& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return false;
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    auto* raster = static_cast<std::uint32_t*>(_TIFFmalloc(static_cast<tmsize_t>(std::size_t{w} * h * 4)));
    const bool ok = raster && TIFFReadRGBAImage(tif, w, h, raster, 1);
    benchmark::DoNotOptimize(raster);
    _TIFFfree(raster);
    TIFFClose(tif);
    return ok;
}

struct TCase {
    std::string Name;
    std::string Path;
    std::function<bool(const std::string&)> Reference;
};
std::vector<TCase> Cases;

// Ours and the reference on the same file, taking turns at going first, so that neither always
// finds the caches and the allocator as the other left them.
void Pair(benchmark::State& state, const TCase* c)
{
    Pairs::Rounds(
        state, Rounds, 0,
        {{"ours",
          [c] { return Pairs::SecondsIfDone([c] { return Ours(c->Path); }, Pairs::TClock::Processor); }},
         {"reference", [c] {
              return Pairs::SecondsIfDone([c] { return c->Reference(c->Path); }, Pairs::TClock::Processor);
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

    PictureFixture::TBmp bmp;
    bmp.Width = Width;
    bmp.Height = Height;
    bmp.Pixel = [](int x, int y, std::uint8_t* p) {
        p[0] = Sample(x, y, 2), p[1] = Sample(x, y, 1), p[2] = Sample(x, y, 0);
    };
    PictureFixture::TPsd psd;
    psd.Width = Width;
    psd.Height = Height;
    psd.Compression = 1;
    psd.Sample = [](int c, int x, int y) { return std::uint16_t(Sample(x, y, c)); };
    PictureFixture::TPng png;
    png.Width = Width;
    png.Height = Height;
    png.Pixel = [](int x, int y, std::uint16_t* s) {
        s[0] = Sample(x, y, 0), s[1] = Sample(x, y, 1), s[2] = Sample(x, y, 2);
    };
    PictureFixture::TTiff tiff;
    tiff.Width = Width;
    tiff.Height = Height;
    tiff.Pixel = [](int x, int y, std::uint8_t* s) {
        s[0] = Sample(x, y, 0), s[1] = Sample(x, y, 1), s[2] = Sample(x, y, 2);
    };
    PictureFixture::TTiff deflate = tiff;
    deflate.Compression = 8;
    deflate.RowsPerStrip = 16;
    if (!PictureFixture::WriteFile(dir + "p.bmp", PictureFixture::Bmp(bmp))
        || !PictureFixture::WriteFile(dir + "p.psd", PictureFixture::Psd(psd))
        || !PictureFixture::WritePng(dir + "p.png", png) || !PictureFixture::WriteTiff(dir + "p.tif", tiff)
        || !PictureFixture::WriteTiff(dir + "d.tif", deflate))
        return 2;
    Cases = {{"Bmp", dir + "p.bmp", QtBmp},
             {"Psd", dir + "p.psd", PlainPsd},
             {"Png", dir + "p.png", LibpngLoop},
             {"Tiff", dir + "p.tif", LibtiffRgba},
             {"TiffDeflate", dir + "d.tif", LibtiffRgba}};
    std::vector<Pairs::TBudget> budgets;
    for (const TCase& c : Cases) {
        Pairs::RegisterRounds(c.Name, Pair, &c);
        budgets.push_back({c.Name, "ours/reference", Limit,
                           c.Name + ": median ratio of " + std::to_string(Rounds) + " pairs"});
    }
    return Pairs::RunAndJudge(argc, argv, budgets);
}
