// The options-file reader on any bytes: no crash, values within their ranges, at most ten heroes,
// the hall of fame read alone agrees with the whole read, and whatever was read writes out and
// reads back to the same file.
#include "FuzzSupport.h"
#include "WorkLimit.h"

#include "engine/GameContext.h"

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {

QByteArray Written(TGameContext& c)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    FuzzCheck(c.WriteOptionFields(buffer));
    return out;
}

bool ReadAll(TGameContext& c, const QByteArray& bytes, bool user)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return c.ReadOptionsFrom(buffer, user);
}

}

// Everything made once (application, context, fonts) is made before the first input, so that
// none of it counts as a leak of an input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TFuzzWorkLimit limit(data, size);
    TGameContext& c = FuzzContext();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool user : {false, true}) {
        const bool ok = ReadAll(c, input, user);
        if (user) {
            // The hall of fame alone, as a save reads it back: the same answer, the same entries.
            QByteArray data = input;
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            std::vector<THighHandEntry> entries;
            FuzzCheck(c.ReadStoredHallOfFame(buffer, entries) == ok);
            FuzzCheck(entries.size() <= 10);
            for (std::size_t i = 0; ok && i < entries.size(); ++i)
                FuzzCheck(entries[i] == c.HeroEntry(static_cast<int>(i)));
        }
        FuzzCheck(c.Speed >= 0 && c.Speed <= 4);
        FuzzCheck(c.Intelligence >= 0 && c.Intelligence <= 2);
        FuzzCheck(c.InitialMoney >= 1 && c.InitialMoney <= 1000000000);
        FuzzCheck(c.HeroNames.size() <= 10);
        FuzzCheck(c.SeatLetters[1] == 'Y' && c.SeatLetters[0] != c.SeatLetters[2]);
        if (ok && user) {
            const QByteArray once = Written(c);
            FuzzCheck(ReadAll(c, once, true));
            FuzzCheck(Written(c) == once);
        }
    }
    return 0;
}
