#pragma once
// Where a codec module's writer puts its file (TiffCodec.h, Jpeg2000Codec.h): straight into the
// file being saved, which the library may seek in, write over and read back, as libraries do to
// finish their headers once the data are written. No library type appears here.
#include <cstddef>
#include <cstdint>

namespace GrlImgUt {

class TFileSink {
public:
    virtual ~TFileSink() = default;
    // Writes all `size` bytes at `offset`; a gap past the end holds zeros. False when they could
    // not all be written, and from then on.
    virtual bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
    // Reads up to `size` bytes at `offset` and answers how many; fewer at the end of the file.
    virtual std::size_t ReadAt(std::uint64_t offset, void* data, std::size_t size) = 0;
    // The file's length so far.
    virtual std::uint64_t Size() const = 0;
};

}
