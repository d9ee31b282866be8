// The PNG writer: the crop as 8-bit RGB, with a transparent colour, the resolution, the ICC
// profile and, when the options say so, the EXIF block.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/WriterKit.h"

#include <csetjmp>
#include <png.h>

namespace GrlImgUt {

namespace {

struct TPngWrite {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
};

void WriteToOutput(png_structp png, png_bytep data, png_size_t length)
{
    if (!static_cast<TPictureOutput*>(png_get_io_ptr(png))->Write(data, length))
        png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

// The library's complaints (a profile it will not take, for one) stay out of the console.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

png_uint_32 PixelsPerMetre(int dpi)
{
    return static_cast<png_uint_32>(
        static_cast<std::int32_t>(static_cast<float>(dpi) * 10000.0f / 254.0f + 0.5f));
}

// The writing, free of objects with destructors: a library error jumps straight back here.
bool Encode(const TPngWrite& w, TPictureOutput& out, const TDibImage& image, const TCrop& crop,
            const TDibImage* metadata, bool writeExif, bool transparent, std::uint32_t transparentColour)
{
    if (setjmp(png_jmpbuf(w.Png)))
        return false;
    png_set_write_fn(w.Png, &out, WriteToOutput, FlushNothing);
    png_set_IHDR(w.Png, w.Info, static_cast<png_uint_32>(crop.Width), static_cast<png_uint_32>(crop.Height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (transparent) {
        png_color_16 colour{};
        colour.red = static_cast<png_uint_16>(transparentColour & 0xFF);
        colour.green = static_cast<png_uint_16>((transparentColour >> 8) & 0xFF);
        colour.blue = static_cast<png_uint_16>((transparentColour >> 16) & 0xFF);
        png_set_tRNS(w.Png, w.Info, nullptr, 1, &colour);
    }
    png_set_pHYs(w.Png, w.Info, PixelsPerMetre(image.DpiX), PixelsPerMetre(image.DpiY), PNG_RESOLUTION_METER);
    if (metadata) {
        // A profile the library finds unsound is left out (its benign errors are warnings).
        if (metadata->IccProfile)
            png_set_iCCP(w.Png, w.Info, "ICC", PNG_COMPRESSION_TYPE_BASE, metadata->IccProfile.get(),
                         metadata->IccProfileSize);
        if (writeExif && metadata->Exif && metadata->ExifSize > 1)
            png_set_eXIf_1(w.Png, w.Info, metadata->ExifSize, metadata->Exif.get());
    }
    png_write_info(w.Png, w.Info);
    // The rows go out straight from the surface, its blue and red swapped by the library.
    png_set_bgr(w.Png);
    for (int y = 0; y < crop.Height; ++y)
        png_write_row(w.Png, CropRow(image, crop, y));
    png_write_end(w.Png, nullptr);
    return true;
}

}

bool TImgSettings::WritePng(const std::string& path, const TDibImage& image, const TDibImage* metadata,
                            bool transparent, std::uint32_t transparentColour)
{
    const std::optional<TCrop> crop = CropOf(*this, image);
    if (!crop)
        return false;
    TPictureOutput out(path);
    if (!out.Open())
        return false;
    TPngWrite w;
    w.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!w.Png)
        return false;
    png_set_benign_errors(w.Png, 1);
    w.Info = png_create_info_struct(w.Png);
    const bool written = w.Info
        && Encode(w, out, image, *crop, metadata, ImgOpts.WriteExif() != 0, transparent, transparentColour);
    png_destroy_write_struct(&w.Png, w.Info ? &w.Info : nullptr);
    return written && out.Commit();
}

}
