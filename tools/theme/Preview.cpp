#include "Preview.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// Token image of each card of each month, in the deck's order; 0 is a plain card.
constexpr int DeckTokens[12][4] = {
    {8, 14, 0, 0}, {2, 15, 0, 0}, {9, 14, 0, 0}, {1, 12, 16, 0}, {3, 15, 0, 0}, {1, 11, 14, 0},
    {7, 16, 0, 0}, {1, 13, 0, 0}, {5, 15, 0, 0}, {4, 16, 0, 0},  {1, 10, 0, 0}, {1, 6, 0, 0},
};

struct Metrics {
    int cellW, cellH, tokenW, tokenH;
};

Metrics MetricsOf(const QImage& theme)
{
    const int w = theme.width(), h = theme.height();
    Metrics m;
    m.cellW = w / 6;
    m.cellH = (h < 3 * (w / 4)) ? h / 3 : w / 4;
    m.tokenW = (2 * (w / 6)) / 3;
    m.tokenH = m.cellH / 3;
    return m;
}

void DrawCard(QPainter& p, const QImage& theme, const Metrics& m, int month, int token, int x, int y, int cw)
{
    const int ch = cw + cw / 2, tw = (2 * cw) / 3, th = cw / 2;
    const QRect cell(((month - 1) % 6) * m.cellW, ((month - 1) / 6) * m.cellH, m.cellW, m.cellH);
    p.drawImage(QPoint(x, y),
                theme.copy(cell).scaled(cw, ch, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (token > 0) {
        const QRect tc(((token - 1) % 6) * m.cellW, 2 * m.cellH + ((token - 1) / 6) * m.tokenH, m.tokenW,
                       m.tokenH);
        p.drawImage(QPoint(x + cw - tw, y),
                    theme.copy(tc).scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(x, y, cw, ch);
}

}

namespace {

// One sheet: the 48 cards in month columns at card width cw, the card backs in the last row.
QImage Sheet(const QImage& theme, const QString& backDir, int cw)
{
    const Metrics m = MetricsOf(theme);
    const int ch = cw + cw / 2;
    QImage out(12 * (cw + 4) + 12, 5 * (ch + 4) + 24, QImage::Format_RGB32);
    out.fill(QColor(0x1f, 0x6b, 0x3a));
    QPainter p(&out);
    for (int month = 1; month <= 12; ++month)
        for (int k = 0; k < 4; ++k)
            DrawCard(p, theme, m, month, DeckTokens[month - 1][k], 8 + (month - 1) * (cw + 4),
                     8 + k * (ch + 4), cw);
    int x = 8;
    for (const QString& name : QDir(backDir).entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
        const QImage back =
            QImage(backDir + "/" + name).scaled(cw, ch, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(x, 16 + 4 * (ch + 4), back);
        p.setPen(Qt::black);
        p.drawRect(x, 16 + 4 * (ch + 4), cw, ch);
        x += cw + 8;
    }
    return out;
}

}

bool WritePreview(const QString& themePath, const QString& backDir, const QString& outPath)
{
    const QImage theme = QImage(themePath).convertToFormat(QImage::Format_RGB32);
    if (theme.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(themePath));
        return false;
    }
    // Card widths of a 1920 x 1080 board, the smallest (1024 x 768) board and a 1280 x 720 board.
    bool ok = true;
    for (int cw : {96, 66, 60}) {
        QString name = outPath;
        name.replace(".png", QString("-%1.png").arg(cw));
        ok = Sheet(theme, backDir, cw).save(name) && ok;
    }
    // The whole theme picture at half size, for a look at the cells themselves.
    QString themeOut = outPath;
    themeOut.replace(".png", "-theme.png");
    return theme.scaled(theme.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(themeOut) && ok;
}
