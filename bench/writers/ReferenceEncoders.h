#pragma once
// The references the writers are measured against: the same picture written to the same kind of
// file by the plainest in-process means, the library's own encoder with its own file output, or a
// loop of whole-buffer writes for the formats we encode ourselves. Each writes a temporary file
// beside the target, flushes it to disk and renames it over the target, as our writers do.
#include "imgutil/DibImage.h"

#include <string>

namespace ReferenceEncoders {

bool Bmp(const std::string& path, const GrlImgUt::TDibImage& image);
bool Tga(const std::string& path, const GrlImgUt::TDibImage& image);
bool Psd(const std::string& path, const GrlImgUt::TDibImage& image);
bool Ppm(const std::string& path, const GrlImgUt::TDibImage& image);
bool SunRaster(const std::string& path, const GrlImgUt::TDibImage& image);
// libpng's own file output.
bool Png(const std::string& path, const GrlImgUt::TDibImage& image);
// libjpeg's stdio destination.
bool Jpeg(const std::string& path, const GrlImgUt::TDibImage& image, int quality);
// libtiff's own file, in strips of eight rows; this and the next one come from the library
// references' module, loaded on the first call (ReferenceLibraries.h).
bool Tiff(const std::string& path, const GrlImgUt::TDibImage& image, int compression, int quality);
// OpenJPEG's default file stream: a JP2 file, lossless when rate is 0.
bool Jpeg2000(const std::string& path, const GrlImgUt::TDibImage& image, double rate);

}
