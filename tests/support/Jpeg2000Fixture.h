#pragma once
// Writes small JPEG 2000 files and code streams for the tests, the fuzz seeds and the benchmark,
// with OpenJPEG's own encoder.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Jpeg2000Fixture {

struct TComponent {
    int Precision = 8;
    bool Signed = false;
    int Dx = 1;   // 2 makes a component of half the width
    int Dy = 1;
};

struct TPicture {
    int Width = 16;
    int Height = 16;
    std::vector<TComponent> Components = {{}, {}, {}};
    bool CodeStream = false;   // a bare code stream instead of a JP2 file
    bool Lossless = true;      // else compressed 20:1
    int Tile = 0;              // tiles of this side when non-zero, else one tile
    int Resolutions = 0;       // as many as the picture (or a tile) allows when 0
    // The sample of component c at (x, y), in that component's own grid; 0 by default.
    std::function<int(int c, int x, int y)> Sample;
    // Or a whole row y of component c at once, `width` samples: quicker for large pictures.
    std::function<void(int c, int y, std::int32_t* row, int width)> Row;
};

bool Write(const std::string& path, const TPicture& picture);

// A code stream of a grey picture cut into tiles of one sample, as hand-made files cut it: with
// `tileParts` tile-parts that hold nothing (the first tiles'), padded with a comment to `size`
// bytes when it is shorter.
std::vector<std::uint8_t> TileGrid(int width, int height, int tileParts, std::size_t size = 0);
// A code stream of 8-bit components, each sampled every (dx, dy) points of the grid, with `levels`
// wavelet levels and one layer, in tiles of `tile` from the origin; each tile's one tile-part
// holds its packets, all empty. A comment pads the main header by `padding` bytes.
std::vector<std::uint8_t> EmptyTiles(std::uint32_t width, std::uint32_t height, std::uint32_t tile,
                                     const std::vector<std::pair<int, int>>& sampling, int levels,
                                     std::size_t padding = 0);
// The code stream with a frame header that declares `count` components: those it has, repeated.
std::vector<std::uint8_t> DeclareComponents(const std::vector<std::uint8_t>& codestream, int count);
// The code stream in a JP2 file of a grey picture of that size.
std::vector<std::uint8_t> InJp2File(const std::vector<std::uint8_t>& codestream, int width, int height);

}
