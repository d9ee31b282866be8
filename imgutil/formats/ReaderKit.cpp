/*
 * Works out and carries out the down-scaling rule: ShrinkToLimits gives the output size and source
 * units per output unit, TStepWalk, asked about every source index in order, picks the kept ones,
 * and ColumnMap tables them per column. The flags, the pixel-count check, block taking and file
 * opening serve every read before its pixels.
 */
#include "imgutil/formats/ReaderKit.h"

#include "imgutil/ImgSettings.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace GrlImgUt {

TReadFlags TReadFlags::Of(const TImgSettings& settings)
{
    TReadFlags flags;
    flags.InfoOnly = settings.InfoOnly;
    flags.NoMetadata = settings.NoMetadata;
    flags.KeepIptc = settings.KeepIptc;
    flags.KeepXmp = settings.KeepXmp;
    flags.KeepExif = settings.KeepExif;
    flags.KeepComments = settings.KeepComments;
    // The stop token shares its state with the caller's, so a stop asked after this point is still
    // seen by the read.
    flags.Stop = TReadStop(settings.StopReading);
    return flags;
}

bool PixelCountFits(std::int64_t width, std::int64_t height)
{
    // Each side is bounded first, so that the product cannot overflow.
    return width >= 1 && height >= 1 && width <= MaxPixels && height <= MaxPixels
        && width * height <= MaxPixels;
}

TShrink ShrinkToLimits(std::int64_t width, std::int64_t height, int maxWidth, int maxHeight)
{
    TShrink shrink;
    // An empty or oversized picture returns with zero sizes and Fits false, so the caller refuses
    // it.
    if (!PixelCountFits(width, height))
        return shrink;
    if (maxWidth > 0 && maxHeight > 0 && width > maxWidth && height > maxHeight) {
        // Single precision throughout, as the rule is defined.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const float limitAspect = static_cast<float>(maxWidth) / static_cast<float>(maxHeight);
        // Example: 4000 x 1000 within 800 x 600 has aspect 4 against 1.33, so the width binds: 800
        // x 200 (800 / 4 + 0.5, truncated), with steps of 5 both ways.
        if (aspect >= limitAspect) {
            shrink.Width = maxWidth;
            shrink.Height = static_cast<int>(static_cast<float>(maxWidth) / aspect + 0.5f);
        } else {
            shrink.Width = static_cast<int>(static_cast<float>(maxHeight) * aspect + 0.5f);
            shrink.Height = maxHeight;
        }
        // A picture far wider than high would otherwise lose its last row.
        shrink.Width = std::max(shrink.Width, 1);
        shrink.Height = std::max(shrink.Height, 1);
        shrink.ColumnStep = std::max(1.0f, static_cast<float>(width) / static_cast<float>(shrink.Width));
        shrink.RowStep = std::max(1.0f, static_cast<float>(height) / static_cast<float>(shrink.Height));
        shrink.Shrunk = true;
    } else {
        if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
            return shrink;
        shrink.Width = static_cast<int>(width);
        shrink.Height = static_cast<int>(height);
    }
    // This checks the output's size, not the file's, so a shrunk picture needs only the smaller
    // surface.
    shrink.Fits = TDibImage::Fits(shrink.Width, shrink.Height);
    return shrink;
}

TStepWalk::TStepWalk(float step, int outputCount)
    : Step(std::max(step, 1.0f))
    , LastOutput(std::max(outputCount - 1, 0))
{
}

int TStepWalk::Next(std::int64_t index)
{
    // Example with step 2.5: the mark goes to 3, 5, then 8, so source indices 0, 3, 5 and 8 are
    // used and the rest skipped.
    if (index < Mark)
        return -1;
    const int output = Output;
    // Once the last output is reached, further used indices go to it again instead of past the
    // end.
    Output = std::min(Output + 1, LastOutput);
    Sum += Step;
    Mark = static_cast<std::int64_t>(Sum + 0.5f);
    return output;
}

std::vector<int> ColumnMap(const TShrink& shrink, std::int64_t sourceWidth)
{
    std::vector<int> columns(static_cast<std::size_t>(std::max(shrink.Width, 0)), -1);
    if (!shrink.Shrunk) {
        for (std::size_t x = 0; x < columns.size(); ++x)
            columns[x] = static_cast<int>(x);
        return columns;
    }
    TStepWalk walk(shrink.ColumnStep, shrink.Width);
    for (std::int64_t x = 0; x < sourceWidth; ++x)
        if (const int out = walk.Next(x); out >= 0)
            columns[static_cast<std::size_t>(out)] = static_cast<int>(x);
    for (std::size_t x = 0; x < columns.size(); ++x)
        if (columns[x] < 0)
            columns[x] = x > 0 ? columns[x - 1] : 0;
    return columns;
}

bool TakeBlock(TBlock& block, std::uint32_t& size, const std::uint8_t* data, std::size_t length)
{
    // A block already taken, or a length that the 32-bit size cannot hold, is refused before
    // allocating; size changes only on success.
    if (block || length > std::numeric_limits<std::uint32_t>::max())
        return false;
    block = NewBlock(length);
    if (!block)
        return false;
    // With zero length the copy is skipped, so data may be null then.
    if (length)
        std::memcpy(block.get(), data, length);
    size = static_cast<std::uint32_t>(length);
    return true;
}

TPictureFile OpenPictureFile(const std::string& path, std::int64_t& size)
{
    const int fd = OpenRegularFileDescriptor(path, &size);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    // No FILE owns the descriptor when fdopen fails, so it is closed here and an empty pointer
    // returned.
    if (!file)
        ::close(fd);
    return TPictureFile(file);
}

TPictureFile OpenPictureFile(const std::string& path)
{
    std::int64_t size = 0;
    return OpenPictureFile(path, size);
}

}
