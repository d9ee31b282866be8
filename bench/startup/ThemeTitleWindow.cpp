// The fair reference for the game's first frame: a plain full-screen Qt window that decodes the
// installed theme picture at the scale the start screen needs and draws a title and a subtitle,
// then reports its first painted frame and quits. The picture is decoded by libjpeg straight into
// Qt's own pixel format, with the strongest DCT reduction that still leaves each card's cell at
// least as large as the start screen draws it.
#include "ReferenceWindow.h"

#include <QFont>
#include <QImage>

#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace {

// The start screen's card size on a board w x h: the full cell when it fits, else shrunk.
void CardSize(int w, int h, int cellWidth, int cellHeight, int& cardWidth, int& cardHeight)
{
    if (5 * (cellWidth + 12) <= w && 3 * cellHeight + 40 <= h) {
        cardWidth = cellWidth;
        cardHeight = cellHeight;
        return;
    }
    const int a = (w - 60) / 5, b = (h - 40) / 3;
    const int m = (3 * a < 2 * b ? 3 * (a / 2) : b) / 3;
    cardWidth = 2 * m;
    cardHeight = 3 * m;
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
    const int w = static_cast<int>(cinfo.image_width), h = static_cast<int>(cinfo.image_height);
    const int cellWidth = w / 6, cellHeight = h < 3 * (w / 4) ? h / 3 : w / 4;
    int cardWidth = 0, cardHeight = 0;
    CardSize(boardWidth, boardHeight, cellWidth, cellHeight, cardWidth, cardHeight);
    unsigned scale = 8;
    while (scale > 1
           && (cellWidth / static_cast<int>(scale) < cardWidth
               || cellHeight / static_cast<int>(scale) < cardHeight))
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

// The title and subtitle, as the start screen draws them.
void PaintTitles(QPainter& painter, const QRect& rect)
{
    painter.setPen(QColor(0, 104, 255));
    QFont title("Arial");
    title.setPixelSize(66);
    painter.setFont(title);
    painter.drawText(rect.adjusted(0, 0, 0, -60), Qt::AlignCenter, "Tovak!");
    QFont subtitle("Arial");
    subtitle.setPixelSize(18);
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
    TReferenceWindow window(PaintTitles);
    window.Show(screen);
    return QApplication::exec();
}
