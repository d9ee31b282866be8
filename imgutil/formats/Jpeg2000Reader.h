#pragma once
// The JPEG 2000 reader proper: the file is decoded by the helper program `helper` (Jpeg2000Wire.h)
// into `image`, at most `maxWidth` x `maxHeight` by the down-scaling rule (0 for no limit). False
// when the file cannot be read, the helper fails, goes past its limits, says anything unexpected,
// or the read is stopped; the helper is gone when this returns.
#include "imgutil/DibImage.h"
#include "imgutil/formats/ReadStop.h"

#include <cstdio>
#include <string>

namespace GrlImgUt {

bool ReadJpeg2000(const std::string& helper, std::FILE* file, bool codestream, TDibImage& image, int maxWidth,
                  int maxHeight, const TReadStop& stop);

}
