// The JPEG reader on any bytes: no crash or leak, and what it accepts keeps the loader's
// promises (PictureFuzz.h). Run with the readers' memory limits (scripts/run-fuzz.sh), so that a
// file that takes more than they allow is reported.
#include "PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzPictureFile(data, size, ".jpg", {64, 48});
    return 0;
}
