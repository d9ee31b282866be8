// The Sun raster writer: a standard 24-bit picture, as the Sun raster reader reads it.
#include "imgutil/formats/SunRaster.h"

#include <algorithm>
#include <vector>

namespace GrlImgUt {

bool WriteSunRaster(TPictureOutput& out, const TDibImage& image, const TCrop& crop)
{
    // Rows are padded to an even number of bytes.
    const std::size_t pixelBytes = static_cast<std::size_t>(crop.Width) * 3;
    const std::uint64_t rowBytes = (pixelBytes + 1) / 2 * 2;
    const std::uint64_t length = rowBytes * static_cast<std::uint64_t>(crop.Height);
    const std::uint32_t header[8] = {SunRasterMagic,
                                     static_cast<std::uint32_t>(crop.Width),
                                     static_cast<std::uint32_t>(crop.Height),
                                     24,
                                     static_cast<std::uint32_t>(length),
                                     1,   // standard type: blue, green, red
                                     0,   // no colour map
                                     0};
    for (const std::uint32_t value : header)
        out.Put32(value, true);
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int y = 0; y < crop.Height; ++y) {
        const std::uint8_t* pixels = CropRow(image, crop, y);
        std::copy(pixels, pixels + pixelBytes, row.begin());
        if (!out.Write(row.data(), row.size()))
            return false;
    }
    return out.Good();
}

}
