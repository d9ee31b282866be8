#include "ui/AppMain.h"

#include "look/SysColors.h"
#include "look/UiGlobals.h"
#include "platform/widgets/Presenters.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <algorithm>
#include <cfenv>

std::string ArgumentLine(const QStringList& arguments)
{
    // The program's own path is left out: on this system every path holds "/", and a folder
    // whose name starts with "d" would otherwise end the program at once. The switch sign is
    // looked for among the first 1000 characters, its letter one further.
    constexpr std::size_t kept = 1001;
    std::string line;
    for (qsizetype i = 1; i < arguments.size() && line.size() < kept; ++i) {
        if (i > 1)
            line += ' ';
        line += arguments[i].toStdString();
    }
    if (line.size() > kept)
        line.resize(kept);
    return line;
}

bool StartSwitchSet(const std::string& line)
{
    const std::size_t end = std::min<std::size_t>(line.size(), 1000);
    for (std::size_t i = 0; i < end; ++i) {
        if (line[i] == '\0')
            return false;
        if (line[i] == '/' || line[i] == '-') {
            // Only the character after the first switch sign counts, even past the 1000.
            return i + 1 < line.size() && (line[i + 1] == 'd' || line[i + 1] == 'D');
        }
    }
    return false;
}

void ApplyStandardLook()
{
    QFont font("sans-serif");
    font.setPixelSize(UiFontHeight);
    QApplication::setFont(font);
    ChReset();
    SetSColor(KpSysColor::Paper, UiFaceColors[2]);
    SetSColor(KpSysColor::Light, UiFaceColors[2]);
    SetSColor(KpSysColor::Face, UiFaceColors[2]);
    SetSColor(KpSysColor::Highlight, UiFaceColors[3]);
    ChFinish();
}

void NameTheProgram() { QCoreApplication::setApplicationName("Tovak"); }

int AppMain(const QStringList& arguments, std::function<void()> afterFirstPaint)
{
    NameTheProgram();
    InstallWidgetPresenters();
    ApplyStandardLook();
    if (StartSwitchSet(ArgumentLine(arguments)))
        return 0;
    // Floating-point faults go on with their default results instead of trapping.
    fedisableexcept(FE_ALL_EXCEPT);

    QApplication::setQuitOnLastWindowClosed(false);
    TTovScr window;
    window.WhenClosed = [] { QCoreApplication::quit(); };
    window.WhenFirstPainted = std::move(afterFirstPaint);
    window.show();
    return QApplication::exec();
}
