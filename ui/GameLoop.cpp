// The game timer and the end of a hand.
#include "engine/GamePrompts.h"
#include "look/UiGlobals.h"
#include "ui/HighHandsDialog.h"
#include "ui/MainWindow.h"

#include <algorithm>
#include <string>

void GameTimerProc()
{
    TTovScr* window = MainScreen;
    if (!window || !window->Context)
        return;
    if (!window->Context->InputEnabled)
        return;
    if (!window->Engine) {
        window->PaintStartScreen();
        return;
    }

    window->KillGameTimer();
    TGameEngine* engine = window->Engine.get();
    // A finished game (one loaded after its end) takes no more steps: its last hand was settled.
    if (engine->GameOver)
        return;
    // A step may open a modal window; if anything replaced the game meanwhile, this tick is over.
    const auto same = [&] { return window->Engine.get() == engine; };

    const int seat = engine->Seat;
    engine->Step();
    window->RepaintNow();
    if (!same())
        return;
    if (engine->Seat != seat || engine->GoStopPending) {
        engine->Step();
        window->RepaintNow();
        if (!same())
            return;
    }

    if (engine->HandOver) {
        window->RepaintNow();
        window->EndHand();
        if (!same())
            return;
        if (!engine->GameOver) {
            engine->NewDeal();
            window->RepaintNow();
            window->RestartTimer();
        }
        return;
    }
    if (engine->GameOver || (engine->Seat == SeatHuman && engine->PlayedCard == NotYet))
        return;   // the human's click restarts the timer
    window->RestartTimer();
}

void TTovScr::KillGameTimer()
{
    if (TimerId != 0 && Clock)
        Clock->Stop(TimerId);
    TimerId = 0;
}

void TTovScr::RestartTimer()
{
    KillGameTimer();
    if (Clock)
        TimerId = Clock->Start(TimerPeriod, GameTimerProc);
}

void TTovScr::EndHand()
{
    TGameContext& c = *Context;
    TGameEngine& e = *Engine;
    const auto play = [&c](const char* name) {
        if (c.SoundOn)
            c.PlayWave(name);
    };

    const int w = e.WinnerSeat;
    if (w < 0 || w >= SeatCount) {
        e.ShowMessage("Nobody won that hand!", 2);
        return;
    }

    TGamePlayer& winner = e.Players[w];
    const int before = winner.Money;
    const int richest = e.SettleMoney();
    const int gain = winner.Money - before;
    play("WONHAND");

    const std::string& name = c.PlayerNames[w];
    std::string text = name + "~won that hand with~" + std::to_string(winner.Points) + " Points and "
        + std::to_string(winner.Gos) + " Gos~ ~" + name + " made $" + std::to_string(gain) + "!";

    // Decided on the hall as it is stored now: another running copy may have made room in it.
    bool qualifies = false;
    c.EnterHallOfFame([&] {
        qualifies = std::any_of(c.HeroAmounts.begin(), c.HeroAmounts.end(),
                                [gain](std::int32_t amount) { return amount < gain; });
        if (!qualifies || w == SeatHuman || !c.ComputerHeroes)
            return false;
        // The smallest amount goes: the last of equal positive ones, the first of the empty ones.
        int best = 999999999;
        int chosen = -1;
        for (int i = 0; i < HeroCount; ++i) {
            const int amount = c.HeroAmounts[i];
            const bool take = i == 0 ? amount <= 999999999 : amount < best || (amount == best && best > 0);
            if (take) {
                best = amount;
                chosen = i;
            }
        }
        if (chosen < 0)
            return false;
        c.HeroAmounts[chosen] = gain;
        if (c.HeroNames.size() <= static_cast<std::size_t>(chosen))
            c.HeroNames.resize(static_cast<std::size_t>(chosen) + 1);
        c.HeroNames[chosen] = name;
        c.HeroKinds[chosen] = HeroMachine;
        return true;
    });
    const bool humanHero = qualifies && w == SeatHuman;
    if (humanHero) {
        text += "~ ~Congratulations!  Your Earnings qualify";
        text += "~for the Tovak Hall of Heroes!";
    } else if (qualifies && c.ComputerHeroes) {
        text += "~ ~Yikes!  " + name + "~gets to enter the Tovak Hall of Heroes!";
        play("DRUMROLL");
    }

    e.ShowMessage(text, 4);

    if (humanHero) {
        play("DRUMROLL");
        // Input stays off while the dialog runs; the focus comes back here afterwards.
        RunHighHands(c, gain, this);
    }

    if (e.GameOver) {
        const int top = std::clamp(richest, 0, SeatCount - 1);
        play(top == SeatHuman ? "CONGRATS" : "COMPWON");
        e.ShowMessage(c.PlayerNames[top] + "~won the Game with $" + std::to_string(e.Players[top].Money)
                          + "~ ~Press New to begin another game",
                      4);
        e.Redraw(true);
        RepaintNow();
    }
}
