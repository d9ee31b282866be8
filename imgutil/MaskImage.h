#pragma once
// The image library's 8-bit mask: one byte per pixel, made from one channel (or the grey level)
// of an image, resizable, and used to draw one image onto another only where the mask is at or
// above a threshold.
//
// The plane has Width bytes per row with no fill bytes, in the row order of an image's pixel
// memory: its first row is the bottom of the picture.
#include "imgutil/DibImage.h"

#include <cstdint>

namespace GrlImgUt {

class TMaskImage {
public:
    TMaskImage();   // a 1 x 1 plane, threshold 128, contrast 100

    // Drops the cached mask and the plane.
    void Release();
    // Drops the cached mask that Draw made, and the plane too with alsoPlane. Whoever changes the
    // plane, the threshold or the contrast calls it before the next Draw.
    void ReleaseMask(bool alsoPlane);
    // A new plane of width x height bytes, not cleared; the sizes are kept even when they are 0.
    // False when a side is not positive or the memory cannot be had.
    bool Allocate(int width, int height);
    // Fills the plane from an image: channel 0 is the grey level, 1 red, 2 green, 3 blue (any
    // other red); contrast in percent (100: none); invert turns the values round. Sets the mean
    // level.
    bool FromDib(const TDibImage* image, bool invert, std::uint8_t contrast, int channel);
    // Resamples `plane` (planeWidth x planeHeight, or this mask's own plane when none is given) to
    // newWidth x newHeight by area averaging, into this mask.
    bool Resize(int newWidth, int newHeight, const std::uint8_t* plane, int planeWidth, int planeHeight);
    // Takes the other mask's plane and mean level; the threshold, the contrast and the cached mask
    // stay.
    bool CopyFrom(const TMaskImage* other);
    // Copies the source onto the destination at (x, y) (top-down picture coordinates) where the
    // plane, with the contrast applied, is at or above the threshold. The mask and the source share
    // their top-left corner; the area is clipped against all three.
    void Draw(const TDibImage& source, TDibImage& destination, int x, int y);

    // Whether Draw's mask is cached.
    bool HasMask() const { return static_cast<bool>(MaskBitmap); }

    std::int32_t Width = 1;
    std::int32_t Height = 1;
    std::int32_t MeanLevel = 0;
    TBlock Plane;
    std::uint8_t Threshold = 128;
    std::uint8_t Contrast = 100;

private:
    bool MakeMask();

    // One byte per plane value: 1 where the destination stays, 0 where the source shows.
    TBlock MaskBitmap;
    std::int32_t MaskWidth = 0;
    std::int32_t MaskHeight = 0;
};

}
