// The PNM writer: a raw colour PNM, as the PNM reader reads it.
#include "imgutil/formats/Pnm.h"

#include <string>
#include <vector>

namespace GrlImgUt {

bool WritePnm(TPictureOutput& out, const TDibImage& image, const TCrop& crop)
{
    const std::string header =
        "P6\n" + std::to_string(crop.Width) + " " + std::to_string(crop.Height) + "\n255\n";
    out.Write(header.data(), header.size());
    std::vector<std::uint8_t> row(static_cast<std::size_t>(crop.Width) * 3);
    for (int y = 0; y < crop.Height; ++y) {
        SwapRedBlue(CropRow(image, crop, y), row.data(), crop.Width);
        if (!out.Write(row.data(), row.size()))
            return false;
    }
    return out.Good();
}

}
