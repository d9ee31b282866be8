#include "engine/GameContext.h"

#include <gtest/gtest.h>

// The game's own theme picture is found in the common data folder, as at every start of the game.
TEST(ThemeLoad, DefaultThemeLoadsFromTheDataFolder)
{
    TGameContext context(nullptr);
    ASSERT_EQ(context.Theme->PicturePath, context.CommonFolder + "Themes/Seasons.jpg");
    EXPECT_TRUE(context.Theme->LoadPicture(context.CommonFolder, context.UserFolder));
    EXPECT_EQ(context.Theme->PicturePath, context.CommonFolder + "Themes/Seasons.jpg");
    ASSERT_TRUE(context.Theme->Picture);
    EXPECT_EQ(context.Theme->Picture->Width, 1728);
    EXPECT_EQ(context.Theme->CellWidth, 288);
    // The board of a 1920 x 1080 screen gets its full card size from it.
    EXPECT_EQ(context.FitCardSize(1920, 1080, true), 96);
}
