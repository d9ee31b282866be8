// The turn state machine: play, turn-up, capture resolution and hand-over, one action per step.
#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "engine/GamePrompts.h"

#include <vector>

void TGameEngine::Step()
{
    // A queued GO/STOP decision takes a whole step of its own before anything else.
    if (GoStopPending) {
        CallGoStop();
        return;
    }

    if (Seat == -1) {
        // A hand starts with the last winner, or a random seat when there is none; WinnerSeat is
        // then cleared so the next STOP sets it afresh.
        Seat = WinnerSeat >= 0 && WinnerSeat < SeatCount ? WinnerSeat : Draw(SeatCount);
        ShowMessage(Context->PlayerNames[Seat] + "~gets to play first", 2);
        PlayedCard = NotYet;
        DrawnCard = NotYet;
        TurnDone = false;
        GoStopPending = false;
        WinnerSeat = -1;
        Redraw(false);
        return;
    }

    // The human's card arrives through PlayCardAt between steps; until then this branch returns
    // with nothing changed.
    if (PlayedCard == NotYet) {
        if (Seat != SeatHuman)
            ComputerPlay();
        else if (Players[SeatHuman].HandCount <= 0)
            PlayedCard = NoCard;   // nothing to click: the turn must still go on
        return;
    }

    // Once a card is turned up, one step resolves captures and the following one passes the turn
    // on in the order 0, 1, 2, 0.
    if (DrawnCard >= 0) {
        if (TurnDone) {
            Seat = (Seat + 1) % SeatCount;
            PlayedCard = NotYet;
            DrawnCard = NotYet;
            TurnDone = false;
            GoStopPending = false;
            Redraw(false);
        } else {
            ResolveCaptures();
        }
        return;
    }

    if (PileTop < 0) {
        DrawnCard = NoCard;
        return;
    }
    // The pile is the low end of the card table, indexes 0 to PileTop, taken from the top down.
    DrawnCard = PileTop;
    Context->Cards[DrawnCard].FaceUp = true;
    AppendToTable(DrawnCard);
    --PileTop;
    Redraw(false);
    PlaySound("CARDDOWN");
}

bool TGameEngine::PlayCardAt(int x, int y)
{
    // Nobody plays in a finished game, not even when a loaded one shows the human to move.
    if (GameOver || Seat != SeatHuman || PlayedCard != NotYet)
        return false;
    TGamePlayer& human = Players[SeatHuman];
    const long long width = Context->Theme ? Context->Theme->CardWidth : 0;
    const long long height = Context->Theme ? Context->Theme->CardHeight : 0;
    for (int i = 0; i < human.HandCount; ++i) {
        const int card = human.Hand[i];
        if (!IsCardIndex(card))
            continue;
        const TCardInfo& info = Context->Cards[card];
        // Half-open box: without a theme the size is zero and nothing is hit; a card at X 100 and
        // width 50 takes x from 100 to 149.
        if (info.X <= x && x < info.X + width && info.Y <= y && y < info.Y + height) {
            PlayedCard = card;
            AppendToTable(card);
            human.RemoveFromHand(i);
            Redraw(false);
            PlaySound("CARDDOWN");
            return true;
        }
    }
    return false;
}

void TGameEngine::ComputerPlay()
{
    TGamePlayer& player = Players[Seat];
    const auto& cards = Context->Cards;
    int chosen = -1;   // hand position

    if (Context->Intelligence <= 0) {
        if (player.HandCount > 0)
            chosen = Draw(player.HandCount);
    } else {
        const bool sharp = Context->Intelligence >= 2;
        // The first card of the highest score above the floor wins; a hand whose every card
        // scores at or below the floor plays its first card rather than nothing.
        constexpr long long Floor = -999;
        long long best = Floor;
        int first = -1;
        for (int i = 0; i < player.HandCount; ++i) {
            const int h = player.Hand[i];
            if (!IsCardIndex(h))
                continue;
            if (first < 0)
                first = i;
            const int handKind = cards[h].Kind;
            long long score = 0;
            for (int j = 0; j < TableCount; ++j) {
                const int t = Table[j];
                if (!IsCardIndex(t))
                    continue;
                const int tableKind = cards[t].Kind;
                // Each table card of another month lowers the score by 50 minus the hand kind, one
                // of the same month adds 100 minus both kinds: hand kind 10 against a same-month
                // 20 and one other card scores 70 - 40 = 30.
                if (cards[t].Month != cards[h].Month) {
                    score += handKind - 50;
                    continue;
                }
                score += 100 - tableKind - handKind;
                if (!sharp)
                    continue;
                // At Intelligence 2 or more, captured cards of this month add 50 minus the kind
                // they share with the hand or table card.
                for (int k = 0; k < player.CapturedCount; ++k) {
                    const int p = player.Captured[k];
                    if (!IsCardIndex(p) || cards[p].Month != cards[h].Month)
                        continue;
                    if (cards[p].Kind == handKind)
                        score += 50 - handKind;
                    else if (cards[p].Kind == tableKind)
                        score += 50 - tableKind;
                }
            }
            // Strictly greater, so among equal scores the earlier hand position stays chosen.
            if (score > best) {
                best = score;
                chosen = i;
            }
        }
        if (chosen < 0)
            chosen = first;
    }

    if (chosen < 0) {
        PlayedCard = NoCard;
        return;
    }
    const int card = player.Hand[chosen];
    PlayedCard = card;
    Context->Cards[card].FaceUp = true;
    AppendToTable(card);
    player.RemoveFromHand(chosen);
    Redraw(false);
    PlaySound("CARDDOWN");
}

void TGameEngine::ResolveCaptures()
{
    if (Seat < 0 || Seat >= SeatCount)
        return;
    TGamePlayer& player = Players[Seat];
    const auto& cards = Context->Cards;

    bool trip = false;
    bool capture = false;
    bool pair = false;
    int fours = 0;
    const bool sameMonth = IsCardIndex(PlayedCard) && IsCardIndex(DrawnCard)
        && cards[PlayedCard].Month == cards[DrawnCard].Month;

    // Played and drawn cards already lie on the table, so each list includes the card itself: 2 is
    // one match, 3 a trip left on the table, 4 a whole month; a lone card takes nothing.
    for (const int card : {PlayedCard, DrawnCard}) {
        if (!IsCardIndex(card))
            continue;
        const int month = cards[card].Month;
        std::vector<int> matching;   // card indexes in table order
        for (int i = 0; i < TableCount; ++i)
            if (IsCardIndex(Table[i]) && cards[Table[i]].Month == month)
                matching.push_back(Table[i]);
        const int n = static_cast<int>(matching.size());
        if (n == 3) {
            trip = true;
        } else if (n == 2 || n == 4) {
            capture = true;
            if (n == 4)
                ++fours;
            // A drawn card that finds only the played card of its month makes a pair; with a table
            // card of that month too, the list reaches 3 and it is a trip instead.
            if (n == 2 && sameMonth)
                pair = true;
            // Matches leave the table by card index, not position, because each removal shifts
            // later positions.
            for (const int taken : matching) {
                for (int i = 0; i < TableCount; ++i) {
                    if (Table[i] == taken) {
                        RemoveFromTable(i);
                        break;
                    }
                }
                player.AddCaptured(taken);
            }
        }
    }

    if (trip)
        PlaySound("MADETRIP");
    // Each four-card capture takes a plain card from every rival, twice when both cards made one;
    // a pair and a table swept bare each take one more.
    if (fours >= 1) {
        PlaySound("COLLTRIP");
        TakePlainCards();
        if (fours == 2) {
            PlaySound("COLLTRIP");
            TakePlainCards();
        }
    }
    if (pair)
        TakePlainCards();
    if (capture && TableCount == 0)
        TakePlainCards();

    // Points is read before the redraw, so GO/STOP is queued only when the points after it reach 5
    // and have risen.
    const int before = player.Points;
    Redraw(false);
    if (player.Points >= 5 && player.Points > before)
        GoStopPending = true;

    if (PileTop == -1)
        HandOver = true;

    Dirty[Seat] = true;
    TurnDone = true;
}

void TGameEngine::TakePlainCards()
{
    PlaySound("PULLPLNS");
    if (Seat < 0 || Seat >= SeatCount)
        return;
    // Each other seat gives at most one plain card, the first in its captured order; a seat with
    // none gives nothing.
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (seat == Seat)
            continue;
        TGamePlayer& giver = Players[seat];
        for (int i = 0; i < giver.CapturedCount; ++i) {
            const int card = giver.Captured[i];
            if (!IsCardIndex(card) || !IsPlainKind(Context->Cards[card].Kind))
                continue;
            giver.RemoveCaptured(i);
            Players[Seat].AddCaptured(card);
            Dirty[seat] = true;
            break;
        }
    }
}

void TGameEngine::ShowMessage(const std::string& text, int seconds)
{
    // Input stays off while the modal message is up; without installed prompts the headless ones
    // skip it.
    Context->InputEnabled = false;
    TGamePrompts& prompts = Context->Prompts ? *Context->Prompts : HeadlessPrompts();
    prompts.ShowMessage(*this, text, seconds);
    Context->InputEnabled = true;
}

POINT TGameEngine::MessagePosition(int width, int height) const
{
    // A 600-wide table strip and a 400-high board place a 200 x 100 window at (200, 150).
    return {(TableRect.Width() - width) / 2, (Context->BoardHeight - height) / 2};
}
