#pragma once
// TGA files for the tests, the fuzz seeds and the benchmark, built byte by byte.
#include <cstddef>
#include <cstdint>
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
        std::vector<std::uint8_t> b = {lo(IdLength),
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
        b.resize(b.size() + static_cast<std::size_t>(IdLength), 'i');
        b.reserve(b.size() + Map.size() + Pixels.size());
        b.insert(b.end(), Map.begin(), Map.end());
        b.insert(b.end(), Pixels.begin(), Pixels.end());
        b.resize(b.size() - Cut);
        return b;
    }
};

}
