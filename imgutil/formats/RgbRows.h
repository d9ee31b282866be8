#pragma once
// Where a codec module's writer takes the rows of the picture it writes from (TiffCodec.h,
// Jpeg2000Codec.h). No library type appears here.
#include <cstdint>

namespace GrlImgUt {

class TRgbRows {
public:
    virtual ~TRgbRows() = default;
    // Puts row y (counted from the top) into `rgb`: the picture's width in pixels of red, green
    // and blue bytes.
    virtual void Row(std::uint32_t y, std::uint8_t* rgb) = 0;
};

}
