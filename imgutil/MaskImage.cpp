/*
 * Fills an 8-bit plane from an image's channel or grey level and builds from it a cached byte
 * mask, which Draw uses to copy source pixels onto a destination. FromDib, Resize and CopyFrom
 * write the plane; MakeMask turns it into MaskBitmap with Threshold and Contrast, and Draw calls
 * it only when no mask is cached. Allocate drops the cached mask, but writing into a plane of
 * unchanged size keeps it. Plane rows and image pixel rows share one bottom-up order, so row r is
 * copied to row r.
 */
#include "imgutil/MaskImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace GrlImgUt {

namespace {

// Truncates toward zero before clamping: 255.9 gives 255, and -3.2 gives -3 and then 0.
std::uint8_t Clamp(float v) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v), 0, 255)); }

// A channel value under the contrast, in single precision one step at a time.
std::uint8_t WithContrast(std::uint8_t v, float factor)
{
    // Scales to 0..1 by multiplying by about 1/255; with factor 1.5, 200 becomes 0.784, then
    // 0.284, 0.427, 0.927 and finally 236.
    float t = static_cast<float>(v) * 0.003921569f;
    t = t - 0.5f;
    t = t * factor;
    t = t + 0.5f;
    return Clamp(t * 255.0f);
}

std::size_t PlaneBytes(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}

TMaskImage::TMaskImage()
    : Plane(NewBlock(1))
{
}

void TMaskImage::Release() { ReleaseMask(true); }

void TMaskImage::ReleaseMask(bool alsoPlane)
{
    MaskBitmap.reset();
    MaskWidth = MaskHeight = 0;
    if (alsoPlane)
        Plane.reset();
}

bool TMaskImage::Allocate(int width, int height)
{
    Release();
    Width = width;
    Height = height;
    // The product is formed in 64 bits so that large sides cannot overflow int before the
    // comparison.
    if (width < 1 || height < 1 || std::int64_t{width} * height > TDibImage::MaxSurfaceBytes)
        return false;
    Plane = NewBlock(PlaneBytes(width, height));
    return static_cast<bool>(Plane);
}

bool TMaskImage::FromDib(const TDibImage* image, bool invert, std::uint8_t contrast, int channel)
{
    if (!image)
        return false;
    // A plane that was released keeps its sizes: it is made again before it is filled.
    if ((image->Width != Width || image->Height != Height || !Plane)
        && !Allocate(image->Width, image->Height))
        return false;
    if (!image->Bits)
        return false;
    const bool adjust = contrast != 100;
    const float factor = static_cast<float>(contrast) / 100.0f;
    const auto value = [&](std::uint8_t v) { return adjust ? WithContrast(v, factor) : v; };
    // The byte of the pixel that the channel names: blue, green, red in memory.
    const int byte = channel == 3 ? 0 : channel == 2 ? 1 : 2;
    float rows = 0.0f;
    for (int r = 0; r < Height; ++r) {
        const std::uint8_t* pixel = image->Row(r);
        std::uint8_t* out = Plane.get() + PlaneBytes(Width, r);
        std::uint64_t sum = 0;
        for (int x = 0; x < Width; ++x, pixel += 3) {
            // Grey averages the three values after contrast with integer division: 10, 20 and 31
            // give 20.
            int v =
                channel == 0 ? (value(pixel[0]) + value(pixel[1]) + value(pixel[2])) / 3 : value(pixel[byte]);
            if (invert)
                v = 255 - v;
            out[x] = static_cast<std::uint8_t>(v);
            sum += static_cast<std::uint64_t>(v);
        }
        // Each row adds its own mean as a float, so the level is the mean of the row means,
        // rounded half up: row means 100 and 101 give 100.5, then 101.
        rows += static_cast<float>(sum) / static_cast<float>(Width);
    }
    MeanLevel = static_cast<std::int32_t>(rows / static_cast<float>(Height) + 0.5f);
    return true;
}

bool TMaskImage::Resize(int newWidth, int newHeight, const std::uint8_t* plane, int planeWidth,
                        int planeHeight)
{
    if (!plane || planeWidth < 1 || planeHeight < 1) {
        plane = Plane.get();
        planeWidth = Width;
        planeHeight = Height;
    }
    TDibImage from;
    if (!from.Create(planeWidth, planeHeight, 0, 0) || !plane || !from.Bits)
        return false;
    // Each plane byte becomes a pixel with three equal bytes, so FromDib's grey average returns
    // the resampled value unchanged.
    for (int r = 0; r < planeHeight; ++r) {
        const std::uint8_t* in = plane + PlaneBytes(planeWidth, r);
        std::uint8_t* pixel = from.Row(r);
        for (int x = 0; x < planeWidth; ++x, pixel += 3)
            pixel[0] = pixel[1] = pixel[2] = in[x];
    }
    TDibImage to;
    if (!to.Create(newWidth, newHeight, 0, 0))
        return false;
    if (to.DC()->GetStretchBltMode() != HALFTONE)
        to.DC()->SetStretchBltMode(HALFTONE);
    to.DC()->StretchBlt(0, 0, newWidth, newHeight, *from.DC(), 0, 0, planeWidth, planeHeight);
    // Reallocating here is possible only because the old plane, which may be the source, is
    // already copied into the from image.
    if ((newWidth != Width || newHeight != Height) && !Allocate(newWidth, newHeight))
        return false;
    return FromDib(&to, false, 100, 0);
}

bool TMaskImage::CopyFrom(const TMaskImage* other)
{
    if (!other)
        return false;
    if (other == this)
        return static_cast<bool>(Plane);
    MeanLevel = other->MeanLevel;
    if ((other->Width != Width || other->Height != Height || (!Plane && other->Plane))
        && !Allocate(other->Width, other->Height))
        return false;
    if (!Plane || !other->Plane)
        return false;
    std::memcpy(Plane.get(), other->Plane.get(), PlaneBytes(Width, Height));
    return true;
}

bool TMaskImage::MakeMask()
{
    if (!Plane || Width < 1 || Height < 1)
        return false;
    const std::size_t size = PlaneBytes(Width, Height);
    TBlock mask = NewBlock(size);
    if (!mask)
        return false;
    // The contrast is applied in a different order from FromDib: with Contrast 200, 64 gives
    // 0.251, -0.249, -49.8, -0.498, 0.002 and 0.5, truncated to 0, below 128, so 1.
    const bool adjust = Contrast != 100;
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t v = Plane[i];
        if (adjust) {
            float t = static_cast<float>(v) / 255.0f;
            t = t - 0.5f;
            t = t * static_cast<float>(Contrast);
            t = t / 100.0f;
            t = t + 0.5f;
            v = Clamp(t * 255.0f);
        }
        mask[i] = v < Threshold ? 1 : 0;
    }
    MaskBitmap = std::move(mask);
    // Draw walks the mask at these sizes, even if the plane is changed later.
    MaskWidth = Width;
    MaskHeight = Height;
    return true;
}

void TMaskImage::Draw(const TDibImage& source, TDibImage& destination, int x, int y)
{
    if (!source.Bits || !destination.Bits)
        return;
    if (!MaskBitmap && !MakeMask())
        return;
    // The mask and the source share their top-left corner; a position left of or above the
    // destination starts that far into both.
    int w = std::min(MaskWidth, source.Width), h = std::min(MaskHeight, source.Height);
    // With x = -5, sx is 5: the width shrinks by 5, and drawing starts at destination column 0 and
    // at column 5 of the mask and source.
    const int sx = x < 0 ? -x : 0, sy = y < 0 ? -y : 0;
    w -= sx;
    h -= sy;
    x += sx;
    y += sy;
    w = std::min(w, destination.Width - x);
    h = std::min(h, destination.Height - y);
    if (w < 1 || h < 1)
        return;
    // Drawn onto itself, the source is read as it was before.
    std::vector<std::uint8_t> copy;
    if (&source == &destination) {
        // Only the clipped rectangle is copied, w * 3 bytes per row, so row j of the copy is
        // source row sy + j from the top.
        copy.resize(static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(h));
        for (int j = 0; j < h; ++j)
            std::memcpy(&copy[static_cast<std::size_t>(j) * w * 3],
                        source.Row(source.Height - 1 - (sy + j)) + static_cast<std::size_t>(sx) * 3,
                        static_cast<std::size_t>(w) * 3);
    }
    for (int j = 0; j < h; ++j) {
        // Top-down row k lies at memory row Height - 1 - k; the mask and the source each count
        // from their own height, since they share the top-left corner.
        const std::uint8_t* mask = MaskBitmap.get() + PlaneBytes(MaskWidth, MaskHeight - 1 - (sy + j)) + sx;
        const std::uint8_t* from = copy.empty()
            ? source.Row(source.Height - 1 - (sy + j)) + static_cast<std::size_t>(sx) * 3
            : &copy[static_cast<std::size_t>(j) * w * 3];
        std::uint8_t* to =
            destination.Row(destination.Height - 1 - (y + j)) + static_cast<std::size_t>(x) * 3;
        // A mask byte of 0 copies the source pixel's three bytes; 1 leaves the destination pixel.
        for (int i = 0; i < w; ++i)
            if (!mask[i])
                std::memcpy(to + 3 * i, from + 3 * i, 3);
    }
}

}
