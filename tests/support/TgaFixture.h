/*
 * Builds TGA file bytes from plain header fields, a colour map and pixel bytes, so that a test can
 * set any field, even inconsistent ones, and cut the file short.
 */
#pragma once
// TGA files for the tests, the fuzz seeds and the benchmark, built byte by byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace TgaFixture {

struct TTga {
    int IdLength = 0, MapType = 0, ImageType = 2, FirstIndex = 0, MapLength = 0, MapEntryBits = 0;
    int Width = 2, Height = 2, Depth = 24, Descriptor = 0;
    std::vector<std::uint8_t> Map;      // B, G, R entries
    std::vector<std::uint8_t> Pixels;   // as stored
    std::size_t Cut = 0;                // bytes left off the end

    std::vector<std::uint8_t> Bytes() const
    {
        const auto lo = [](int v) { return static_cast<std::uint8_t>(v & 255); };
        const auto hi = [](int v) { return static_cast<std::uint8_t>((v >> 8) & 255); };
        // 16-bit fields are written low byte first. Other fields keep only their low byte, and the
        // four zeros are the X and Y origin.
        const std::uint8_t header[18] = {lo(IdLength),
                                         lo(MapType),
                                         lo(ImageType),
                                         lo(FirstIndex),
                                         hi(FirstIndex),
                                         lo(MapLength),
                                         hi(MapLength),
                                         lo(MapEntryBits),
                                         0,
                                         0,
                                         0,
                                         0,
                                         lo(Width),
                                         hi(Width),
                                         lo(Height),
                                         hi(Height),
                                         lo(Depth),
                                         lo(Descriptor)};
        // Built in one piece, at its whole size.
        std::vector<std::uint8_t> b(
            sizeof header + static_cast<std::size_t>(IdLength) + Map.size() + Pixels.size(), 'i');
        // Nothing is copied over the IdLength bytes after the header, so the image ID reads as
        // that many 'i' fill bytes.
        std::copy(std::begin(header), std::end(header), b.begin());
        std::copy(Map.begin(), Map.end(), b.begin() + static_cast<long>(sizeof header) + IdLength);
        // Pixels are copied to the end, which is exactly where the map ends, because b was sized
        // to hold the header, ID, map and pixels.
        std::copy(Pixels.begin(), Pixels.end(), b.end() - static_cast<long>(Pixels.size()));
        // For example, Cut = 1 on a 2 x 2 image with 24-bit pixels (12 pixel bytes) leaves 29
        // bytes instead of 30.
        b.resize(b.size() - Cut);
        return b;
    }
};

}
