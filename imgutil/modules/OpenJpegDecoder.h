#pragma once
// The JPEG 2000 decoder on OpenJPEG, for the helper program and its fuzz target.
#include "imgutil/formats/Jpeg2000Codec.h"

#include <memory>

namespace GrlImgUt {

std::unique_ptr<TJpeg2000Decoder> MakeOpenJpegDecoder();

}
