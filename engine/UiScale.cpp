#include "engine/UiScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>

char SizeLetterForWorkArea(int workWidth, int workHeight)
{
    struct Row {
        int Width;
        int Height;
        char Letter;
    };
    static constexpr std::array<Row, 6> Rows = {{
        {1900, 1500, 'c'}, {1510, 1190, 'g'}, {1270, 1030, 'e'},
        {960, 850, 'h'},   {800, 710, 'j'},   {760, 630, 'l'},
    }};
    // Room is kept for the taskbar and the window's title.
    const int h = workHeight - 60;
    for (const Row& row : Rows)
        if (workWidth > row.Width && h > row.Height)
            return row.Letter;
    return 'n';
}

char SizeLetterForScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 'n';
    const QRect area = screen->availableGeometry();
    if (area.isEmpty())
        return 'n';
    return SizeLetterForWorkArea(area.width(), area.height());
}
