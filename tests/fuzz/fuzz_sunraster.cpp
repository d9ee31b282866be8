// The Sun raster reader on any bytes, named ".ras": no crash or leak, and what it accepts keeps the
// loader's promises (PictureFuzz.h).
#include "PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzPictureFile(data, size, ".ras");
    return 0;
}
