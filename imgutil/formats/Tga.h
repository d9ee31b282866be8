#pragma once
// The TGA reader: colour-mapped and true-colour pictures, raw or run-length encoded, stored
// bottom-up or top-down. Grey pictures are refused.
#include "imgutil/DibImage.h"
#include "imgutil/formats/ByteSource.h"
#include "imgutil/formats/ReadStop.h"

namespace GrlImgUt {

// How a read ended: the picture was read, it was grey, or the error code that stopped it.
enum class TTgaOutcome : int {
    Read = 0,
    Grey = 1,
    InputEnded = 44,       // the header, the ID field, the colour map or the pixels end early
    BadColourMap = 1035,   // a map of more than 256 entries, not starting at 0, or not of 24 bits
    BadFile = 1036,        // any other header fault, or a pixel beyond the colour map
    Stopped = 2,           // the caller asked the read to stop
};

// Reads a TGA picture from the start of `source` into `image`, down-scaled by the rule. Once the
// surface is made, an error leaves it there: a top-down picture with the rows read before the
// error, a bottom-up one (which is read whole before any row is shown) black. The stop is looked
// at before each row.
TTgaOutcome ReadTgaPicture(TByteSource& source, TDibImage& image, int maxWidth, int maxHeight,
                           const TReadStop& stop);

}
