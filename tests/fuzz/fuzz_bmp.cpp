// The BMP reader on any bytes: no crash or leak, and what it accepts keeps the loader's
// promises (PictureFuzz.h).
#include "PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzPictureFile(data, size, ".bmp");
    return 0;
}
