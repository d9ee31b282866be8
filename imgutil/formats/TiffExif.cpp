#include "imgutil/formats/TiffExif.h"

#include "imgutil/formats/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace GrlImgUt {

namespace {

constexpr std::uint16_t ExifPointerTag = 34665;
constexpr std::uint16_t InteropPointerTag = 40965;
constexpr std::uint16_t TypeLong = 4;
constexpr std::uint16_t TypeDouble = 12;

// Bytes per value of each field type; types 14 and above have no size of their own.
std::uint32_t TypeSize(std::uint16_t type)
{
    static constexpr std::uint8_t sizes[14] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < 14 ? sizes[type] : 0;
}

bool IsText(std::uint16_t tag)
{
    static constexpr std::uint16_t texts[] = {270, 271, 272, 305, 306, 315, 33432};
    return std::find(std::begin(texts), std::end(texts), tag) != std::end(texts);
}

}

TExifTiffTags ExifTiffTags(const std::uint8_t* block, std::size_t size)
{
    TExifTiffTags tags;
    if (!block || size < 8)
        return tags;
    const bool big = block[0] == 'M' && block[1] == 'M';
    if (Get16(block + 2, big) != 42)
        return tags;
    const std::uint64_t ifd = Get32(block + 4, big);
    if (ifd + 2 > size)
        return tags;
    const std::uint64_t count = Get16(block + ifd, big);
    if (ifd + 2 + 12 * count > size)
        return tags;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = block + ifd + 2 + 12 * i;
        const std::uint16_t tag = Get16(entry, big), type = Get16(entry + 2, big);
        if (type >= 14)
            continue;
        // Sized in 16 bits, as the format's writers of old did.
        const std::uint64_t valueSize = (TypeSize(type) * Get32(entry + 4, big)) & 0xFFFF;
        const std::uint8_t* value = entry + 8;
        if (valueSize > 4) {
            const std::uint64_t offset = Get32(entry + 8, big);
            value = offset + valueSize <= size ? block + offset : nullptr;
        }
        if (IsText(tag) && (type == 2 || type == 7)) {
            if (value) {
                const auto* end = std::find(value, value + valueSize, 0);
                tags.Texts.emplace_back(tag, std::string(value, end));
            }
        } else if (tag == 274 && (type == 3 || type == 8)) {
            if (value && valueSize >= 2)
                tags.Orientation = Get16(value, big);
        } else if (tag == ExifPointerTag) {
            const std::uint64_t offset = Get32(entry + 8, big);
            tags.ExifDirectory = offset + 14 < size ? static_cast<std::uint32_t>(offset) : 0;
        }
    }
    return tags;
}

bool AppendExifDirectory(TFileSink& file, const std::uint8_t* block, std::size_t size,
                         std::uint32_t directory)
{
    // The Exif pointer of the file's first directory.
    const std::uint64_t length = file.Size();
    std::uint8_t bytes[4];
    if (!block || size < 8 || length < 8 || file.ReadAt(4, bytes, 4) != 4)
        return false;
    const std::uint64_t first = Get32(bytes, false);
    if (first + 2 > length || file.ReadAt(first, bytes, 2) != 2)
        return false;
    const std::uint64_t entries = Get16(bytes, false);
    if (first + 2 + 12 * entries > length)
        return false;
    std::uint64_t pointer = 0;
    for (std::uint64_t i = 0; i < entries && !pointer; ++i) {
        const std::uint64_t at = first + 2 + 12 * i;
        if (file.ReadAt(at, bytes, 2) != 2)
            return false;
        if (Get16(bytes, false) == ExifPointerTag)
            pointer = at + 8;
    }
    if (!pointer)
        return false;

    // The block's directory: its entries, converted, and where each one's data goes.
    const bool big = block[0] == 'M' && block[1] == 'M';
    struct TEntry {
        std::uint16_t Tag = 0, Type = 0;
        std::uint32_t Count = 0;
        std::uint8_t Value[4] = {};
        std::uint64_t From = 0;   // where the data lie in the block
        std::uint64_t Size = 0;   // bytes of data to copy; 0 when they stay in the value field
    };
    std::vector<TEntry> kept;
    std::uint64_t dataBytes = 0;
    const std::uint64_t at = directory;
    const std::uint64_t count = at + 2 <= size ? Get16(block + at, big) : 0;
    const bool fits = at + 2 <= size && at + 2 + 12 * count <= size;
    for (std::uint64_t i = 0; fits && i < count; ++i) {
        const std::uint8_t* raw = block + at + 2 + 12 * i;
        TEntry e;
        e.Tag = Get16(raw, big);
        // It would point into the block's own offsets, which mean nothing in the new file.
        if (e.Tag == InteropPointerTag)
            continue;
        e.Type = Get16(raw + 2, big);
        e.Count = Get32(raw + 4, big);
        // Types the format does not know become a single number.
        if (e.Type >= 14) {
            e.Type = TypeLong;
            e.Count = 1;
        }
        const std::uint32_t typeSize = TypeSize(e.Type);
        const std::uint64_t valueSize = std::uint64_t{typeSize} * e.Count;
        if (valueSize > 4 || typeSize == 4) {
            Put32(Get32(raw + 8, big), e.Value, false);
        } else if (typeSize == 2) {
            Put16(Get16(raw + 8, big), e.Value, false);
            Put16(Get16(raw + 10, big), e.Value + 2, false);
        } else {
            std::memcpy(e.Value, raw + 8, 4);
        }
        if (valueSize > 4) {
            const std::uint64_t from = Get32(raw + 8, big);
            if (from + valueSize > size) {
                // The data are not in the block: the old offset stays, as a number.
                e.Type = TypeLong;
                e.Count = 1;
            } else {
                e.From = from;
                e.Size = valueSize;
                dataBytes += valueSize;
            }
        }
        kept.push_back(e);
    }
    // Values that add up to more than their block overlap: no sound directory has them.
    if (dataBytes > size) {
        kept.clear();
        dataBytes = 0;
    }

    const std::uint64_t start = length + (length & 1);
    const std::uint64_t tableBytes = 2 + 12 * std::uint64_t{kept.size()} + 4;
    if (start + tableBytes + dataBytes > 0xFFFFFFFFu)
        return false;
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(start - length + tableBytes + dataBytes), 0);
    std::uint8_t* table = tail.data() + (start - length);
    std::uint8_t* data = table + tableBytes;
    Put16(static_cast<std::uint16_t>(kept.size()), table, false);
    std::uint64_t next = start + tableBytes;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        TEntry& e = kept[i];
        std::uint8_t* out = table + 2 + 12 * i;
        Put16(e.Tag, out, false);
        Put16(e.Type, out + 2, false);
        Put32(e.Count, out + 4, false);
        if (e.Size) {
            Put32(static_cast<std::uint32_t>(next), e.Value, false);
            next += e.Size;
        }
        std::memcpy(out + 8, e.Value, 4);
    }
    // The next-directory offset stays 0; then the data, each value in little-endian order. Offsets
    // held in LONG values are copied as they are.
    for (const TEntry& e : kept) {
        if (!e.Size)
            continue;
        const std::uint8_t* from = block + e.From;
        const std::uint32_t typeSize = TypeSize(e.Type);
        if (typeSize == 1 || !big) {
            std::memcpy(data, from, e.Size);
        } else if (e.Type == TypeDouble) {
            for (std::uint64_t k = 0; k < e.Size; k += 8)
                std::reverse_copy(from + k, from + k + 8, data + k);
        } else if (typeSize == 2) {
            for (std::uint64_t k = 0; k < e.Size; k += 2)
                Put16(Get16(from + k, true), data + k, false);
        } else {
            // 4-byte types, and the two 32-bit halves of rationals.
            for (std::uint64_t k = 0; k < e.Size; k += 4)
                Put32(Get32(from + k, true), data + k, false);
        }
        data += e.Size;
    }
    Put32(static_cast<std::uint32_t>(start), bytes, false);
    return file.WriteAt(length, tail.data(), tail.size()) && file.WriteAt(pointer, bytes, 4);
}

}
