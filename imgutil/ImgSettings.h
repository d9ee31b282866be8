#pragma once
// The image library's one settings object per application: the file types it knows, the flags
// that steer the picture readers, the image options kept in the registry, the loader and the
// routine that draws a picture into a rectangle, and the library's small utilities.
#include "imgutil/DibImage.h"
#include "imgutil/OptionBlocks.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace GrlImgUt {

// Image type codes, by file extension.
enum TImgType : int {
    ImgBmp = 1,
    ImgJpeg = 2,
    ImgTiff = 3,
    ImgPng = 4,
    ImgPnm = 5,
    ImgTga = 6,
    ImgJp2 = 7,
    ImgJpc = 8,
    ImgRas = 9,
    ImgPsd = 10,
    ImgDng = 11,
};

class TImgSettings {
public:
    explicit TImgSettings(std::string subkey);
    ~TImgSettings();
    TImgSettings(const TImgSettings&) = delete;
    TImgSettings& operator=(const TImgSettings&) = delete;

    void ReadOptions();
    // Writes the groups whose dirty flag is set; a group's flag is cleared only when all of its
    // values were written. False when anything could not be written.
    bool WriteOptions();

    static bool IsDirectory(const std::string& path);
    static bool PathExists(const std::string& path);
    static bool FileExists(const std::string& path);
    // The run time's checked copies: 0, or an error number with an empty destination.
    static int CopyStr(const char* source, char* destination, std::size_t size);
    static int CopyWStr(const char16_t* source, char16_t* destination, std::size_t count);
    // The font height that a point size gives on the screen (negative: a character height).
    static int FontHeightForPoints(int points);

    // Loading and drawing.
    // Replaces the image in `slot` by the picture at `path` (UTF-8). The slot is left empty when
    // the file does not exist; after a reader's failure it holds what the reader left.
    bool ReadImageFile(const std::string& path, std::unique_ptr<TDibImage>& slot, int maxWidth, int maxHeight,
                       bool infoOnly);
    // The readers, one file each in formats/. Each fills Target, reading the flags once as it
    // starts; limits of 0 mean none.
    bool ReadJpeg(const std::string& path, int maxWidth, int maxHeight);

    void DrawImage(Dc& dc, const TDibImage* image, RECT& rect, bool centre, std::int16_t mode, bool stretch,
                   bool fillBorders, std::uint8_t flip);
    void MirrorEdges(TDibImage* image, int x, int y, int width, int height);

    // The type code of a path by its extension, or 0.
    int TypeOfPath(const std::string& path) const;

    std::uint8_t OptionsVersion = 36;
    std::string RegistrySubkey;
    std::vector<std::string> Extensions;
    std::vector<int> TypeCodes;
    std::string SaveExtension;
    std::string ImageFilterLabel;
    std::string ImageFilterPatterns;
    std::vector<std::string> VideoExtensions;
    std::string VideoFilterLabel;
    std::string VideoFilterPatterns;
    std::string CombinedFilterLabel;
    std::string CombinedFilterPatterns;
    // The rectangle that the writers save.
    std::int32_t CropX = 0;
    std::int32_t CropY = 0;
    std::int32_t CropWidth = 0;
    std::int32_t CropHeight = 0;
    bool InfoOnly = false;
    bool OptionsDirty = false;
    bool ColorOptionsDirty = false;
    bool NoMetadata = false;
    bool KeepIptc = false;
    bool KeepXmp = false;
    bool KeepExif = false;
    bool KeepComments = false;
    // A read that starts with this token stops, failing, once a stop is asked for: a caller that
    // reads on a helper thread and waits only so long sets it.
    std::stop_token StopReading;
    TDibImage* Target = nullptr;   // the image the running reader fills; not owned
    TImgOpts ImgOpts;
    std::string SaveDir;
    std::string SavePrfx;
    std::string ScrptDir;
    TColOpts ColOpts;
    std::string SelProf;

private:
    std::string KeyPath() const { return "software\\" + RegistrySubkey; }
};

}
