/*
 * Converts a card to and from the 32-byte little-endian record of saved games: four ints at 0 to
 * 12, the owner byte at 16, X and Y at 20 and 24, and FaceUp at 28. The other bytes are written as
 * 0 and ignored on reading. Values come back exactly as stored, unchecked.
 */
#include "engine/Cards.h"

#include <cstring>

namespace {

// Lowest byte first. For example, 258 gives 02 01 00 00, and -1 gives FF FF FF FF.
void PutInt(std::uint8_t* at, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t GetInt(const std::uint8_t* at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    // Going through the unsigned value brings negative numbers back intact.
    return static_cast<std::int32_t>(bits);
}

}

void PackCardInfo(const TCardInfo& card, std::uint8_t (&out)[CardRecordSize])
{
    std::memset(out, 0, sizeof out);
    PutInt(out + 0, card.Month);
    PutInt(out + 4, card.Season);
    PutInt(out + 8, card.Image);
    PutInt(out + 12, card.Kind);
    out[16] = static_cast<std::uint8_t>(card.Owner);
    PutInt(out + 20, card.X);
    PutInt(out + 24, card.Y);
    out[28] = card.FaceUp ? 1 : 0;
}

TCardInfo UnpackCardInfo(const std::uint8_t (&in)[CardRecordSize])
{
    TCardInfo card;
    card.Month = GetInt(in + 0);
    card.Season = GetInt(in + 4);
    card.Image = GetInt(in + 8);
    card.Kind = GetInt(in + 12);
    card.Owner = static_cast<char>(in[16]);
    card.X = GetInt(in + 20);
    card.Y = GetInt(in + 24);
    // Any nonzero byte reads as face up.
    card.FaceUp = in[28] != 0;
    return card;
}
