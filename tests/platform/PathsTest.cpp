/*
 * Checks the split of a path at its last slash or backslash: the folder keeps that separator, so
 * folder plus name always gives the path back, and a path without a separator has an empty folder.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

TEST(Paths, SplitAtTheLastSeparatorOfEitherKind)
{
    struct Case {
        const char* Path;
        const char* Folder;
        const char* Name;
        bool Separator;
    };
    const Case cases[] = {
        {"/home/me/Tovak/Themes/Seasons.jpg", "/home/me/Tovak/Themes/", "Seasons.jpg", true},
        {"C:\\Tovak\\Themes\\Seasons.jpg", "C:\\Tovak\\Themes\\", "Seasons.jpg", true},
        {"C:\\Tovak/Themes\\Seasons.jpg", "C:\\Tovak/Themes\\", "Seasons.jpg", true},   // mixed
        {"Seasons.jpg", "", "Seasons.jpg", false},
        {"/home/me/", "/home/me/", "", true},
        {"\\", "\\", "", true},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(FolderOfPath(c.Path), c.Folder);
        EXPECT_EQ(FileNameOfPath(c.Path), c.Name);
        EXPECT_EQ(HasSeparator(c.Path), c.Separator);
        EXPECT_EQ(FolderOfPath(c.Path) + FileNameOfPath(c.Path), c.Path);
    }
    // The index of the last separator of either kind: in "a/b\c" the backslash at 3 comes after
    // the slash at 1. A path with none gives npos.
    EXPECT_EQ(LastSeparator("a/b\\c"), 3u);
    EXPECT_EQ(LastSeparator("abc"), std::string_view::npos);
}
