// The TGA writer: the crop as an uncompressed true-colour TGA, top row first.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/WriterKit.h"

namespace GrlImgUt {

bool TImgSettings::WriteTga(const std::string& path, const TDibImage& image)
{
    const std::optional<TCrop> crop = CropOf(*this, image);
    // The header holds each side in 16 bits.
    if (!crop || crop->Width > 0xFFFF || crop->Height > 0xFFFF)
        return false;
    std::uint8_t header[18] = {};
    header[2] = 2;   // uncompressed true colour
    header[12] = static_cast<std::uint8_t>(crop->Width);
    header[13] = static_cast<std::uint8_t>(crop->Width >> 8);
    header[14] = static_cast<std::uint8_t>(crop->Height);
    header[15] = static_cast<std::uint8_t>(crop->Height >> 8);
    header[16] = 24;
    header[17] = 0x20;   // the first row is the top of the picture
    TPictureOutput out(path);
    if (!out.Open())
        return false;
    out.Write(header, sizeof header);
    // The surface's own blue, green, red order.
    const std::size_t rowBytes = static_cast<std::size_t>(crop->Width) * 3;
    for (int y = 0; y < crop->Height; ++y)
        out.Write(CropRow(image, *crop, y), rowBytes);
    return out.Commit();
}

}
