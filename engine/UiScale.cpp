#include "engine/UiScale.h"

#include "engine/GameContext.h"
#include "kit/KpSysColors.h"
#include "ui/UiGlobals.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

char SizeLetterForWorkArea(int workWidth, int workHeight)
{
    struct Row {
        int Width;
        int Height;
        char Letter;
    };
    static constexpr std::array<Row, 6> Rows = {{
        {1900, 1500, 'c'},
        {1510, 1190, 'g'},
        {1270, 1030, 'e'},
        {960, 850, 'h'},
        {800, 710, 'j'},
        {760, 630, 'l'},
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

const TUiSize& UiSizeFor(char sizeLetter)
{
    static constexpr std::array<TUiSize, 8> Sizes = {{
        {'n', "Normal", 1.0f, 1.0f, 11, 1},
        {'l', "Large", 53.0f / 44.0f, 19.0f / 16.0f, 13, 1},
        {'j', "Jumbo", 61.0f / 44.0f, 22.0f / 16.0f, 15, 1},
        {'h', "Huge", 72.0f / 44.0f, 27.0f / 16.0f, 18, 2},
        {'e', "Enormous", 2.0f, 33.0f / 16.0f, 22, 2},
        {'g', "Gigantic", 105.0f / 44.0f, 38.0f / 16.0f, 26, 2},
        {'c', "Colossal", 3.0f, 3.0f, 33, 3},
        {'s', "Super", 4.0f, 4.0f, 44, 3},
    }};
    for (const TUiSize& size : Sizes)
        if (size.Letter == sizeLetter)
            return size;
    return Sizes[0];
}

void SetUiGlobals(char styleLetter, char sizeLetter, bool altButtonLook)
{
    UiStyleLetter = styleLetter;
    UiSizeLetter = sizeLetter;
    UiAltButtonLook = altButtonLook;

    const TUiSize& size = UiSizeFor(sizeLetter);
    UiScaleX = size.ScaleX;
    UiScaleY = size.ScaleY;
    UiFontHeight = size.FontHeight;
    UiLineWidth = size.LineWidth;

    UiFont.Height = UiFontHeight;
}

void SetUiStyleColors(char styleLetter)
{
    ChReset();
    if (styleLetter == 'S') {
        SetSColor(KpSysColor::Paper, UiFaceColors[0]);
        SetSColor(KpSysColor::Light, UiFaceColors[0]);
        SetSColor(KpSysColor::Face, UiFaceColors[1]);
    } else {
        SetSColor(KpSysColor::Paper, UiFaceColors[2]);
        SetSColor(KpSysColor::Light, UiFaceColors[2]);
        SetSColor(KpSysColor::Face, UiFaceColors[2]);
    }
    SetSColor(KpSysColor::Highlight, UiFaceColors[3]);
    ChFinish();
}

void TGameContext::SetUiScale(char styleLetter, char sizeLetter, bool altButtonLook)
{
    SetUiGlobals(styleLetter, sizeLetter, altButtonLook);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        TFont standard;
        standard.Face = "sans-serif";
        standard.Height = UiFontHeight;
        QApplication::setFont(ToQFont(standard));
    }
    SetUiStyleColors(styleLetter);
}

int TGameContext::FitCardSize(int boardWidth, int boardHeight, bool apply)
{
    const float f =
        std::min(static_cast<float>(boardHeight) / 768.0f, static_cast<float>(boardWidth) * (1.0f / 1024.0f));
    const int n = static_cast<int>(f * 66.0f + 0.5f);
    const int q = n / 6, r = n % 6;
    // A board too small (or of no size at all) for a card gives width 0, never a negative one.
    int w = std::max(0, r < 3 ? 6 * q : 6 * q + 6);
    if (!apply)
        return std::min(w, 200);
    if (!Theme)
        return w;
    w = std::min(w, Theme->CellWidth);
    w = std::max(w, 0);
    Theme->CardWidth = w;
    Theme->CardHeight = w + w / 2;
    Theme->TokenWidth = (2 * w) / 3;
    Theme->TokenHeight = w / 2;
    return w;
}

void TGameContext::SelectBoardFont(int points, COLORREF textColor, bool bold, bool transparent,
                                   COLORREF backColor)
{
    if (!Board)
        return;
    constexpr std::int8_t AnsiCharset = 0;
    Board->SetFont("Arial", static_cast<std::int16_t>(points), bold ? 700 : 400, 0, AnsiCharset, textColor,
                   backColor, transparent ? 1 : 0);
}

namespace {

// The text split into its characters, each the bytes of one UTF-8 sequence; stray continuation
// bytes stay with the character before them.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> out;
    for (const char c : text) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (continuation && !out.empty())
            out.back() += c;
        else
            out.emplace_back(1, c);
    }
    return out;
}

std::string Join(const std::vector<std::string>& chars, std::size_t from, std::size_t to)
{
    std::string s;
    for (std::size_t i = from; i < to; ++i)
        s += chars[i];
    return s;
}

}

std::string TGameContext::ShortenText(const std::string& text, int maxWidth, const TFont& font)
{
    const QFontMetrics metrics(ToQFont(font));
    const auto width = [&](const std::string& s) {
        return metrics.horizontalAdvance(QString::fromStdString(s));
    };
    if (width(text) <= maxWidth)
        return text;
    // Cut on character boundaries, never inside a UTF-8 sequence.
    const std::vector<std::string> chars = Characters(text);
    const std::size_t count = chars.size();
    const std::string prefix = Join(chars, 0, std::min<std::size_t>(3, count)) + "...";
    const int room = maxWidth - width(prefix);
    std::string tail;
    for (std::size_t n = count > 3 ? count - 3 : 0; n >= 1; --n) {
        tail = Join(chars, count - n, count);
        if (width(tail) <= room)
            break;
    }
    return prefix + tail;
}

std::string TGameContext::MakeTimeStamp(const std::tm& at)
{
    const long date = (at.tm_year + 1900L) * 10000L + (at.tm_mon + 1L) * 100L + at.tm_mday;
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", at.tm_hour, at.tm_min, at.tm_sec);
    return std::to_string(date) + time;
}

std::string TGameContext::MakeTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return MakeTimeStamp(local);
}
