#pragma once
// Files of a few bytes that claim huge pictures, as hostile files do: a reader that takes them at
// their word spends seconds and hundreds of megabytes on each.
#include <cstdint>
#include <string>

namespace PictureBombs {

struct TBomb {
    std::string Path;
    std::int64_t SurfaceBytes = 0;   // what the picture it claims takes as a surface
    // Its reader may be done within seconds (it holds every row, at its format's best
    // compression), and then it is a picture like any other.
    bool Quick = false;
};

// A 1-bit grey PNG of 18000 x 18000, every row blank: about 40 KB, its format's best compression.
TBomb Png(const std::string& folder);
// An RGB PSD of 12000 x 12000, every row one PackBits run of zeros: 6.8 MB, the best compression.
TBomb Psd(const std::string& folder);
// A baseline JPEG of a few hundred bytes whose frame header claims 18900 x 18900.
TBomb Jpeg(const std::string& folder);

}
