// The fair reference for the game's first frame: a plain full-screen Qt window that decodes the
// installed theme picture at the scale the start screen needs and draws what the start screen
// draws, the twelve months' cards (each month's picture with a token in its corner, smoothly
// scaled, and a border) around a title and a subtitle, straight into the window over one black
// fill, then reports its first painted frame and quits. The picture is decoded by libjpeg straight
// into Qt's own pixel format, with the strongest DCT reduction that still leaves each card's cell
// at least as large as the start screen draws it.
#include "ReferenceWindow.h"

#include <QFont>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace {

// The theme picture's cells: six months to a row, two rows, the tokens below them.
struct TCells {
    int Width = 0, Height = 0, TokenWidth = 0, TokenHeight = 0;
};

TCells CellsOf(int w, int h)
{
    const int cellHeight = h < 3 * (w / 4) ? h / 3 : w / 4;
    return {w / 6, cellHeight, 2 * (w / 6) / 3, cellHeight / 3};
}

// The start screen's card and token sizes on a board w x h: the full cells when they fit, else
// shrunk.
TCells CardSize(int w, int h, const TCells& cells)
{
    if (5 * (cells.Width + 12) <= w && 3 * cells.Height + 40 <= h)
        return cells;
    const int a = (w - 60) / 5, b = (h - 40) / 3;
    const int m = (3 * a < 2 * b ? 3 * (a / 2) : b) / 3;
    return {2 * m, 3 * m, m + m / 3, m};
}

QImage DecodeTheme(const std::string& path, int boardWidth, int boardHeight)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    const TCells cells = CellsOf(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height));
    const TCells card = CardSize(boardWidth, boardHeight, cells);
    unsigned scale = 8;
    while (scale > 1
           && (cells.Width / static_cast<int>(scale) < card.Width
               || cells.Height / static_cast<int>(scale) < card.Height))
        scale /= 2;
    cinfo.scale_num = 1;
    cinfo.scale_denom = scale;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    QImage image(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                 QImage::Format_RGB32);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return image;
}

// Part of a picture, without copying it.
QImage Part(const QImage& picture, int x, int y, int w, int h)
{
    return QImage(picture.constBits() + static_cast<qsizetype>(y) * picture.bytesPerLine() + 4 * x, w, h,
                  picture.bytesPerLine(), picture.format());
}

// The twelve cards, face up, framing the middle as the start screen lays them out.
void PaintCards(QPainter& painter, const QRect& rect, const QImage& theme)
{
    const TCells cells = CellsOf(theme.width(), theme.height());
    const TCells card = CardSize(rect.width(), rect.height(), cells);
    const int g = std::clamp((rect.width() - 5 * card.Width) / 6, 2, 10);
    const int x0 = std::max(0, (rect.width() - 5 * card.Width - 4 * g) / 2);
    const int y0 = std::max(0, (rect.height() - 3 * card.Height - 2 * g) / 2);
    painter.setPen(Qt::black);
    for (int i = 0; i < 12; ++i) {
        const int row = i < 5 ? 0 : i < 7 ? 1 : 2;
        const int column = i < 5 ? i : i == 5 ? 0 : i == 6 ? 4 : i - 7;
        const int x = x0 + column * (card.Width + g), y = y0 + row * (card.Height + g);
        const QImage face =
            Part(theme, (i % 6) * cells.Width, (i / 6) * cells.Height, cells.Width, cells.Height)
                .scaled(card.Width, card.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(x, y, face);
        const QImage token =
            Part(theme, (i % 6) * cells.Width, 2 * cells.Height + (i / 6) * cells.TokenHeight,
                 cells.TokenWidth, cells.TokenHeight)
                .scaled(card.TokenWidth, card.TokenHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(x + card.Width - card.TokenWidth, y, token);
        painter.drawRect(x, y, card.Width, card.Height);
    }
}

// The title and subtitle, as the start screen draws them.
void PaintTitles(QPainter& painter, const QRect& rect)
{
    painter.setPen(QColor(0, 104, 255));
    QFont title("Arial");
    title.setPixelSize(66);
    painter.setFont(title);
    painter.drawText(rect.adjusted(0, 0, 0, -60), Qt::AlignCenter, "Tovak!");
    QFont subtitle("Arial");
    subtitle.setPixelSize(11);
    painter.setFont(subtitle);
    painter.drawText(rect.adjusted(0, 60, 0, 0), Qt::AlignCenter, "Press New to begin a game");
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QImage theme = DecodeTheme(THEME_PICTURE, screen.width(), screen.height());
    if (theme.isNull())
        return 1;
    // Straight into the window's backing store, which keeps the pixels between paints: the least
    // that shows the same first frame.
    TReferenceWindow window([&theme](QPainter& painter, const QRect& rect) {
        PaintCards(painter, rect, theme);
        PaintTitles(painter, rect);
    });
    window.Show(screen);
    return QApplication::exec();
}
