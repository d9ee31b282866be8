#pragma once
// The JPEG 2000 helper's side of a read (imgutil/formats/Jpeg2000Wire.h): the decoder answers the
// reader's requests over a channel. The helper program serves over its socket; the fuzz target
// serves in its own process, as the reader would ask.
#include "imgutil/formats/Jpeg2000Codec.h"

#include <cstddef>
#include <cstdio>

namespace GrlImgUt {

class TJ2kChannel {
public:
    virtual ~TJ2kChannel() = default;
    virtual bool Read(void* data, std::size_t size) = 0;
    virtual bool Write(const void* data, std::size_t size) = 0;
    // Sends what Write kept back; called before each wait for the reader and at the end.
    virtual bool Flush() { return true; }
};

// Serves one read of `file` (a bare code stream with `codestream`, else a JP2 file): true when
// the conversation went as the reader leads it, whether the picture could be decoded or not.
bool ServeJpeg2000(TJpeg2000Decoder& decoder, std::FILE* file, bool codestream, TJ2kChannel& channel);

}
