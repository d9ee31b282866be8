#pragma once
// Writes small JPEG 2000 files and code streams for the tests, the fuzz seeds and the benchmark,
// with OpenJPEG's own encoder.
#include <cstdint>
#include <functional>
#include <string>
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
    // The sample of component c at (x, y), in that component's own grid; 0 by default.
    std::function<int(int c, int x, int y)> Sample;
};

bool Write(const std::string& path, const TPicture& picture);

}
