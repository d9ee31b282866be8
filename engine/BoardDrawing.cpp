// Board drawing. Until the board surface exists these draw nothing; drawing a player's area
// still recounts its points, which the turn logic relies on.
#include "engine/GameContext.h"
#include "engine/GameEngine.h"

void TGameEngine::Redraw(bool all)
{
    DrawTable();
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (!all && !Dirty[seat] && seat != Seat)
            continue;
        PaintArea(PlayerRects[seat], Context->PlayerColor, nullptr, Context->UsePlayerPicture);
        Players[seat].DrawPanel(PlayerRects[seat], seat == Seat);
        Dirty[seat] = false;
    }
}

void TGameEngine::PaintArea(const TRect&, COLORREF, const GrlImgUt::TDibImage*, bool) {}

void TGameEngine::DrawTable()
{
    PaintArea(TableRect, Context->TableColor, nullptr, Context->UseTablePicture);
}

void TGamePlayer::DrawPanel(const TRect&, bool)
{
    CountPoints();
}
