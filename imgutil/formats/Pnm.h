#pragma once
// The PNM reader (P1 to P6: bitmap, grey and colour, plain or raw), chosen by content for the
// files that the JPEG 2000 reader's type codes name.
#include "imgutil/DibImage.h"
#include "imgutil/formats/ByteSource.h"
#include "imgutil/formats/ReadStop.h"
#include "imgutil/formats/WriterKit.h"

namespace GrlImgUt {

// Reads a PNM picture from the start of `source` into `image`, down-scaled by the rule, with
// samples brought to 8 bits by the picture's maximum value. False for any other content, a header
// out of range, data that end early or a stop asked for (looked at before each row); the image is
// then as it was given (a 1 x 1 surface).
bool ReadPnm(TByteSource& source, TDibImage& image, int maxWidth, int maxHeight, const TReadStop& stop);

// Writes the crop of `image` as a raw colour PNM ("P6", samples of 8 bits). False when a write
// failed; the output is not committed.
bool WritePnm(TPictureOutput& out, const TDibImage& image, const TCrop& crop);

}
