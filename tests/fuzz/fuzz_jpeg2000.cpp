// The JPEG 2000 reader on any bytes, named ".jpc" so that the content decides between a code
// stream and a JP2 file: no crash or leak, and what it accepts keeps the loader's promises
// (PictureFuzz.h).
#include "PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzPictureFile(data, size, ".jpc");
    return 0;
}
