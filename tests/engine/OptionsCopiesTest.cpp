// Three running copies of the game on one options file, in random turns, against what a player
// expects of the file: every setting as the last Save that changed it left it, and the hall of
// fame as the hand ends, High Hands and Clear Hands made it, the ten best, none twice.
#include "OptionsFixture.h"

#include "engine/OptionsStore.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <gmock/gmock.h>
#include <map>
#include <optional>
#include <random>

namespace {

// The settings a step changes, as a player sees them.
enum TSetting { West, Speed, Money, Intelligence, SettingCount };

std::int32_t ValueOf(const TGameContext& c, TSetting s)
{
    switch (s) {
    case West:
        return std::stoi(c.PlayerNames[0].substr(1));
    case Speed:
        return c.Speed;
    case Money:
        return c.InitialMoney;
    default:
        return c.Intelligence;
    }
}

void SetValue(TGameContext& c, TSetting s, std::int32_t v)
{
    switch (s) {
    case West:
        c.PlayerNames[0] = "W" + std::to_string(v);
        break;
    case Speed:
        c.Speed = v;
        break;
    case Money:
        c.InitialMoney = v;
        break;
    default:
        c.Intelligence = v;
        break;
    }
}

using THall = std::vector<std::pair<std::int32_t, std::string>>;

THall HallOf(const TGameContext& c)
{
    THall hall;
    for (int i = 0; i < HeroCount; ++i)
        if (const THighHandEntry e = c.HeroEntry(i); e.Amount > 0)
            hall.emplace_back(e.Amount, e.Name);
    std::sort(hall.rbegin(), hall.rend());
    return hall;
}

// The ten best stay.
void Keep(THall& hall)
{
    std::sort(hall.rbegin(), hall.rend());
    if (hall.size() > static_cast<std::size_t>(HeroCount))
        hall.resize(HeroCount);
}

bool Qualifies(const std::array<std::int32_t, HeroCount>& amounts, std::int32_t gain)
{
    return std::any_of(amounts.begin(), amounts.end(), [gain](std::int32_t a) { return a < gain; });
}

struct TFigures {
    int Steps = 0, OptionSaves = 0, HandEnds = 0, ComputerEntries = 0, PlayerEntries = 0, PlayerSaves = 0,
        HighHandsSaves = 0, Clears = 0, Restarts = 0, FullHalls = 0;
};

struct TCopy {
    std::unique_ptr<TGameContext> Context;
    // The High Hands dialog of a player's hand, open while the other copies go on: its list,
    // and the amount to enter.
    std::optional<std::int32_t> Dialog;
    std::array<std::int32_t, HeroCount> DialogAmounts{};
    std::vector<std::string> DialogNames;
    std::array<std::int32_t, HeroCount> DialogKinds{};
};

class OptionsCopies : public OptionsTest {
protected:
    // Stops at the first step whose file is not what the player expects.
    void Run(unsigned seed, int steps, TFigures& figures);
};

void OptionsCopies::Run(unsigned seed, int steps, TFigures& figures)
{
    const std::string path = User + UserOptionsName;
    std::mt19937 random(seed);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    // The file as the player expects it.
    std::array<std::int32_t, SettingCount> settings{};
    THall hall;
    {
        auto first = Load();
        first->PlayerNames[0] = "W0";
        first->SaveOptions();
        for (int s = 0; s < SettingCount; ++s)
            settings[s] = ValueOf(*first, static_cast<TSetting>(s));
    }
    std::array<TCopy, 3> copies;
    for (TCopy& copy : copies)
        copy.Context = Load();
    auto reader = Fresh();

    int names = 0;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
        TCopy& copy = copies[below(3)];
        TGameContext& c = *copy.Context;
        const int what = below(100);
        if (copy.Dialog && what < 70) {
            // The player is still typing the name.
        } else if (copy.Dialog) {
            // The player enters the name and saves; the list is the one the dialog opened with.
            c.HeroAmounts = copy.DialogAmounts;
            c.HeroNames = copy.DialogNames;
            c.HeroKinds = copy.DialogKinds;
            const std::string name = "H" + std::to_string(++names);
            Enter(c, *copy.Dialog, name, HeroHuman);
            c.SaveOptions(TOptionsSave::HallOfFameByPlayer);
            hall.emplace_back(*copy.Dialog, name);
            Keep(hall);
            copy.Dialog.reset();
            ++figures.PlayerSaves;
        } else if (what < 25) {
            const auto s = static_cast<TSetting>(below(SettingCount));
            const std::int32_t limit = s == Speed ? 5 : s == Intelligence ? 3 : 1000;
            std::int32_t v = ValueOf(c, s);
            while (v == ValueOf(c, s))
                v = below(limit) + (s == Money ? 1 : 0);
            SetValue(c, s, v);
            c.SaveOptions();
            settings[s] = v;
            ++figures.OptionSaves;
        } else if (what < 75) {
            // A hand end; amounts are told apart by their last three digits. Small ones are the
            // more frequent, so that a new entry is often the smallest of a full hall.
            const std::int32_t gain = (1 + below(1 + below(999))) * 1000 + step % 1000;
            const bool player = below(3) == 0;
            const std::string name = "M" + std::to_string(++names);
            bool qualified = false;
            c.EnterHallOfFame([&] {
                qualified = Qualifies(c.HeroAmounts, gain);
                if (!qualified || player)
                    return false;
                Enter(c, gain, name, HeroMachine);
                return true;
            });
            EXPECT_EQ(qualified, hall.size() < static_cast<std::size_t>(HeroCount) || hall.back().first < gain);
            if (qualified && player) {
                copy.Dialog = gain;
                copy.DialogAmounts = c.HeroAmounts;
                copy.DialogNames = c.HeroNames;
                copy.DialogKinds = c.HeroKinds;
            } else if (qualified) {
                hall.emplace_back(gain, name);
                Keep(hall);
                ++figures.ComputerEntries;
            }
            figures.PlayerEntries += qualified && player ? 1 : 0;
            ++figures.HandEnds;
        } else if (what < 85) {
            c.SaveOptions(TOptionsSave::HallOfFameByPlayer);
            ++figures.HighHandsSaves;
        } else if (what < 92) {
            // Clear Hands takes the entries this copy shows.
            for (const auto& shown : HallOf(c))
                hall.erase(std::remove(hall.begin(), hall.end(), shown), hall.end());
            c.HeroNames.clear();
            c.HeroAmounts.fill(0);
            c.HeroKinds.fill(0);
            c.SaveOptions(TOptionsSave::HallOfFameByPlayer);
            ++figures.Clears;
        } else {
            copy.Context.reset();
            copy.Context = Load();
            ++figures.Restarts;
        }
        ++figures.Steps;
        figures.FullHalls += hall.size() == static_cast<std::size_t>(HeroCount) ? 1 : 0;

        ASSERT_TRUE(reader->ReadOptionsFile(path, true));
        for (int s = 0; s < SettingCount; ++s)
            ASSERT_EQ(ValueOf(*reader, static_cast<TSetting>(s)), settings[s]) << "setting " << s;
        ASSERT_EQ(HallOf(*reader), hall);
        ASSERT_THAT(Prompts, testing::IsEmpty());
    }
}

TEST_F(OptionsCopies, RandomTurnsOfThreeCopiesLoseNothingAPlayerSaved)
{
    // A longer run by hand: TOVAK_COPIES_STEPS=5000 (and TOVAK_COPIES_SEED).
    const char* steps = std::getenv("TOVAK_COPIES_STEPS");
    const char* seed = std::getenv("TOVAK_COPIES_SEED");
    TFigures f;
    Run(seed ? static_cast<unsigned>(std::atoi(seed)) : 48u, steps ? std::atoi(steps) : 300, f);
    std::printf("steps %d: option saves %d, hand ends %d (computer entries %d, player entries %d, player "
                "saves %d), High Hands saves %d, clears %d, restarts %d, steps with a full hall %d\n",
                f.Steps, f.OptionSaves, f.HandEnds, f.ComputerEntries, f.PlayerEntries, f.PlayerSaves,
                f.HighHandsSaves, f.Clears, f.Restarts, f.FullHalls);
}

}
