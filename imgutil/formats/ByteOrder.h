#pragma once
// Numbers in picture files and option blocks: with bigEndian the most significant byte comes
// first, otherwise the least significant, whatever the host's order.
#include <cstdint>

namespace GrlImgUt {

std::uint16_t Get16(const std::uint8_t* bytes, bool bigEndian);
std::uint32_t Get32(const std::uint8_t* bytes, bool bigEndian);
void Put16(std::uint16_t value, std::uint8_t* bytes, bool bigEndian);
void Put32(std::uint32_t value, std::uint8_t* bytes, bool bigEndian);
std::uint16_t Get16BE(const std::uint8_t* bytes);
std::uint32_t Get32BE(const std::uint8_t* bytes);

}
