// The TIFF and DNG reader on any bytes: no crash or leak, and what it accepts keeps the reader's promises.
#include "ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzPictureReader(".tif", data, size);
}
