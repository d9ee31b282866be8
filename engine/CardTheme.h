#pragma once
// The card look: the theme picture from which all 48 faces are cut (twelve month cells in two
// rows of six, the token images below them), the card backs, the sizes at which cards and tokens
// are drawn on the board, and the card to draw next.
#include "imgutil/DibImage.h"
#include "imgutil/ImgSettings.h"
#include "platform/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Cards.h"

// A picture as read from its file, not yet taken into a theme or the board.
struct TLoadedPicture {
    std::string Path;                               // where it was looked for last; empty when unknown
    std::unique_ptr<GrlImgUt::TDibImage> Picture;   // what the reader left; null when nothing was read
    bool Read = false;                              // the reader took the file
};

class TCardTheme {
public:
    explicit TCardTheme(GrlImgUt::TImgSettings* imgSettings = nullptr);
    ~TCardTheme();
    TCardTheme(const TCardTheme&) = delete;
    TCardTheme& operator=(const TCardTheme&) = delete;

    // Finds the theme picture (its own path, else its file name in the first folder, the second
    // folder or the program's folder), loads it and sets the cell metrics. False when no usable
    // picture was read: a dark-blue stand-in then takes its place.
    bool LoadPicture(const std::string& firstFolder, const std::string& secondFolder);
    // The two halves of LoadPicture. Reading touches nothing of a theme, so it may run on another
    // thread while the theme is in use; `folders` are searched in order (LoadPicture passes
    // SearchFolders). Taking the picture sets the cells, or takes the stand-in, and answers as
    // LoadPicture does; a picture without a path (a read given up) leaves PicturePath as it is.
    static TLoadedPicture ReadPicture(GrlImgUt::TImgSettings* imgSettings, std::string path,
                                      const std::vector<std::string>& folders);
    bool TakePicture(TLoadedPicture picture);
    // Where ReadPicture reads: the path itself when a file stands there and the path has a folder
    // part, else its file name in the first of `folders` that holds it, else the path unchanged.
    static std::string FindPicture(std::string path, const std::vector<std::string>& folders);
    // The folders that LoadPicture searches: the two given, then the program's.
    static std::vector<std::string> SearchFolders(const std::string& firstFolder,
                                                  const std::string& secondFolder);
    // Draws Card with its top-left corner at (x, y) of the surface.
    void DrawCard(GrlImgUt::TDibImage* surface, int x, int y);

    GrlImgUt::TImgSettings* ImgSettings = nullptr;   // not owned
    std::string PicturePath;
    bool UseBackPicture = false;
    COLORREF BorderColor = RGB(0, 0, 0);
    COLORREF BackColor = RGB(0, 119, 153);
    int CardWidth = 66;
    int CardHeight = 99;
    int TokenWidth = 44;
    int TokenHeight = 33;
    int Columns = 6;
    // Cells of the theme picture: 0 until a picture sets them.
    int CellWidth = 0;
    int CellHeight = 0;
    int TokenCellWidth = 0;
    int TokenCellHeight = 0;
    std::unique_ptr<GrlImgUt::TDibImage> BackPicture;
    std::unique_ptr<GrlImgUt::TDibImage> Picture;   // never null after LoadPicture
    TCardInfo Card;

private:
    void SetCells();
    // Stretches part of a picture onto the surface as Dc::StretchBlt in HALFTONE mode does,
    // through a kept scaled copy once the part is drawn again: every card of a board draws one of
    // a few such parts.
    void StretchPart(Dc& dc, int x, int y, int width, int height, const GrlImgUt::TDibImage& source, int sx,
                     int sy, int sourceWidth, int sourceHeight);

    struct TScaledPart {
        const GrlImgUt::TDibImage* Source = nullptr;
        const std::uint8_t* Bits = nullptr;
        int SourceWidth = 0, SourceHeight = 0;
        int X = 0, Y = 0, Width = 0, Height = 0, ToWidth = 0, ToHeight = 0;
        std::uint64_t Print = 0;   // sampled pixels of the part: a replaced picture differs
        std::unique_ptr<GrlImgUt::TDibImage> Image;   // none yet for a part drawn only once
    };
    std::vector<TScaledPart> Scaled;
};
