#pragma once
// The state of one game between the three seats, and the turn state machine that plays it one
// step at a time.
#include "engine/Cards.h"
#include "engine/GamePlayer.h"
#include "platform/Color.h"
#include "platform/Rect.h"

#include <array>
#include <cstdint>
#include <string>

class TGameContext;
class QIODevice;
namespace GrlImgUt {
class TDibImage;
}

class TGameEngine {
public:
    explicit TGameEngine(TGameContext* context);
    TGameEngine(const TGameEngine&) = delete;
    TGameEngine& operator=(const TGameEngine&) = delete;

    // Starts a hand: clears, shuffles, deals and draws.
    void NewDeal();

    // One action of the turn state machine.
    void Step();
    // The human plays the hand card under the board point; true when a card was played.
    bool PlayCardAt(int x, int y);
    void ComputerPlay();
    void ResolveCaptures();
    void TakePlainCards();
    // Shows a game message modally ("~" separates lines).
    void ShowMessage(const std::string& text, int seconds);
    // Where a message window of this size goes on the board: centred over the table strip's
    // width and the board's height.
    POINT MessagePosition(int width, int height) const;

    // The GO/STOP decision of the seat to move.
    void CallGoStop();
    // Settles a hand won by a STOP; answers the seat with the most money.
    int SettleMoney();

    // Board drawing.
    void Redraw(bool all);
    void PaintArea(const RECT& area, COLORREF color, const GrlImgUt::TDibImage* picture, bool usePicture);
    void DrawTable();

    // Lays a card on the table; refused (false) when the table is full.
    bool AppendToTable(int card);
    // Takes the table card at a position off the table (later cards move down).
    void RemoveFromTable(int position);

    // Saved games (SavedGame.cpp): the body after the header. WriteGame answers whether every
    // write was complete; ReadGame reads into this engine and the given card table and answers
    // true only for a complete, playable game.
    bool WriteGame(QIODevice& file) const;
    bool ReadGame(QIODevice& file, std::array<TCardInfo, CardCount>& cards);

    TGameContext* Context = nullptr;
    bool HandOver = false;
    bool GameOver = false;
    bool SpareFlag = false;
    bool TurnDone = false;
    bool GoStopPending = false;
    std::int32_t Seat = -1;
    std::int32_t WinnerSeat = -1;
    std::int32_t TableCount = 0;
    std::int32_t PileTop = -1;
    std::int32_t PlayedCard = NotYet;
    std::int32_t DrawnCard = NotYet;
    RECT TableRect;
    std::array<std::int32_t, CardCount> Table{};
    std::array<bool, SeatCount> Dirty{};
    std::array<RECT, SeatCount> PlayerRects{};
    std::array<TGamePlayer, SeatCount> Players;

private:
    void PlaySound(const char* name);
    int Draw(int bound);
};
