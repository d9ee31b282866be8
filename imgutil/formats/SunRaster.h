#pragma once
// The Sun raster reader, chosen by content for the files that the JPEG 2000 reader's type codes
// name: uncompressed pictures of 1, 8, 24 or 32 bits (the old, standard and RGB types), with
// their colour map.
#include "imgutil/DibImage.h"
#include "imgutil/formats/ByteSource.h"
#include "imgutil/formats/ReadStop.h"
#include "imgutil/formats/WriterKit.h"

#include <cstdint>

namespace GrlImgUt {

inline constexpr std::uint32_t SunRasterMagic = 0x59A66A95;

// Reads a Sun raster picture from the start of `source` into `image`, down-scaled by the rule.
// False for any other content, a header out of range, data that end early or a stop asked for
// (looked at before each row); the image is then as it was given (a 1 x 1 surface).
bool ReadSunRaster(TByteSource& source, TDibImage& image, int maxWidth, int maxHeight, const TReadStop& stop);

// Writes the crop of `image` as a standard 24-bit Sun raster picture without colour map (pixels
// blue, green, red). False when a write failed; the output is not committed.
bool WriteSunRaster(TPictureOutput& out, const TDibImage& image, const TCrop& crop);

}
