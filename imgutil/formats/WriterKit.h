#pragma once
// What the picture writers share. A write goes: check the settings' crop rectangle against the
// image, hand the file's bytes to the program's one safe writer in large pieces as they are made,
// and commit only when every byte went out: a failed or interrupted save leaves any old file whole.
#include "imgutil/DibImage.h"
#include "imgutil/formats/FileSink.h"
#include "imgutil/formats/RgbRows.h"
#include "platform/SafeFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace GrlImgUt {

class TImgSettings;

// The rectangle a writer saves; Y counts picture rows from the top.
struct TCrop {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// The settings' crop rectangle, when the image has pixels and the rectangle holds at least one pixel
// and lies inside the picture; nothing otherwise (the writers are public, and the rectangle is only
// checked where WriteImageFile sets it).
std::optional<TCrop> CropOf(const TImgSettings& settings, const TDibImage& image);

// Row y of the crop (counted from the top of the crop): Width pixels of blue, green, red.
inline const std::uint8_t* CropRow(const TDibImage& image, const TCrop& crop, int y)
{
    return image.Row(image.Height - 1 - (crop.Y + y)) + static_cast<std::size_t>(crop.X) * 3;
}

// Swaps blue and red: the surface's pixels into the red, green, blue order most formats store.
void SwapRedBlue(const std::uint8_t* from, std::uint8_t* to, int pixels);

// The crop's rows in red, green, blue order, as the codec modules take them.
class TCropRows final : public TRgbRows {
public:
    TCropRows(const TDibImage& image, const TCrop& crop)
        : Image(image)
        , Crop(crop)
    {
    }
    void Row(std::uint32_t y, std::uint8_t* rgb) override
    {
        SwapRedBlue(CropRow(Image, Crop, static_cast<int>(y)), rgb, Crop.Width);
    }

private:
    const TDibImage& Image;
    TCrop Crop;
};

// A picture file being written through the safe writer: in order, or at offsets by a library.
class TPictureOutput final : public TFileSink {
public:
    explicit TPictureOutput(const std::string& path);
    // False when the target is refused (not a regular file or a link to one) or the folder does
    // not take the file.
    bool Open();
    // Appends to the file; false, from the first failure on, when anything could not be written.
    bool Write(const void* data, std::size_t size);
    bool Put8(std::uint8_t value) { return Write(&value, 1); }
    bool Put16(std::uint16_t value, bool bigEndian);
    bool Put32(std::uint32_t value, bool bigEndian);
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) override;
    std::size_t ReadAt(std::uint64_t offset, void* data, std::size_t size) override;
    std::uint64_t Size() const override { return Written + Buffer.size(); }
    // Writes what is left, flushes the file to disk and puts it in place of the old one; false, with
    // the old file left as it was, when any write, the flush or the rename failed.
    bool Commit();
    bool Good() const { return Ok; }

private:
    bool Flush();

    TSafeFile File;
    std::vector<std::uint8_t> Buffer;   // what goes at the end of the file next
    std::uint64_t Written = 0;          // the file's length without the buffer
    bool Ok = false;
};

}
