// The PSD writer: the crop as an 8-bit RGB document without layers, raw planes, with the
// resolution, the ICC profile and, when the options say so, the EXIF block as image resources.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/WriterKit.h"

#include <vector>

namespace GrlImgUt {

namespace {

constexpr std::uint32_t Even(std::uint32_t size) { return size + (size & 1); }

// One image resource: "8BIM", its id, an empty name, the size field (the data's length made even)
// and the data with its fill byte.
void PutResource(TPictureOutput& out, std::uint16_t id, const std::uint8_t* data, std::uint32_t size)
{
    out.Write("8BIM", 4);
    out.Put16(id, true);
    out.Put16(0, true);
    out.Put32(Even(size), true);
    out.Write(data, size);
    if (size & 1)
        out.Put8(0);
}

}

bool TImgSettings::WritePsd(const std::string& path, const TDibImage& image, const TDibImage* metadata)
{
    const std::optional<TCrop> crop = CropOf(*this, image);
    if (!crop)
        return false;
    const bool icc = metadata && metadata->IccProfile;
    const bool exif = metadata && metadata->Exif && ImgOpts.WriteExif();
    // The resources' length is held in 32 bits.
    const std::uint64_t resources = 28 + (icc ? 12 + std::uint64_t{Even(metadata->IccProfileSize)} : 0)
        + (exif ? 12 + std::uint64_t{Even(metadata->ExifSize)} : 0);
    if (resources > 0xFFFFFFFFu)
        return false;
    TPictureOutput out(path);
    if (!out.Open())
        return false;
    out.Write("8BPS", 4);
    out.Put16(1, true);
    out.Write("\0\0\0\0\0\0", 6);
    out.Put16(3, true);
    out.Put32(static_cast<std::uint32_t>(crop->Height), true);
    out.Put32(static_cast<std::uint32_t>(crop->Width), true);
    out.Put16(8, true);
    out.Put16(3, true);   // RGB
    out.Put32(0, true);   // no colour mode data
    out.Put32(static_cast<std::uint32_t>(resources), true);
    // The resolution in 16.16 fixed point, pixels per inch, both ways.
    std::uint8_t resolution[16];
    const auto put = [&](int at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            resolution[at + i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
    };
    put(0, static_cast<std::uint32_t>(image.DpiX) << 16, 4);
    put(4, 1, 2);
    put(6, 1, 2);
    put(8, static_cast<std::uint32_t>(image.DpiY) << 16, 4);
    put(12, 1, 2);
    put(14, 1, 2);
    PutResource(out, 1005, resolution, sizeof resolution);
    if (icc)
        PutResource(out, 1039, metadata->IccProfile.get(), metadata->IccProfileSize);
    if (exif)
        PutResource(out, 1058, metadata->Exif.get(), metadata->ExifSize);
    out.Put32(0, true);   // no layers or masks
    out.Put16(0, true);   // raw planes
    // The red plane, then the green, then the blue, each from the top row down.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(crop->Width));
    for (int channel = 2; channel >= 0; --channel)
        for (int y = 0; y < crop->Height; ++y) {
            const std::uint8_t* pixel = CropRow(image, *crop, y) + channel;
            for (int x = 0; x < crop->Width; ++x, pixel += 3)
                row[static_cast<std::size_t>(x)] = *pixel;
            if (!out.Write(row.data(), row.size()))
                return false;
        }
    return out.Commit();
}

}
