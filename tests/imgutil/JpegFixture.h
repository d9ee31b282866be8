#pragma once
// Writes small JPEG files for the tests with the library's own compressor.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <cstdio>
#include <jpeglib.h>

namespace JpegFixture {

struct TPicture {
    int Width = 16;
    int Height = 16;
    J_COLOR_SPACE Space = JCS_RGB;   // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
    // Fills the components of pixel (x, y) (3, 1 or 4 bytes); by default mid grey.
    std::function<void(int x, int y, std::uint8_t* components)> Pixel;
    bool Jfif = true;
    int DensityUnit = 0;
    int XDensity = 1;
    int YDensity = 1;
    int Quality = 95;
    // Markers written after the headers, in this order: (marker code, data).
    std::vector<std::pair<int, std::vector<std::uint8_t>>> Markers;
};

bool Write(const std::string& path, const TPicture& picture);

// An APP2 chunk of an embedded colour profile: "ICC_PROFILE\0", sequence, count, payload.
std::pair<int, std::vector<std::uint8_t>> IccChunk(int sequence, int count, std::size_t payload,
                                                   std::uint8_t fill);
// A marker whose data begins with `head`, followed by `body`.
std::pair<int, std::vector<std::uint8_t>> Marker(int code, const std::string& head,
                                                 const std::vector<std::uint8_t>& body);

}
