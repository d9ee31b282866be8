#pragma once
// What the picture readers' fuzz targets share: the bytes go into a file with the reader's
// extension in a private folder, and the loader reads it in each of its modes.
#include <cstddef>
#include <cstdint>

// Reads the bytes as a file ending in `extension` (".bmp", ...) at full size, shrunk without
// metadata, and for information only, with every kind of metadata asked for; aborts when a result
// breaks what a reader promises.
int FuzzPictureReader(const char* extension, const std::uint8_t* data, std::size_t size);
