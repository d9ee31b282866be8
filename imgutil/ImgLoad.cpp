// Loading a picture file into an image, and drawing an image into a rectangle.
#include "imgutil/ImgSettings.h"
#include "platform/Paths.h"

#include <algorithm>
#include <vector>

namespace GrlImgUt {

// An extension counts only when its dot follows the last separator, so a dot in a folder name
// gives 0. The extension is lower-cased in ASCII only and matched with its dot against Extensions.
// The code at the same index of TypeCodes is returned, or 0 when TypeCodes is shorter. Example:
// photo.JPG becomes .jpg and gives ImgJpeg.
int TImgSettings::TypeOfPath(const std::string& path) const
{
    // The extension with its dot, taken from the file name only.
    const std::size_t slash = LastSeparator(path);
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return 0;
    std::string ext = path.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (std::size_t i = 0; i < Extensions.size(); ++i)
        if (Extensions[i] == ext)
            return i < TypeCodes.size() ? TypeCodes[i] : 0;
    return 0;
}

// The order matters. The slot is emptied before the existence check, and InfoOnly is set before
// any reader starts. Target must point at the new image before dispatch, because the readers fill
// Target, not the slot, which keeps ownership.
bool TImgSettings::ReadImageFile(const std::string& path, std::unique_ptr<TDibImage>& slot, int maxWidth,
                                 int maxHeight, bool infoOnly)
{
    slot.reset();
    InfoOnly = infoOnly;
    if (!FileExists(path))
        return false;
    slot = std::make_unique<TDibImage>();
    const int code = TypeOfPath(path);
    Target = slot.get();
    switch (code) {
    case ImgJpeg:
        return ReadJpeg(path, maxWidth, maxHeight);
    case ImgBmp:
        return ReadBmp(path, maxWidth, maxHeight);
    case ImgPsd:
        return ReadPsd(path, maxWidth, maxHeight);
    case ImgPng:
        return ReadPng(path, maxWidth, maxHeight);
    case ImgTiff:
    case ImgDng:
        return ReadTiff(path, maxWidth, maxHeight);
    case ImgPnm:
    case ImgJp2:
    case ImgJpc:
    case ImgRas:
        return ReadJasperImage(path, code, maxWidth, maxHeight);
    case ImgTga:
        return ReadTga(path, maxWidth, maxHeight);
    default:
        // No code, or one whose reader is not part of this build yet: the file may be a video.
        return ReadVideoFrame(path);
    }
}

// There are four layouts. Stretch fills the whole rectangle. Mode 0, or an image of exactly the
// rectangle's size, copies unscaled, at the top left or centred. Mode 1 or less fits the whole
// image inside and keeps its aspect. A higher mode fills the rectangle and crops the source. On
// return rect holds the drawn area.
void TImgSettings::DrawImage(Dc& dc, const TDibImage* image, RECT& rect, bool centre, std::int16_t mode,
                             bool stretch, bool fillBorders, std::uint8_t flip)
{
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const int W = R - L, H = B - T;
    if (!image) {
        if (fillBorders)
            dc.PatBlt(0, 0, R, B);
        return;
    }
    if (image->Width == 0 || image->Height == 0 || !image->Bits || !image->DC())
        return;
    // Nothing fits into an empty rectangle (and its aspect cannot be taken).
    if (W <= 0 || H <= 0)
        return;
    const int iw = image->Width, ih = image->Height;
    const Dc& src = *image->DC();
    // flip 1 mirrors left to right, 2 top to bottom, and 3 both; any other value draws upright.
    const int sx = (flip == 1 || flip == 3) ? -1 : 1;
    const int sy = (flip == 2 || flip == 3) ? -1 : 1;
    // A mirrored copy starts at the far edge and runs back.
    const auto stretchCopy = [&](int l, int t, int w, int h, int srcX, int srcY, int srcW, int srcH) {
        if (dc.GetStretchBltMode() != HALFTONE)
            dc.SetStretchBltMode(HALFTONE);
        dc.StretchBlt(sx < 0 ? l + w - 1 : l, sy < 0 ? t + h - 1 : t, w * sx, h * sy, src, srcX, srcY, srcW,
                      srcH);
    };

    if (stretch) {
        stretchCopy(L, T, W, H, 0, 0, iw, ih);
        return;
    }

    int l = L, t = T, r = R, b = B;
    if (mode == 0 || (iw == W && ih == H)) {
        int w, h, srcX = 0, srcY = 0;
        if (centre) {
            // A negative x0 cuts the image to W columns starting -x0 into the source. Example: L
            // 0, W 100 and iw 160 give x0 -30, so source columns 30 to 129 are shown.
            const int x0 = L + (W - iw) / 2;
            if (x0 >= 0) {
                l = x0;
                w = iw;
            } else {
                l = L;
                w = W;
                srcX = -x0;
            }
            const int y0 = T + (H - ih) / 2;
            if (y0 >= 0) {
                t = y0;
                h = ih;
            } else {
                t = T;
                h = H;
                srcY = -y0;
            }
            if (l + w > R)
                w = R - l;
            if (t + h > B)
                h = B - t;
        } else {
            w = std::min(iw, W);
            h = std::min(ih, H);
        }
        // An unflipped copy uses BitBlt, while a flipped one goes through the stretch copy at the
        // same size.
        if (flip == 0)
            dc.BitBlt(l, t, w, h, src, srcX, srcY);
        else
            stretchCopy(l, t, w, h, srcX, srcY, w, h);
        r = l + w;
        b = t + h;
    } else {
        const float imageAspect = static_cast<float>(iw) / static_cast<float>(ih);
        const float rectAspect = static_cast<float>(W) / static_cast<float>(H);
        int srcX = 0, srcY = 0, srcW = iw, srcH = ih;
        // Example: a 400 x 200 image (aspect 2) in a 300 x 300 rectangle. In fit mode the height
        // becomes 150 and, centred, moves down 75 to rows 75 to 225. In fill mode srcW becomes 200
        // and, centred, srcX becomes 100, so the middle half fills the rectangle.
        if (imageAspect >= rectAspect) {
            if (mode <= 1) {
                const int newHeight = static_cast<int>(static_cast<float>(W) / imageAspect + 0.5f);
                b = T + newHeight;
                if (centre) {
                    const int move = (B - b) / 2;
                    t += move;
                    b += move;
                }
            } else {
                srcW = static_cast<int>(static_cast<float>(ih) * rectAspect + 0.5f);
                srcX = centre ? (iw - srcW) / 2 : 0;
            }
        } else {
            if (mode <= 1) {
                const int newWidth = static_cast<int>(static_cast<float>(H) * imageAspect + 0.5f);
                r = L + newWidth;
                if (centre) {
                    const int move = (R - r) / 2;
                    l += move;
                    r += move;
                }
            } else {
                srcH = static_cast<int>(static_cast<float>(iw) / rectAspect + 0.5f);
                srcY = centre ? (ih - srcH) / 2 : 0;
            }
        }
        stretchCopy(l, t, r - l, b - t, srcX, srcY, srcW, srcH);
    }

    if (fillBorders) {
        // The strips start at the dc's origin: callers draw into rectangles at (0, 0).
        if (l > 0)
            dc.PatBlt(0, 0, l, B);
        if (t > 0)
            dc.PatBlt(0, 0, R, t);
        if (r < R)
            dc.PatBlt(r, 0, R - r, B);
        if (b < B)
            dc.PatBlt(0, b, R, B - b);
    }
    rect = {l, t, r, b};
}

namespace {

// Where a row (or column) outside [lo, hi) takes its colour from: reflected about the near
// edge, back and forth beyond one span.
int ReflectBefore(int r, int lo, int hi, int span)
{
    // hi is lo + span, as MirrorEdges builds it. Example with lo 10, hi 15 and span 5: 9 maps to
    // 11, 6 to 14, 5 to 14 and 3 to 12, so the edge row is not repeated.
    const int d = lo - r;
    if (d < span)
        return lo + d;
    const int q = d / span, m = d % span;
    return q % 2 == 0 ? lo + m : hi - 1 - m;
}

int ReflectAfter(int r, int lo, int hi, int span)
{
    // Example with lo 10, hi 15 and span 5: 15 maps to 14, 19 and 20 both map to 10, and 25 maps
    // to 14.
    const int e = r - hi;
    if (e < span)
        return hi - 1 - e;
    const int q = e / span, m = e % span;
    return q % 2 == 0 ? hi - 1 - m : lo + m;
}

}

// Each pixel outside the rectangle, clipped to the image, takes the colour of the inside pixel
// that the reflection picks, and the rectangle itself is kept. Only the three colour bytes are
// copied; the alpha plane is left untouched.
void TImgSettings::MirrorEdges(TDibImage* image, int x, int y, int width, int height)
{
    if (!image || !image->Bits)
        return;
    const int iw = image->Width, ih = image->Height;
    const int x0 = std::max(x, 0);
    const int rw = x0 + width > iw ? iw - x0 : width;
    const int x1 = std::min(x0 + width, iw);
    const int y0 = std::max(y, 0);
    const int rh = y0 + height > ih ? ih - y0 : height;
    const int y1 = std::min(y0 + height, ih);
    // An empty rectangle, or one lying past the right or bottom edge, leaves the image as it is.
    if (rw < 1 || rh < 1)
        return;
    // The tables give the source column and row once for each column and row, instead of working
    // them out for each pixel.
    std::vector<int> column(static_cast<std::size_t>(iw)), row(static_cast<std::size_t>(ih));
    for (int i = 0; i < iw; ++i)
        column[static_cast<std::size_t>(i)] = i < x0 ? ReflectBefore(i, x0, x1, rw)
            : i >= x1                                ? ReflectAfter(i, x0, x1, rw)
                                                     : i;
    for (int i = 0; i < ih; ++i)
        row[static_cast<std::size_t>(i)] = i < y0 ? ReflectBefore(i, y0, y1, rh)
            : i >= y1                             ? ReflectAfter(i, y0, y1, rh)
                                                  : i;
    // Every source pixel lies inside the rectangle, which is never written: the copy can be in place.
    const auto pixel = [&](int px, int py) {
        // py counts from the top of the picture, so it maps to memory row ih - 1 - py of the
        // bottom-up surface.
        return image->Row(ih - 1 - py) + static_cast<std::size_t>(px) * 3;
    };
    for (int py = 0; py < ih; ++py) {
        const bool inside = py >= y0 && py < y1;
        const int from = row[static_cast<std::size_t>(py)];
        for (int px = 0; px < iw; ++px) {
            if (inside && px >= x0 && px < x1)
                continue;
            const std::uint8_t* s = pixel(column[static_cast<std::size_t>(px)], from);
            std::uint8_t* d = pixel(px, py);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

}
