// The saved-game reader on any bytes: no crash; a game it accepts holds every card once, writes
// out and reads back to the same bytes, and can be played on.
#include "FuzzSupport.h"
#include "WorkLimit.h"

#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "engine/SavedGame.h"
#include "platform/Random.h"

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {

bool Read(TGameContext& c, const QByteArray& bytes, TGameEngine& engine,
          std::array<TCardInfo, CardCount>& cards)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(std::min<qint64>(GameHeaderSize, data.size()));
    return engine.ReadGame(buffer, cards);
}

QByteArray Written(const TGameEngine& engine)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    FuzzCheck(engine.WriteGame(buffer));
    return out;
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
    TGameEngine engine(&c);
    std::array<TCardInfo, CardCount> cards{};
    if (!Read(c, input, engine, cards))
        return 0;
    FuzzCheck(IsPlayableGame(engine, cards, c.MonthTable));

    c.Cards = cards;
    const QByteArray once = QByteArray(GameHeaderSize, '\0') + Written(engine);
    TGameEngine again(&c);
    std::array<TCardInfo, CardCount> cardsAgain{};
    FuzzCheck(Read(c, once, again, cardsAgain));
    c.Cards = cardsAgain;
    FuzzCheck(QByteArray(GameHeaderSize, '\0') + Written(again) == once);

    // Play on from the loaded state for a while, as the game loop would.
    TSeededRandom random(size);
    TRandomSource* const before = c.Rng;
    c.Rng = &random;
    c.SoundOn = false;
    for (int step = 0; step < 120 && !engine.GameOver; ++step) {
        if (engine.HandOver) {
            engine.SettleMoney();
            if (!engine.GameOver)
                engine.NewDeal();
            continue;
        }
        if (engine.Seat == SeatHuman && engine.PlayedCard == NotYet
            && engine.Players[SeatHuman].HandCount > 0) {
            const TCardInfo& first = c.Cards[engine.Players[SeatHuman].Hand[0]];
            engine.PlayCardAt(first.X, first.Y);
            continue;
        }
        engine.Step();
        FuzzCheck(engine.TableCount >= 0 && engine.TableCount <= CardCount);
    }
    c.Rng = before;
    return 0;
}
