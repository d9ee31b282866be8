#pragma once
// Sun raster files for the tests, the fuzz seeds and the benchmark, built byte by byte.
#include <cstdint>
#include <vector>

namespace SunRasterFixture {

struct TRaster {
    std::uint32_t Width = 2, Height = 2, Depth = 24, Type = 1, MapType = 0;
    std::vector<std::uint8_t> Map;                 // all reds, then greens, then blues
    std::vector<std::vector<std::uint8_t>> Rows;   // unpadded, top first

    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> b;
        const auto put = [&](std::uint32_t v) {
            b.insert(b.end(),
                     {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                      static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
        };
        std::uint32_t length = 0;
        for (const auto& row : Rows)
            length += static_cast<std::uint32_t>((row.size() + 1) / 2 * 2);
        for (const std::uint32_t v : {0x59A66A95u, Width, Height, Depth, length, Type, MapType,
                                      static_cast<std::uint32_t>(Map.size())})
            put(v);
        b.insert(b.end(), Map.begin(), Map.end());
        for (const auto& row : Rows) {
            b.insert(b.end(), row.begin(), row.end());
            if (row.size() % 2)
                b.push_back(0xEE);   // rows are padded to an even length
        }
        return b;
    }
};

}
