#include "engine/CardTheme.h"

#include "look/UiGlobals.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

namespace {

constexpr int StandInSize = 600;
constexpr COLORREF StandInColor = RGB(0, 0, 170);

// An empty width or height is inside whenever its corner is.
bool Inside(const GrlImgUt::TDibImage& picture, int x, int y, int w, int h)
{
    return x >= 0 && y >= 0 && x + w <= picture.Width && y + h <= picture.Height;
}

// A hash of 5 x 5 pixels spread over a part of a picture that lies inside it.
std::uint64_t PrintOf(const GrlImgUt::TDibImage& picture, int x, int y, int w, int h)
{
    // Starts from a fixed value, then xors and multiplies in each sampled byte.
    std::uint64_t hash = 1469598103934665603ull;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            // The samples include both edges. For example, w = 9 gives columns x, x+2, x+4, x+6
            // and x+8.
            const int px = x + (w - 1) * i / 4, py = y + (h - 1) * j / 4;
            // Rows are stored bottom up, so the row counted from the top is flipped.
            const std::uint8_t* p = picture.Row(picture.Height - 1 - py) + 3 * px;
            for (int k = 0; k < 3; ++k)
                hash = (hash ^ p[k]) * 1099511628211ull;
        }
    return hash;
}

// Once the list holds this many parts, the next new part empties it.
constexpr std::size_t ScaledLimit = 96;

}

TCardTheme::TCardTheme(GrlImgUt::TImgSettings* imgSettings)
    : ImgSettings(imgSettings)
{
}

TCardTheme::~TCardTheme()
{
    BackPicture.reset();
    Picture.reset();
}

// Requires a non-null Picture. For a 600 x 600 picture, the cells are 100 wide; 600 is not below 3
// * 150, so the cells are 150 high; the tokens are 66 x 50. A 600 x 300 picture takes h / 3,
// giving cells 100 high.
void TCardTheme::SetCells()
{
    const int w = Picture->Width, h = Picture->Height;
    Columns = 6;
    CellWidth = w / 6;
    CellHeight = h < 3 * (w / 4) ? h / 3 : w / 4;
    TokenCellWidth = (2 * (w / 6)) / 3;
    TokenCellHeight = CellHeight / 3;
}

bool TCardTheme::LoadPicture(const std::string& firstFolder, const std::string& secondFolder)
{
    return TakePicture(ReadPicture(ImgSettings, PicturePath, SearchFolders(firstFolder, secondFolder)));
}

std::vector<std::string> TCardTheme::SearchFolders(const std::string& firstFolder,
                                                   const std::string& secondFolder)
{
    // FindPicture appends the file name directly to each folder, so each folder must end in a
    // separator.
    return {firstFolder, secondFolder, ProgramFolder()};
}

std::string TCardTheme::FindPicture(std::string path, const std::vector<std::string>& folders)
{
    using GrlImgUt::TImgSettings;
    // A bare file name is never taken from the current folder: it is looked up in the folders.
    if (TImgSettings::FileExists(path) && HasSeparator(path))
        return path;
    // The first folder in order that holds the name wins.
    const std::string name = FileNameOfPath(path);
    for (const std::string& folder : folders)
        if (TImgSettings::FileExists(folder + name))
            return folder + name;
    return path;
}

TLoadedPicture TCardTheme::ReadPicture(GrlImgUt::TImgSettings* imgSettings, std::string path,
                                       const std::vector<std::string>& folders)
{
    TLoadedPicture picture;
    picture.Path = FindPicture(std::move(path), folders);
    // Without settings nothing is read: Read stays false and Picture stays null.
    picture.Read = imgSettings && imgSettings->ReadImageFile(picture.Path, picture.Picture, 0, 0, false);
    return picture;
}

bool TCardTheme::TakePicture(TLoadedPicture picture)
{
    if (!picture.Path.empty())
        PicturePath = std::move(picture.Path);
    // Kept parts point at the old picture, so they go before it is replaced.
    Scaled.clear();
    Picture = std::move(picture.Picture);
    bool loaded = picture.Read && Picture;
    if (loaded) {
        SetCells();
        // A picture too small to cut cells from is no theme picture.
        loaded = CellWidth > 0 && CellHeight > 0 && TokenCellWidth > 0 && TokenCellHeight > 0;
    }
    if (!loaded) {
        Picture = std::make_unique<GrlImgUt::TDibImage>();
        if (Picture->Create(StandInSize, StandInSize, 0, 0))
            Picture->DC()->FillRect({0, 0, StandInSize, StandInSize}, CreateSolidBrush(StandInColor));
        SetCells();
    }
    return loaded;
}

void TCardTheme::DrawCard(GrlImgUt::TDibImage* surface, int x, int y)
{
    if (!surface || !surface->DC())
        return;
    Dc& dc = *surface->DC();
    // StretchPart keeps copies only in HALFTONE mode.
    if (dc.GetStretchBltMode() != HALFTONE)
        dc.SetStretchBltMode(HALFTONE);
    const int cw = CardWidth, ch = CardHeight;
    if (!Card.FaceUp) {
        if (BackPicture && UseBackPicture && BackPicture->DC())
            StretchPart(dc, x, y, cw, ch, *BackPicture, 0, 0, BackPicture->Width, BackPicture->Height);
        else
            dc.FillRect({x, y, x + cw, y + ch}, CreateSolidBrush(BackColor));
    } else if (Picture && Picture->DC() && Card.Month >= 1) {
        // Months fill six columns. For example, month 8 becomes index 7, which is column 1 of row
        // 1.
        const int month = Card.Month - 1;
        const int cellX = (month % Columns) * CellWidth, cellY = (month / Columns) * CellHeight;
        if (Inside(*Picture, cellX, cellY, CellWidth, CellHeight))
            StretchPart(dc, x, y, cw, ch, *Picture, cellX, cellY, CellWidth, CellHeight);
        if (Card.Image >= 1) {
            // Tokens lie below the two month rows, at the month cells' column pitch.
            const int token = Card.Image - 1;
            // Image 14 becomes index 13: column 1, third token row. With a 600 picture, that is x
            // 100 and y 300 + 100.
            const int tokenX = (token % Columns) * CellWidth;
            const int tokenY = 2 * CellHeight + (token / Columns) * TokenCellHeight;
            // The token goes in the card's top-right corner, at its own size.
            if (Inside(*Picture, tokenX, tokenY, TokenCellWidth, TokenCellHeight))
                StretchPart(dc, x + cw - TokenWidth, y, TokenWidth, TokenHeight, *Picture, tokenX, tokenY,
                            TokenCellWidth, TokenCellHeight);
        }
    }
    // Black borders are thin; any other colour, set by the board as a highlight, is drawn twice as
    // wide.
    surface->SetPen(BorderColor, BorderColor == RGB(0, 0, 0) ? UiLineWidth : 2 * UiLineWidth);
    dc.MoveToEx(x, y);
    dc.LineTo(x + cw, y);
    dc.LineTo(x + cw, y + ch);
    dc.LineTo(x, y + ch);
    dc.LineTo(x, y);
}

void TCardTheme::StretchPart(Dc& dc, int x, int y, int width, int height, const GrlImgUt::TDibImage& source,
                             int sx, int sy, int sourceWidth, int sourceHeight)
{
    // Only plain downward or upward scaling of a part inside the picture is kept; anything else
    // goes straight through.
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 || !source.Bits
        || !Inside(source, sx, sy, sourceWidth, sourceHeight) || dc.GetStretchBltMode() != HALFTONE) {
        dc.StretchBlt(x, y, width, height, *source.DC(), sx, sy, sourceWidth, sourceHeight);
        return;
    }
    // Computed on every call, so a picture painted over in place no longer matches its kept part.
    const std::uint64_t print = PrintOf(source, sx, sy, sourceWidth, sourceHeight);
    TScaledPart* part = nullptr;
    for (TScaledPart& kept : Scaled) {
        // Bits and size catch a picture recreated at the same address; the print catches one
        // repainted in place.
        if (kept.Source == &source && kept.Bits == source.Bits && kept.SourceWidth == source.Width
            && kept.SourceHeight == source.Height && kept.X == sx && kept.Y == sy && kept.Width == sourceWidth
            && kept.Height == sourceHeight && kept.ToWidth == width && kept.ToHeight == height
            && kept.Print == print) {
            part = &kept;
            break;
        }
    }
    // From the third drawing on, the kept copy is copied over without stretching.
    if (part && part->Image) {
        dc.BitBlt(x, y, width, height, *part->Image->DC(), 0, 0);
        return;
    }
    // A part drawn once (the start screen's faces) goes straight onto the surface; a copy is kept
    // from its second drawing on, when the board shows it again.
    if (!part) {
        dc.StretchBlt(x, y, width, height, *source.DC(), sx, sy, sourceWidth, sourceHeight);
        // The list is dropped whole rather than entry by entry.
        if (Scaled.size() >= ScaledLimit)
            Scaled.clear();
        Scaled.push_back({&source, source.Bits, source.Width, source.Height, sx, sy, sourceWidth,
                          sourceHeight, width, height, print, nullptr});
        return;
    }
    auto image = std::make_unique<GrlImgUt::TDibImage>();
    // When the copy cannot be made, the entry keeps no image, and the next drawing tries again.
    if (!image->Create(width, height, 0, 0) || !image->DC()) {
        dc.StretchBlt(x, y, width, height, *source.DC(), sx, sy, sourceWidth, sourceHeight);
        return;
    }
    // Same mode as the direct stretch, so the copy looks alike.
    image->DC()->SetStretchBltMode(HALFTONE);
    image->DC()->StretchBlt(0, 0, width, height, *source.DC(), sx, sy, sourceWidth, sourceHeight);
    dc.BitBlt(x, y, width, height, *image->DC(), 0, 0);
    // `part` is still valid here, since nothing was added to Scaled after it was found.
    part->Image = std::move(image);
}
