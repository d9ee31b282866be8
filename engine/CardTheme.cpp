#include "engine/CardTheme.h"

#include "platform/Folders.h"
#include "ui/UiGlobals.h"

namespace {

constexpr int StandInSize = 600;
constexpr COLORREF StandInColor = RGB(0, 0, 170);

bool HasSeparator(const std::string& path) { return path.find_first_of("/\\") != std::string::npos; }

std::string FileName(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool Inside(const GrlImgUt::TDibImage& picture, int x, int y, int w, int h)
{
    return x >= 0 && y >= 0 && x + w <= picture.Width && y + h <= picture.Height;
}

}

TCardTheme::TCardTheme(GrlImgUt::TImgSettings* imgSettings) : ImgSettings(imgSettings) {}

TCardTheme::~TCardTheme()
{
    BackPicture.reset();
    Picture.reset();
}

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
    using GrlImgUt::TImgSettings;
    // A bare file name is never taken from the current folder: it is looked up in the folders.
    if (!(TImgSettings::FileExists(PicturePath) && HasSeparator(PicturePath))) {
        const std::string name = FileName(PicturePath);
        for (const std::string& folder : {firstFolder, secondFolder, ProgramFolder()}) {
            if (TImgSettings::FileExists(folder + name)) {
                PicturePath = folder + name;
                break;
            }
        }
    }
    bool loaded = ImgSettings && ImgSettings->ReadImageFile(PicturePath, Picture, 0, 0, false);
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
    if (dc.GetStretchBltMode() != HALFTONE)
        dc.SetStretchBltMode(HALFTONE);
    const int cw = CardWidth, ch = CardHeight;
    if (!Card.FaceUp) {
        if (BackPicture && UseBackPicture && BackPicture->DC())
            dc.StretchBlt(x, y, cw, ch, *BackPicture->DC(), 0, 0, BackPicture->Width, BackPicture->Height);
        else
            dc.FillRect({x, y, x + cw, y + ch}, CreateSolidBrush(BackColor));
    } else if (Picture && Picture->DC() && Card.Month >= 1) {
        const int month = Card.Month - 1;
        const int cellX = (month % Columns) * CellWidth, cellY = (month / Columns) * CellHeight;
        if (Inside(*Picture, cellX, cellY, CellWidth, CellHeight))
            dc.StretchBlt(x, y, cw, ch, *Picture->DC(), cellX, cellY, CellWidth, CellHeight);
        if (Card.Image >= 1) {
            // Tokens lie below the two month rows, at the month cells' column pitch.
            const int token = Card.Image - 1;
            const int tokenX = (token % Columns) * CellWidth;
            const int tokenY = 2 * CellHeight + (token / Columns) * TokenCellHeight;
            if (Inside(*Picture, tokenX, tokenY, TokenCellWidth, TokenCellHeight))
                dc.StretchBlt(x + cw - TokenWidth, y, TokenWidth, TokenHeight, *Picture->DC(), tokenX, tokenY,
                              TokenCellWidth, TokenCellHeight);
        }
    }
    surface->SetPen(BorderColor, BorderColor == RGB(0, 0, 0) ? UiLineWidth : 2 * UiLineWidth);
    dc.MoveToEx(x, y);
    dc.LineTo(x + cw, y);
    dc.LineTo(x + cw, y + ch);
    dc.LineTo(x, y + ch);
    dc.LineTo(x, y);
}
