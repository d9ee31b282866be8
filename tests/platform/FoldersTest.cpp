/*
 * Checks that folders end in one separator: one is added only when missing, an empty path stays
 * empty, and the user data, pictures and common data folders come from the environment, Qt, and
 * nowhere when not installed.
 */
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <cstdlib>

TEST(Folders, AnswerFoldersEndingInASeparator)
{
    EXPECT_EQ(WithTrailingSeparator("/a"), "/a/");
    EXPECT_EQ(WithTrailingSeparator("/a/"), "/a/");
    EXPECT_EQ(WithTrailingSeparator("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(WithTrailingSeparator(""), "");
    EXPECT_EQ(UserDataFolder(), std::string(std::getenv("XDG_DATA_HOME")) + "/");
    EXPECT_EQ(PicturesFolder(),
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString() + "/");
    EXPECT_EQ(CommonDataFolder(), "");   // not installed
}
