#pragma once
// Reads and writes surface pixels at top-down picture coordinates, straight from the memory bytes.
#include "imgutil/DibImage.h"

#include <cstdint>
#include <cstdlib>

namespace PixelProbe {

inline const std::uint8_t* At(const GrlImgUt::TDibImage& image, int x, int y)
{
    return image.Row(image.Height - 1 - y) + static_cast<std::size_t>(x) * 3;
}

inline COLORREF Get(const GrlImgUt::TDibImage& image, int x, int y)
{
    const std::uint8_t* p = At(image, x, y);
    return RGB(p[2], p[1], p[0]);
}

inline void Set(GrlImgUt::TDibImage& image, int x, int y, COLORREF c)
{
    std::uint8_t* p = image.Row(image.Height - 1 - y) + static_cast<std::size_t>(x) * 3;
    p[0] = static_cast<std::uint8_t>(GetBValue(c));
    p[1] = static_cast<std::uint8_t>(GetGValue(c));
    p[2] = static_cast<std::uint8_t>(GetRValue(c));
}

// Every pixel gets a colour of its own, so that a copy shows where each pixel came from.
inline COLORREF Coded(int x, int y) { return RGB(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)); }

inline void FillCoded(GrlImgUt::TDibImage& image)
{
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            Set(image, x, y, Coded(x, y));
}

inline bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance
        && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance
        && std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

}
