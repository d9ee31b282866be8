// The context's interface scale, fonts and text utilities.
#include "engine/GameContext.h"
#include "look/UiSizes.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

void TGameContext::SetUiScale(char styleLetter, char sizeLetter, bool altButtonLook)
{
    SetUiGlobals(styleLetter, sizeLetter, altButtonLook);
    SetUiApplicationFont();
    SetUiStyleColors(styleLetter);
}

int TGameContext::FitCardSize(int boardWidth, int boardHeight, bool apply)
{
    // f is the tighter of the ratios to a 1024x768 board, and n is the card width scaled from 66
    // and then rounded to the nearest multiple of 6: a 1280x1024 board gives f 1.25 and n 83 (13
    // sixes and 5), so w is 84.
    const float f =
        std::min(static_cast<float>(boardHeight) / 768.0f, static_cast<float>(boardWidth) * (1.0f / 1024.0f));
    const int n = static_cast<int>(f * 66.0f + 0.5f);
    const int q = n / 6, r = n % 6;
    // A board too small (or of no size at all) for a card gives width 0, never a negative one.
    int w = std::max(0, r < 3 ? 6 * q : 6 * q + 6);
    // Without apply the width is only reported, capped at 200, and the theme is left alone.
    if (!apply)
        return std::min(w, 200);
    // With no theme, w comes back with no cap at all.
    if (!Theme)
        return w;
    w = std::min(w, Theme->CellWidth);
    w = std::max(w, 0);
    Theme->CardWidth = w;
    // Cards are 1.5 times as tall as wide, and tokens are two thirds by one half of w: w 84 gives
    // cards of 84x126 and tokens of 56x42.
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
        // A byte of the form 10xxxxxx continues a UTF-8 sequence; one at the very start begins its
        // own entry.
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
    // Three or fewer characters give no tail, so such text comes back whole with "..." added.
    const std::string prefix = Join(chars, 0, std::min<std::size_t>(3, count)) + "...";
    const int room = maxWidth - width(prefix);
    std::string tail;
    // Tries the longest tail first, one character less each round; when even one character does
    // not fit, that last character is kept all the same.
    for (std::size_t n = count > 3 ? count - 3 : 0; n >= 1; --n) {
        tail = Join(chars, count - n, count);
        if (width(tail) <= room)
            break;
    }
    return prefix + tail;
}

std::string TGameContext::MakeTimeStamp(const std::tm& at)
{
    // Year, month and day are packed as one decimal number, then hhmmss follows: 14 digits for a
    // four-digit year.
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
