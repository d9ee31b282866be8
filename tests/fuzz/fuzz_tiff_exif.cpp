// What the TIFF writer takes from an EXIF block, on any bytes: the tags of the first directory and
// the Exif directory appended to a finished file. No read may leave the block, and what is
// appended must be a directory whose values lie inside the file.
#include "FuzzSupport.h"
#include "WorkLimit.h"

#include "imgutil/formats/ByteOrder.h"
#include "imgutil/formats/TiffExif.h"
#include "support/MemorySink.h"

#include <cstdint>
#include <vector>

namespace {

using GrlImgUt::Get16;
using GrlImgUt::Get32;

// A finished little-endian file whose only directory holds an Exif pointer, of odd length.
std::vector<std::uint8_t> File()
{
    std::vector<std::uint8_t> f = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x69, 0x87, 13,  0,
                                   1,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,    0,    0x77};
    return f;
}

void Append(const std::uint8_t* data, std::size_t size, std::uint32_t directory)
{
    std::vector<std::uint8_t> file = File();
    const std::size_t before = file.size();
    TMemorySink sink(file);
    FuzzCheck(GrlImgUt::AppendExifDirectory(sink, data, size, directory));
    const std::uint32_t at = Get32(&file[18], false);
    FuzzCheck(at == before + 1);
    const std::uint32_t count = Get16(&file[at], false);
    FuzzCheck(at + 2 + 12 * count + 4 <= file.size());
    // Only values the block holds are copied, at most once over.
    FuzzCheck(file.size() <= at + 6 + 12 * std::size_t{count} + size);
    static constexpr std::uint32_t sizes[14] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = &file[at + 2 + 12 * i];
        const std::uint16_t type = Get16(e + 2, false);
        FuzzCheck(type < 14);
        const std::uint64_t bytes = std::uint64_t{sizes[type]} * Get32(e + 4, false);
        if (bytes > 4)
            FuzzCheck(Get32(e + 8, false) + bytes <= file.size());
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TFuzzWorkLimit limit(data, size);
    const GrlImgUt::TExifTiffTags tags = GrlImgUt::ExifTiffTags(data, size);
    for (const auto& text : tags.Texts)
        FuzzCheck(text.second.size() <= 0xFFFF && text.second.size() <= size);
    if (tags.ExifDirectory)
        Append(data, size, tags.ExifDirectory);
    // Any directory offset the block's first bytes name.
    if (size >= 8)
        Append(data, size, Get32(data + size - 4, false));
    return 0;
}
