#pragma once
// What the fuzz targets of the picture readers share: the input goes into a file with the
// reader's extension, in a private folder, and is read through the loader with and without limits,
// with and without metadata, and for information only.
#include <cstddef>
#include <cstdint>
#include <stop_token>

// The limits of the shrunk read.
struct TFuzzShrink {
    int MaxWidth = 48;
    int MaxHeight = 48;
};

// Reads the bytes as a file named "input" + `extension`; aborts when a read breaks a promise: an
// image always comes back, its surface within the limit, at its source size without limits and no
// larger than that with them, from a source within the readers' pixel limit, with no metadata block
// when none is wanted, and never as read when the read was asked to stop. The reads stop when `stop`
// is asked to.
void FuzzPictureFile(const std::uint8_t* data, std::size_t size, const char* extension,
                     TFuzzShrink shrink = {}, std::stop_token stop = {});
