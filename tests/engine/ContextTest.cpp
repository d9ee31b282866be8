/*
 * Checks what a TGameContext built with no owner holds before any options are read: its defaults,
 * colours, type sizes, folders and empty hall of fame. It also checks the state of its board
 * surface. Further tests cover how HeroEntry combines the three hall-of-fame arrays, how
 * DataFolderFrom builds a data folder, and that PlayWave reaches the context's sound player only
 * while one is set.
 */
#include "engine/GameHelp.h"
#include "imgutil/DibImage.h"
#include "platform/Dc.h"
#include "platform/Folders.h"
#include "support/TestTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>

TEST(Context, StartsWithEveryDefault)
{
    const TGameContext c(nullptr);
    EXPECT_EQ(c.Owner, nullptr);
    ASSERT_NE(c.Theme, nullptr);
    EXPECT_EQ(std::memcmp(c.VersionTag.data(), "TovakVer01.60", 14), 0);   // zero byte included
    EXPECT_EQ(c.SeatLetters, (std::array<char, 3>{'W', 'Y', 'E'}));
    EXPECT_EQ(c.PlayerNames, (std::array<std::string, 3>{"West Opponent", "Me", "East Opponent"}));
    EXPECT_EQ(c.ProgramVersion, 160);
    EXPECT_EQ(c.FileVersion, 160);
    EXPECT_EQ(c.Intelligence, 1);
    EXPECT_EQ(c.Speed, 1);
    EXPECT_EQ(c.InitialMoney, 30);
    EXPECT_EQ(c.IntSize, 4);
    EXPECT_EQ(c.BoolSize, 1);
    EXPECT_EQ(c.CharSize, 1);
    EXPECT_EQ(c.ColorSize, 4);
    EXPECT_EQ(c.CardRecSize, 32);
    EXPECT_FALSE(c.OptionsDirty);
    EXPECT_FALSE(c.WaitForKey);
    EXPECT_TRUE(c.ComputerHeroes);
    EXPECT_FALSE(c.UseTablePicture);
    EXPECT_FALSE(c.UsePlayerPicture);
    EXPECT_TRUE(c.SoundOn);
    EXPECT_EQ(c.BorderColor, RGB(153, 0, 0));
    EXPECT_EQ(c.TableColor, RGB(81, 40, 0));
    EXPECT_EQ(c.PlayerColor, RGB(81, 40, 0));
    EXPECT_EQ(c.InkColor, RGB(0, 0, 0));
    EXPECT_EQ(c.TurnPanelColor, RGB(184, 114, 114));
    EXPECT_EQ(c.PanelColor, RGB(153, 153, 153));
    EXPECT_EQ(c.PairMatchColor, RGB(238, 238, 0));
    EXPECT_EQ(c.PairColor, RGB(0, 221, 0));
    EXPECT_EQ(c.TripleColor, RGB(238, 0, 0));
    EXPECT_EQ(c.FourColor, RGB(221, 0, 221));
    EXPECT_TRUE(c.TablePicturePath.empty());
    EXPECT_TRUE(c.PlayerPicturePath.empty());
    EXPECT_TRUE(c.CardBackPath.empty());
    EXPECT_TRUE(c.UserOptionsPath.empty());
    EXPECT_TRUE(c.SharedOptionsPath.empty());
    // Saved games are the player's: the dialogs open in the user's data folder.
    EXPECT_EQ(c.GameFolder, c.UserFolder);
    // HeroAmounts and HeroKinds are fixed arrays of HeroCount entries while HeroNames is a vector,
    // so HeroEntry must give an empty name for any index past the names, as for entry 3 below.
    for (int i = 0; i < HeroCount; ++i) {
        EXPECT_EQ(c.HeroAmounts[i], 0);
        EXPECT_EQ(c.HeroKinds[i], 0);
    }
    EXPECT_TRUE(c.HeroNames.empty());
    EXPECT_EQ(c.HeroEntry(3).Name, "");
    // Only month and season are compared; the card lists are covered by the card tests.
    for (int m = 0; m < MonthCount; ++m) {
        EXPECT_EQ(c.MonthTable[m].Month, StandardMonths[m].Month);
        EXPECT_EQ(c.MonthTable[m].Season, StandardMonths[m].Season);
    }
    EXPECT_EQ(c.ScoreRules[10].Kind, 40);
    EXPECT_EQ(c.ScoreRules[0].AllPoints, 10);
    EXPECT_FALSE(c.Help->IsOpen());
    EXPECT_EQ(c.RegOptions.Version, 160);
    EXPECT_EQ(c.RegOptions.StyleLetter, 'W');

    // The theme picture sits below the common folder; stored pictures with no path stay unloaded.
    EXPECT_EQ(c.Theme->PicturePath, c.CommonFolder + "Themes/Seasons.jpg");
    EXPECT_EQ(c.TablePicture, nullptr);
    EXPECT_EQ(c.PlayerPicture, nullptr);
    EXPECT_EQ(c.Theme->BackPicture, nullptr);

    // The board surface draws black, with black text on the panel colour, transparent, halftone.
    ASSERT_NE(c.Board, nullptr);
    // ASSERT_NE stops the test before the reads below would dereference a null device context.
    const Dc* dc = c.Board->DC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->CurrentBrush().Color, RGB(0, 0, 0));
    EXPECT_EQ(dc->CurrentPen(), (Pen{RGB(0, 0, 0), 1}));
    EXPECT_EQ(dc->CurrentFont().Face, "Arial");
    EXPECT_FALSE(dc->CurrentFont().Bold);
    EXPECT_FALSE(dc->CurrentFont().Italic);
    EXPECT_EQ(dc->GetTextColor(), RGB(0, 0, 0));
    // The background colour is the panel colour's default, RGB(153, 153, 153).
    EXPECT_EQ(dc->GetBkColor(), RGB(153, 153, 153));
    EXPECT_EQ(dc->GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc->GetStretchBltMode(), HALFTONE);
}

TEST(Context, HallOfFameEntriesReadTheParallelArrays)
{
    TGameContext c(nullptr);
    c.HeroAmounts[0] = 50;
    c.HeroKinds[0] = HeroMachine;
    c.HeroAmounts[1] = 20;
    c.HeroKinds[1] = HeroHuman;
    // Names is shorter than the amounts and kinds, so entry 1 has an amount and a kind but no
    // name.
    c.HeroNames = {"East Opponent"};   // shorter than the entries
    EXPECT_EQ(c.HeroEntry(0).Name, "East Opponent");
    EXPECT_EQ(c.HeroEntry(0).Amount, 50);
    // A missing name reads as empty while Kind still comes from HeroKinds.
    EXPECT_EQ(c.HeroEntry(1).Name, "");
    EXPECT_EQ(c.HeroEntry(1).Kind, HeroHuman);
}

TEST(DataFolders, BothEndInTheProgramsFolderName)
{
    // A trailing separator is not doubled, and a folder ending in a backslash keeps it and then
    // gains the name with a forward slash.
    EXPECT_EQ(TGameContext::DataFolderFrom("/usr/share"), "/usr/share/Tovak/");
    EXPECT_EQ(TGameContext::DataFolderFrom("/usr/share/"), "/usr/share/Tovak/");
    EXPECT_EQ(TGameContext::DataFolderFrom("C:\\Data\\"), "C:\\Data\\Tovak/");
    // A folder that cannot be found falls back to the program folder.
    EXPECT_EQ(TGameContext::DataFolderFrom(""), ProgramFolder() + "Tovak/");

    const TGameContext c(nullptr);
    // The test needs XDG_DATA_HOME set in its environment; the user folder is that value plus
    // /Tovak/.
    EXPECT_EQ(c.UserFolder, std::string(std::getenv("XDG_DATA_HOME")) + "/Tovak/");
    // The test program is not installed, so the common folder is the program's own.
    EXPECT_EQ(c.CommonFolder, ProgramFolder() + "Tovak/");
    // ProgramFolder adds the trailing slash that the Qt directory path lacks.
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath().toStdString() + "/");
}

TEST(PlayWave, GoesToTheSoundPlayer)
{
    // The test table routes the context's sounds to a recorder, so each name played can be read
    // back.
    TTestTable t;
    EXPECT_TRUE(t.Context->PlayWave("WONHAND"));
    EXPECT_EQ(t.Sounds->Played, std::vector<std::string>{"WONHAND"});

    // The engine asks only while sound is on.
    t.Context->SoundOn = false;
    // With PlayedCard cleared, a step for seat 0 makes the engine play a card; the recorder must
    // still hold only the one name from above.
    t.Engine->NewDeal();
    t.Engine->Seat = 0;
    t.Engine->PlayedCard = -1;
    t.Engine->Step();
    EXPECT_NE(t.Engine->PlayedCard, -1);
    EXPECT_EQ(t.Sounds->Played.size(), 1u);

    // Once the sound player is gone, PlayWave reports false.
    t.Context->Sounds.reset();
    EXPECT_FALSE(t.Context->PlayWave("WONHAND"));
}
