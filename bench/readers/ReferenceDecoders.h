#pragma once
// The references the readers are measured against: the same file decoded into a surface of the
// same size by the plainest in-process means, a loop over the bytes or the library's own calls.
#include "imgutil/DibImage.h"

#include <string>

namespace ReferenceDecoders {

// A raw colour PNM (P6, maximum 255).
bool RawPnm(const std::string& path, GrlImgUt::TDibImage& image);
// A plain colour PNM (P3, maximum 255).
bool PlainPnm(const std::string& path, GrlImgUt::TDibImage& image);
// A 24-bit Sun raster file of the standard type.
bool SunRaster(const std::string& path, GrlImgUt::TDibImage& image);
// A bottom-up 24-bit TGA file, raw or run-length encoded.
bool Tga(const std::string& path, GrlImgUt::TDibImage& image);
// A JP2 file of three 8-bit components, through OpenJPEG.
bool Jpeg2000(const std::string& path, GrlImgUt::TDibImage& image);
// The frame at `seconds` of the first video stream, through FFmpeg.
bool VideoFrame(const std::string& path, double seconds, GrlImgUt::TDibImage& image);

}
