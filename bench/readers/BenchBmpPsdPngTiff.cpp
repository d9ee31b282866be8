// The BMP, PSD, PNG and TIFF readers, each next to a reference that decodes the same file in the
// same run into a picture of the surface's layout (bottom-up rows of blue, green, red, padded to
// four bytes) by the shortest way there is: the BMP's pixel rows read straight into place, a plain
// loop over the file's bytes for PSD, libpng's own read loop for PNG and libtiff's strips for TIFF.
// Each pair runs ours and the reference one after the other, in turns, and counts the processor
// time each takes, so that other programs on a busy machine weigh on neither; the verdict is the
// median of the pairs' ratios, which must stay within 1.3. Their memory is bounded too (FreshRead.h).
#include "bench/BenchSettings.h"
#include "bench/Pairs.h"
#include "bench/readers/FreshRead.h"
#include "imgutil/ImgSettings.h"
#include "support/PictureFixture.h"

#include <QGuiApplication>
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

// An uncompressed 24-bit BMP keeps its pixels as the surface does, bottom-up rows of blue, green,
// red padded to four bytes: its pixel rows read straight into a new surface in one piece.
bool PlainBmp(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::uint8_t head[54];
    const auto le = [&](int at, int bytes) {
        std::uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | head[at + i];
        return v;
    };
    GrlImgUt::TDibImage image;
    bool ok = std::fread(head, 1, sizeof head, file) == sizeof head && head[0] == 'B' && head[1] == 'M'
        && le(28, 2) == 24 && le(30, 4) == 0
        && image.Create(static_cast<int>(le(18, 4)), static_cast<int>(le(22, 4)), 0, 0)
        && std::fseek(file, static_cast<long>(le(10, 4)), SEEK_SET) == 0;
    const std::size_t bytes = static_cast<std::size_t>(image.Stride) * static_cast<std::size_t>(image.Height);
    ok = ok && std::fread(image.Bits, 1, bytes, file) == bytes;
    std::fclose(file);
    benchmark::DoNotOptimize(image.Bits);
    return ok && image.Width == Width;
}

// The merged picture of an RGB PackBits document, decoded channel by channel into a new surface as
// plainly as it can be.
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
    GrlImgUt::TDibImage picture;
    if (!picture.Create(static_cast<int>(w), static_cast<int>(h), 0, 0))
        return false;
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
            std::uint8_t* out = picture.Row(static_cast<int>(h - 1 - y)) + 2 - c;
            for (std::size_t x = 0; x < w; ++x)
                out[3 * x] = row[x];
        }
    benchmark::DoNotOptimize(picture.Bits);
    return true;
}

struct TPngReference {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
};

// libpng's own read loop, its rows handed over as blue, green, red and read into a new surface from
// the bottom up.
bool LibpngLoop(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    TPngReference r;
    r.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    r.Info = png_create_info_struct(r.Png);
    GrlImgUt::TDibImage image;
    bool ok = false;
    if (!setjmp(png_jmpbuf(r.Png))) {
        png_init_io(r.Png, file);
        png_read_info(r.Png, r.Info);
        png_set_bgr(r.Png);
        png_read_update_info(r.Png, r.Info);
        const int w = static_cast<int>(png_get_image_width(r.Png, r.Info));
        const int h = static_cast<int>(png_get_image_height(r.Png, r.Info));
        if (png_get_rowbytes(r.Png, r.Info) == static_cast<std::size_t>(w) * 3 && image.Create(w, h, 0, 0)) {
            for (int y = 0; y < h; ++y)
                png_read_row(r.Png, image.Row(h - 1 - y), nullptr);
            png_read_end(r.Png, nullptr);
            ok = true;
        }
    }
    png_destroy_read_struct(&r.Png, &r.Info, nullptr);
    std::fclose(file);
    benchmark::DoNotOptimize(image.Bits);
    return ok;
}

// An 8-bit RGB TIFF of strips, each strip decoded by libtiff and its rows turned into blue, green,
// red in a new surface from the bottom up.
bool LibtiffStrips(const std::string& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return false;
    std::uint32_t w = 0, h = 0, rowsPerStrip = 0;
    std::uint16_t samples = 0, bits = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    GrlImgUt::TDibImage image;
    bool ok = samples == 3 && bits == 8 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif)
        && image.Create(static_cast<int>(w), static_cast<int>(h), 0, 0);
    rowsPerStrip = std::min(std::max(rowsPerStrip, 1u), h);
    const std::size_t rowBytes = std::size_t{w} * 3;
    std::vector<std::uint8_t> strip(ok ? rowBytes * rowsPerStrip : 0);
    for (std::uint32_t first = 0; ok && first < h; first += rowsPerStrip) {
        const std::uint32_t rows = std::min(rowsPerStrip, h - first);
        const tmsize_t size = static_cast<tmsize_t>(rowBytes * rows);
        ok = TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, first, 0), strip.data(), size) == size;
        for (std::uint32_t i = 0; ok && i < rows; ++i) {
            const std::uint8_t* p = &strip[rowBytes * i];
            std::uint8_t* d = image.Row(static_cast<int>(h - 1 - (first + i)));
            for (std::uint32_t x = 0; x < w; ++x, p += 3, d += 3) {
                d[0] = p[2];
                d[1] = p[1];
                d[2] = p[0];
            }
        }
    }
    TIFFClose(tif);
    benchmark::DoNotOptimize(image.Bits);
    return ok;
}

struct TCase {
    std::string Name;
    std::string Path;
    std::function<bool(const std::string&)> Reference;
};
std::vector<TCase> Cases;

std::string Folder;

// Ours and the reference on the same file, taking turns at going first, so that neither always
// finds the caches and the allocator as the other left them; then their memory, each in a fresh
// process.
void Pair(benchmark::State& state, const TCase* c)
{
    Pairs::Rounds(
        state, Rounds, 0,
        {{"ours",
          [c] { return Pairs::SecondsIfDone([c] { return Ours(c->Path); }, Pairs::TClock::Processor); }},
         {"reference", [c] {
              return Pairs::SecondsIfDone([c] { return c->Reference(c->Path); }, Pairs::TClock::Processor);
          }}});
    FreshRead::Measure(state, c->Name, Folder);
}

}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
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
    const std::string& dir = Folder;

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
    if (!child
        && (!PictureFixture::WriteFile(dir + "p.bmp", PictureFixture::Bmp(bmp))
            || !PictureFixture::WriteFile(dir + "p.psd", PictureFixture::Psd(psd))
            || !PictureFixture::WritePng(dir + "p.png", png) || !PictureFixture::WriteTiff(dir + "p.tif", tiff)
            || !PictureFixture::WriteTiff(dir + "d.tif", deflate)))
        return 2;
    Cases = {{"Bmp", dir + "p.bmp", PlainBmp},
             {"Psd", dir + "p.psd", PlainPsd},
             {"Png", dir + "p.png", LibpngLoop},
             {"Tiff", dir + "p.tif", LibtiffStrips},
             {"TiffDeflate", dir + "d.tif", LibtiffStrips}};
    if (child) {
        const auto c = std::find_if(Cases.begin(), Cases.end(), [&](const TCase& k) { return k.Name == argv[2]; });
        if (c == Cases.end())
            return 2;
        const bool ours = std::strcmp(argv[3], "ours") == 0;
        return FreshRead::Child([&] { return ours ? Ours(c->Path) : c->Reference(c->Path); });
    }
    std::vector<Pairs::TBudget> budgets;
    for (const TCase& c : Cases) {
        Pairs::RegisterRounds(c.Name, Pair, &c);
        budgets.push_back({c.Name, "ours/reference", Limit,
                           c.Name + ": median ratio of " + std::to_string(Rounds) + " pairs"});
        budgets.push_back(FreshRead::Budget(c.Name, Width));
    }
    return Pairs::RunAndJudge(argc, argv, budgets);
}
