#pragma once
// Owning handles for OpenJPEG's codecs, streams and images: for the module, and for the tests and
// benchmarks that talk to the library directly.
#include <openjpeg.h>

namespace GrlImgUt::OpenJpegHandles {

struct TCodecFree {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct TStreamFree {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct TImageFree {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// The library's messages go nowhere.
inline void Quiet(const char*, void*) {}

}
