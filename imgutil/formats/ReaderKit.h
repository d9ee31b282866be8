#pragma once
// What the picture readers share. A read goes: open the file, take the flags once, read the
// header, check the picture's pixel count and work out the output size (the down-scaling rule),
// both against the surface's limit, before anything is allocated; keep the library's own memory
// within MaxWorkBytes and the number of scans within MaxScans; refuse a picture that the file is
// too small to hold even at its format's best compression; stop when the caller asks
// (TReadFlags::Stop, looked at between rows or bands); then make the surface and fill it, no
// further than the file's data go. Metadata blocks are taken with TakeBlock.
#include "imgutil/DibImage.h"
#include "imgutil/formats/ReadStop.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace GrlImgUt {

class TImgSettings;

// The settings' reader flags, read once when a read starts.
struct TReadFlags {
    bool InfoOnly = false;     // stop after the header and the metadata
    bool NoMetadata = false;   // take no metadata block at all
    bool KeepIptc = false;
    bool KeepXmp = false;
    bool KeepExif = false;
    bool KeepComments = false;
    // Asked to stop by a caller that waits no longer: the read then fails as soon as it looks.
    TReadStop Stop;

    static TReadFlags Of(const TImgSettings& settings);
};

// The limits that every reader applies, whatever the file claims. A few hundred bytes must not
// claim gigabytes or minutes.
// What a reader's own buffers (a library's working memory, a row or a resource section) may take
// besides the surface. The largest need among ordinary pictures is a progressive JPEG, which
// keeps all of its coefficients: 2 bytes a sample, so 256 MB hold 40 megapixels with full colour
// or 85 with the usual halved colour.
constexpr std::int64_t MaxWorkBytes = std::int64_t{256} << 20;
// The most pixels a picture may have in the file, before any reduction: no more than the largest
// surface holds, since decoding costs time by the source's pixels however small the output.
constexpr std::int64_t MaxPixels = TDibImage::MaxSurfaceBytes / 3;
// What the metadata of one picture (profiles, text, EXIF) may take together where a file can make
// it larger than itself (compressed text): far more than any real picture carries.
constexpr std::int64_t MaxMetadataBytes = std::int64_t{32} << 20;
// The most scans (passes over the whole picture) a file may take; encoders write about ten, and
// each further one costs a pass over every pixel.
constexpr int MaxScans = 100;

// Whether a picture of this size in the file may be read: at least 1 x 1 and within MaxPixels.
bool PixelCountFits(std::int64_t width, std::int64_t height);

// The output of the down-scaling rule that every reader but the JPEG reader applies: a picture
// shrinks only when both limits are non-zero and both of its sides exceed them, keeping its
// aspect, with no side below 1. Sizes that no surface can hold, and pictures with more than
// MaxPixels, do not fit.
struct TShrink {
    int Width = 0;
    int Height = 0;
    float ColumnStep = 1.0f;   // source columns per output column
    float RowStep = 1.0f;      // source rows per output row
    bool Shrunk = false;
    bool Fits = false;   // the output makes a surface; checked before anything is allocated
};
TShrink ShrinkToLimits(std::int64_t width, std::int64_t height, int maxWidth, int maxHeight);

// Picks the source rows, or the columns of one row, that feed the output: visited in file order,
// each output index takes the nearest source index, with no averaging. A walk with step 1 takes
// every index.
class TStepWalk {
public:
    TStepWalk(float step, int outputCount);
    // Asked for every source index in order: the output index it goes to, or -1 when it is skipped.
    int Next(std::int64_t index);

private:
    float Step;
    float Sum = 0.0f;
    std::int64_t Mark = 0;   // the next source index to use
    int Output = 0;
    int LastOutput;
};

// The source column of each output column of a used row, by the same walk. An output column
// that the walk leaves out takes its left neighbour's source.
std::vector<int> ColumnMap(const TShrink& shrink, std::int64_t sourceWidth);

// Takes `length` bytes of `data` into an image's metadata block when that block is still empty
// (the first block of its kind wins) and sets its size. A block that cannot be had is left out.
// True when the block was taken.
bool TakeBlock(TBlock& block, std::uint32_t& size, const std::uint8_t* data, std::size_t length);

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TPictureFile = std::unique_ptr<std::FILE, TFileCloser>;

// Opens a picture file for reading, only when it is a regular file (a FIFO would block), and
// gives its size.
TPictureFile OpenPictureFile(const std::string& path, std::int64_t& size);
TPictureFile OpenPictureFile(const std::string& path);

}
