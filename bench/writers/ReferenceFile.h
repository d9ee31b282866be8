#pragma once
// How every reference writer puts its file in place, as our writers do: a temporary file beside
// the target, flushed to disk, renamed over the target, and the folder's entry made durable.
#include "imgutil/DibImage.h"

#include <cstdio>
#include <string>

namespace ReferenceEncoders {

// The temporary file a reference writes before it is put in place.
std::string Temporary(const std::string& path);

// Flushes the temporary file to disk, puts it in place and makes the folder's entry durable.
bool Finish(const std::string& temporary, const std::string& path);

// The temporary file of `path`, with a buffer as large as the one our writers gather in.
std::FILE* Open(const std::string& path);

// Flushes, closes and puts in place the file that Open gave; false when anything failed or `ok` is.
bool Close(std::FILE* file, const std::string& temporary, const std::string& path, bool ok);

// Row y of the picture, counted from the top.
inline const std::uint8_t* TopRow(const GrlImgUt::TDibImage& image, int y)
{
    return image.Row(image.Height - 1 - y);
}

}
