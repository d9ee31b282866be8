/*
 * Assembles a complete 16-bit mono PCM WAVE file in memory (the RIFF header, the fmt chunk and the
 * data chunk) and then writes it in one go. Small helpers append little-endian integers and
 * four-character tags to the byte buffer.
 */
#include "WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace Sounds {
namespace {

// Appends the low byte first, as RIFF needs; 16 becomes the bytes 10 00 00 00.
void PutU32(std::vector<char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

void PutU16(std::vector<char>& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}   // namespace

bool WriteWave(const std::string& path, const std::vector<float>& samples, int sampleRate)
{
    // Each sample takes two bytes at 16 bits.
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size counts everything after this field: the 4-byte WAVE tag, the 24-byte fmt chunk
    // and the 8-byte data header (36 bytes in all), plus the samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);   // PCM
    PutU16(out, 1);   // mono
    PutU32(out, uint32_t(sampleRate));
    // Byte rate is the sample rate times the 2-byte block of one mono 16-bit frame.
    PutU32(out, uint32_t(sampleRate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : samples) {
        // Clamping first keeps the product inside int16; 0.5 gives 16383.5, which rounds to 16384.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(out, uint16_t(int16_t(v)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    file.close();
    // The stream's state after close reflects any failed open, write or flush.
    return bool(file);
}

}   // namespace Sounds
