#pragma once
// What the TIFF writer takes over from an EXIF block (a TIFF structure of its own, from outside:
// every offset and count in it is checked against its size before it is used): the descriptive
// tags of its first directory, and its Exif directory, appended to the finished file.
#include "imgutil/formats/FileSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace GrlImgUt {

struct TExifTiffTags {
    // ImageDescription, Make, Model, Software, DateTime, Artist and Copyright, in the block's
    // order, each cut at its first zero byte.
    std::vector<std::pair<std::uint16_t, std::string>> Texts;
    std::uint16_t Orientation = 0;     // 0: none given
    std::uint32_t ExifDirectory = 0;   // where the Exif directory starts in the block; 0: none
};

// The tags of the block's first directory; none when the block is not a sound TIFF structure.
TExifTiffTags ExifTiffTags(const std::uint8_t* block, std::size_t size);

// Appends a copy of the block's Exif directory at `directory` (with its values, all in little-endian
// order, the interoperability pointer left out) to a finished little-endian TIFF file, on an even
// offset, and points the Exif pointer of the file's first directory at it. A directory that does not
// fit its block becomes an empty one. False, with the file as it was, when the file has no such
// pointer or the copy would take the file past the 4 GB its offsets reach; false also when the
// file could not be written.
bool AppendExifDirectory(TFileSink& file, const std::uint8_t* block, std::size_t size,
                         std::uint32_t directory);

}
