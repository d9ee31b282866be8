// The BMP writer: the crop as an uncompressed 24-bit bottom-up BMP.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/WriterKit.h"

#include <cstring>
#include <vector>

namespace GrlImgUt {

namespace {

std::uint32_t PixelsPerMetre(int dpi)
{
    return static_cast<std::uint32_t>(
        static_cast<std::int32_t>(static_cast<float>(dpi) * 10000.0f / 254.0f + 0.5f));
}

}

bool TImgSettings::WriteBmp(const std::string& path, const TDibImage& image)
{
    const std::optional<TCrop> crop = CropOf(*this, image);
    if (!crop)
        return false;
    const std::size_t pixelBytes = static_cast<std::size_t>(crop->Width) * 3;
    const std::size_t rowSize = (pixelBytes + 3) / 4 * 4;
    const std::uint64_t imageSize = std::uint64_t{rowSize} * static_cast<std::uint64_t>(crop->Height);
    TPictureOutput out(path);
    if (!out.Open())
        return false;
    out.Write("BM", 2);
    out.Put32(static_cast<std::uint32_t>(imageSize + 54), false);
    out.Put32(0, false);   // two reserved words
    out.Put32(54, false);
    out.Put32(40, false);
    out.Put32(static_cast<std::uint32_t>(crop->Width), false);
    out.Put32(static_cast<std::uint32_t>(crop->Height), false);
    out.Put16(1, false);
    out.Put16(24, false);
    out.Put32(0, false);   // BI_RGB
    out.Put32(static_cast<std::uint32_t>(imageSize), false);
    out.Put32(PixelsPerMetre(image.DpiX), false);
    out.Put32(PixelsPerMetre(image.DpiY), false);
    out.Put32(0, false);
    out.Put32(0, false);
    // Here the crop's Y counts memory rows, which start at the bottom of the picture: the file's
    // rows are the surface's own, from the bottom up.
    if (crop->X == 0 && crop->Width == image.Width) {
        // Whole rows: the surface's memory is the file's pixel data as it stands.
        out.Write(image.Row(crop->Y), rowSize * static_cast<std::size_t>(crop->Height));
    } else {
        // A row is copied without the surface's bytes beyond the crop, which may lie past the row's
        // end; the file's fill bytes are zero.
        std::vector<std::uint8_t> row(rowSize, 0);
        for (int r = 0; r < crop->Height; ++r) {
            std::memcpy(row.data(), image.Row(crop->Y + r) + static_cast<std::size_t>(crop->X) * 3,
                        pixelBytes);
            out.Write(row.data(), rowSize);
        }
    }
    return out.Commit();
}

}
