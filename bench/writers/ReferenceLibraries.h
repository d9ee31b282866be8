#pragma once
// The references of the libraries our codec modules wrap (libtiff, OpenJPEG) live in a module of
// their own, loaded on their first call, so that a fresh process pays for loading the library on
// both sides alike: our modules are loaded on the first picture that needs them too.
#include "imgutil/DibImage.h"

namespace ReferenceEncoders {

using TReferenceTiff = bool (*)(const char* path, const GrlImgUt::TDibImage& image, int compression,
                                int quality);
using TReferenceJpeg2000 = bool (*)(const char* path, const GrlImgUt::TDibImage& image, double rate);
inline constexpr char ReferenceLibrariesFile[] = "libbench-writers-reference.so";
inline constexpr char ReferenceTiffSymbol[] = "BenchReferenceTiff";
inline constexpr char ReferenceJpeg2000Symbol[] = "BenchReferenceJpeg2000";

}
