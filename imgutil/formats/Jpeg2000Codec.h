#pragma once
// What the JPEG 2000 reader (Jp2.cpp) and the OpenJPEG module (imgutil/modules/OpenJpeg.cpp)
// share: a decoder that reads the headers first, so that the reader can check the picture's size
// against its limits, and decodes only then. No OpenJPEG type appears here.
#include <cstdint>
#include <cstdio>

namespace GrlImgUt {

// One decoded component: Width x Height samples, row after row, each of Precision bits.
struct TJ2kComponent {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    int Precision = 0;
    bool Signed = false;
    const std::int32_t* Samples = nullptr;   // null before Decode
};

class TJpeg2000Decoder {
public:
    virtual ~TJpeg2000Decoder() = default;
    // Reads the headers from the start of `file` (which must stay open until the decoder goes):
    // a JP2 file, or with `codestream` a bare code stream. False when they are not what was asked,
    // or when decoding would take more than `maxBytes` of memory or a tile grid out of proportion:
    // that much is checked before the library reads the headers itself.
    virtual bool ReadHeader(std::FILE* file, bool codestream, std::int64_t maxBytes) = 0;
    virtual int ComponentCount() const = 0;
    virtual TJ2kComponent Component(int index) const = 0;
    // Decodes every component (a palette becomes components of its own); false when the stream
    // cannot be decoded. A stream cut short decodes as far as it goes.
    virtual bool Decode() = 0;
};

// The module's entry point: a new decoder, owned by the caller, or null.
using TJpeg2000DecoderFactory = TJpeg2000Decoder* (*)();
inline constexpr char Jpeg2000ModuleFile[] = "libtovak-openjpeg.so";
inline constexpr char Jpeg2000FactorySymbol[] = "TovakMakeJpeg2000Decoder";

}
