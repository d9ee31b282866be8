/*
 * Reads and writes single binary fields on a QIODevice: 32-bit integers as four little-endian
 * bytes, and bools and chars as one byte each. Every typed helper goes through ReadBytes or
 * WriteBytes, which loop over partial transfers and answer false as soon as the device gives or
 * takes nothing more.
 */
#include "engine/FileIo.h"

namespace {

// Lowest byte first: 0x12345678 is stored as 78 56 34 12.
void PutLe(std::uint8_t* at, std::uint32_t bits)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::uint32_t GetLe(const std::uint8_t* at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return bits;
}

}

bool ReadBytes(QIODevice& file, void* data, qint64 size)
{
    auto* out = static_cast<char*>(data);
    qint64 done = 0;
    while (done < size) {
        // A short read continues from where it stopped; 0 (end of data) or -1 (error) gives false,
        // possibly after part of the buffer was filled.
        const qint64 n = file.read(out + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool ReadUInt32(QIODevice& file, std::uint32_t& value)
{
    std::uint8_t bytes[4];
    if (!ReadBytes(file, bytes, 4))
        return false;
    value = GetLe(bytes);
    return true;
}

bool ReadInt32(QIODevice& file, std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (!ReadUInt32(file, bits))
        return false;
    // Two's complement: 0xFFFFFFFF comes back as -1.
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool ReadBool(QIODevice& file, bool& value)
{
    std::uint8_t byte = 0;
    if (!ReadBytes(file, &byte, 1))
        return false;
    // Any nonzero byte counts as true.
    value = byte != 0;
    return true;
}

bool ReadChar(QIODevice& file, char& value) { return ReadBytes(file, &value, 1); }

bool WriteBytes(QIODevice& file, const void* data, qint64 size)
{
    const auto* in = static_cast<const char*>(data);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(in + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool WriteUInt32(QIODevice& file, std::uint32_t value)
{
    std::uint8_t bytes[4];
    PutLe(bytes, value);
    return WriteBytes(file, bytes, 4);
}

bool WriteInt32(QIODevice& file, std::int32_t value)
{
    return WriteUInt32(file, static_cast<std::uint32_t>(value));
}

bool WriteBool(QIODevice& file, bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    return WriteBytes(file, &byte, 1);
}

bool WriteChar(QIODevice& file, char value) { return WriteBytes(file, &value, 1); }
