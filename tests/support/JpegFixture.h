#pragma once
// Writes small JPEG files for the tests with the library's own compressor.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace JpegFixture {

enum class TSpace { Rgb, Grey, Cmyk };

// Marker codes.
constexpr int Com = 0xFE;
constexpr int App1 = 0xE1;
constexpr int App2 = 0xE2;
constexpr int App13 = 0xED;

struct TPicture {
    int Width = 16;
    int Height = 16;
    TSpace Space = TSpace::Rgb;
    // Fills the components of pixel (x, y) (3, 1 or 4 bytes); by default mid grey.
    std::function<void(int x, int y, std::uint8_t* components)> Pixel;
    bool Jfif = true;
    int DensityUnit = 0;
    int XDensity = 1;
    int YDensity = 1;
    int Quality = 95;
    bool Progressive = false;
    // Markers written after the headers, in this order: (marker code, data).
    std::vector<std::pair<int, std::vector<std::uint8_t>>> Markers;
};

bool Write(const std::string& path, const TPicture& picture);

// An APP2 chunk of an embedded colour profile: "ICC_PROFILE\0", sequence, count, payload.
std::pair<int, std::vector<std::uint8_t>> IccChunk(int sequence, int count, std::size_t payload,
                                                   std::uint8_t fill);
// `count` markers of that code without data, of 4 bytes each, as a file may repeat them.
std::vector<std::pair<int, std::vector<std::uint8_t>>> EmptyMarkers(int code, std::size_t count);
// A marker whose data begins with `head`, followed by `body`.
std::pair<int, std::vector<std::uint8_t>> Marker(int code, const std::string& head,
                                                 const std::vector<std::uint8_t>& body);

}
