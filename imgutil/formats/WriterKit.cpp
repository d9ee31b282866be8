#include "imgutil/formats/WriterKit.h"

#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace GrlImgUt {

namespace {

// Bytes gathered before they go to the file: few enough system calls, little memory.
constexpr std::size_t BufferSize = std::size_t{1} << 18;
// What a library writes in pieces of at least this size goes to the file as it is, without a copy.
constexpr std::size_t LargePiece = 4096;

}

std::optional<TCrop> CropOf(const TImgSettings& settings, const TDibImage& image)
{
    const TCrop crop{settings.CropX, settings.CropY, settings.CropWidth, settings.CropHeight};
    if (!image.Bits || crop.X < 0 || crop.Y < 0 || crop.Width < 1 || crop.Height < 1
        || crop.Width > image.Width - crop.X || crop.Height > image.Height - crop.Y)
        return std::nullopt;
    return crop;
}

void SwapRedBlue(const std::uint8_t* from, std::uint8_t* to, int pixels)
{
    for (int x = 0; x < pixels; ++x, from += 3, to += 3) {
        const std::uint8_t blue = from[0];
        to[1] = from[1];
        to[0] = from[2];
        to[2] = blue;
    }
}

TPictureOutput::TPictureOutput(const std::string& path)
    : File(path)
{
}

bool TPictureOutput::Open()
{
    Ok = File.Open();
    return Ok;
}

bool TPictureOutput::Flush()
{
    if (Ok && !Buffer.empty()) {
        Ok = File.WriteAt(static_cast<qint64>(Written), reinterpret_cast<const char*>(Buffer.data()),
                          static_cast<qint64>(Buffer.size()));
        Written += Buffer.size();
    }
    Buffer.clear();
    return Ok;
}

bool TPictureOutput::Write(const void* data, std::size_t size)
{
    if (!Ok)
        return false;
    if (size < BufferSize) {
        // Taken on the first bytes gathered: a library's file may need none.
        Buffer.reserve(BufferSize);
        // The buffer goes out full, so that the file is written in whole pages: a write that ends
        // within a page makes the next one start there, which costs the system a good deal more.
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        const std::size_t first = std::min(size, BufferSize - Buffer.size());
        Buffer.insert(Buffer.end(), bytes, bytes + first);
        if (Buffer.size() == BufferSize && !Flush())
            return false;
        Buffer.insert(Buffer.end(), bytes + first, bytes + size);
        return true;
    }
    // Large pieces go to the file as they are.
    if (!Flush())
        return false;
    Ok =
        File.WriteAt(static_cast<qint64>(Written), static_cast<const char*>(data), static_cast<qint64>(size));
    Written += size;
    return Ok;
}

bool TPictureOutput::WriteAt(std::uint64_t offset, const void* data, std::size_t size)
{
    // The small pieces that libraries add at the end, such as directory entries, are gathered.
    if (offset == Size() && size < LargePiece)
        return Write(data, size);
    // An offset beyond what the file can hold turns negative and is refused.
    if (!Flush())
        return false;
    Ok = File.WriteAt(static_cast<qint64>(offset), static_cast<const char*>(data), static_cast<qint64>(size));
    Written = std::max<std::uint64_t>(Written, offset + size);
    return Ok;
}

std::size_t TPictureOutput::ReadAt(std::uint64_t offset, void* data, std::size_t size)
{
    if (!Flush())
        return 0;
    const qint64 read =
        File.ReadAt(static_cast<qint64>(offset), static_cast<char*>(data), static_cast<qint64>(size));
    return read > 0 ? static_cast<std::size_t>(read) : 0;
}

bool TPictureOutput::Put16(std::uint16_t value, bool bigEndian)
{
    std::uint8_t b[2];
    GrlImgUt::Put16(value, b, bigEndian);
    return Write(b, 2);
}

bool TPictureOutput::Put32(std::uint32_t value, bool bigEndian)
{
    std::uint8_t b[4];
    GrlImgUt::Put32(value, b, bigEndian);
    return Write(b, 4);
}

bool TPictureOutput::Commit()
{
    if (!Flush()) {
        File.Cancel();
        return false;
    }
    Ok = File.Commit();
    return Ok;
}

}
