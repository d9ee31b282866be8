/*
 * Reads and writes 16- and 32-bit unsigned numbers at a byte pointer in either byte order, built
 * with shifts so the host's own order never matters.
 */
#include "imgutil/formats/ByteOrder.h"

namespace GrlImgUt {

std::uint16_t Get16(const std::uint8_t* b, bool bigEndian)
{
    // With bigEndian, bytes 0x12, 0x34 give 0x1234; otherwise they give 0x3412.
    return bigEndian ? static_cast<std::uint16_t>((b[0] << 8) | b[1])
                     : static_cast<std::uint16_t>((b[1] << 8) | b[0]);
}

std::uint32_t Get32(const std::uint8_t* b, bool bigEndian)
{
    if (bigEndian)
        return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    return (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[1]} << 8) | b[0];
}

void Put16(std::uint16_t value, std::uint8_t* b, bool bigEndian)
{
    b[bigEndian ? 0 : 1] = static_cast<std::uint8_t>(value >> 8);
    b[bigEndian ? 1 : 0] = static_cast<std::uint8_t>(value);
}

void Put32(std::uint32_t value, std::uint8_t* b, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<std::uint8_t>(value >> (8 * i));
        // Byte i is the value's i-th least significant byte, so with bigEndian 0x11223344 is
        // stored as 11 22 33 44.
        b[bigEndian ? 3 - i : i] = byte;
    }
}

std::uint16_t Get16BE(const std::uint8_t* b) { return Get16(b, true); }
std::uint32_t Get32BE(const std::uint8_t* b) { return Get32(b, true); }

}
