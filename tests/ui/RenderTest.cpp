// Renders the message window, the GO/STOP prompt and the button bar to PNG files for looking at
// them by eye; runs only when TOVAK_RENDER_DIR names a folder.
#include "support/UiSizeFixture.h"

#include "engine/GameContext.h"
#include "engine/GamePlayer.h"
#include "ui/ButtonBar.h"
#include "ui/GoStopPrompt.h"
#include "ui/MessageWindow.h"

#include <QDir>
#include <cstdlib>

namespace {

class Render : public UiSizeTest {};

TEST_F(Render, WindowsToPng)
{
    const char* dir = std::getenv("TOVAK_RENDER_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "set TOVAK_RENDER_DIR to write the pictures";
    const QDir out(QString::fromLocal8Bit(dir));
    TGameContext context(nullptr);
    TGamePlayer player(&context, 1, 30);
    player.Points = 5;
    for (char size : {'n', 'h'}) {
        SetSize(size);
        const QString tag(size);
        TGameMsg msg(context, "West Opponent~called STOP!~and won $12", 3);
        EXPECT_TRUE(UiSizeTest::Render(msg).save(out.filePath("msg-" + tag + ".png")));
        TGoStop both(context, player, true);
        EXPECT_TRUE(UiSizeTest::Render(both).save(out.filePath("gostop-" + tag + ".png")));
        TGoStop stopOnly(context, player, false);
        EXPECT_TRUE(UiSizeTest::Render(stopOnly).save(out.filePath("stop-" + tag + ".png")));
        QWidget window;
        window.resize(400, size == 'n' ? 600 : 1000);
        WTovCnt bar(&window);
        bar.RefreshImages();
        EXPECT_TRUE(UiSizeTest::Render(bar).save(out.filePath("bar-" + tag + ".png")));
    }
}

}
