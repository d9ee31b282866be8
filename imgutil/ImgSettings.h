#pragma once
// The image library's one settings object per application: the file types it knows, the flags
// that steer the picture readers, the image options kept in the registry, the loader and the
// routine that draws a picture into a rectangle, and the library's small utilities.
#include "imgutil/DibImage.h"
#include "imgutil/OptionBlocks.h"

#include <cstdint>
#include <cstdio>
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
    // The file types and filter texts alone, without the registry (ReaderCopy); only this class
    // can make the tag.
    struct TTypesOnly {
        explicit TTypesOnly() = default;
    };

public:
    explicit TImgSettings(std::string subkey);
    TImgSettings(std::string subkey, TTypesOnly);
    ~TImgSettings();
    // Settings for a read on another thread: the same file types and reader flags as these, with
    // the per-read state (the target, info-only, the stop) of their own. They neither read nor
    // write the registry.
    std::unique_ptr<TImgSettings> ReaderCopy() const;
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
    bool ReadBmp(const std::string& path, int maxWidth, int maxHeight);
    bool ReadPsd(const std::string& path, int maxWidth, int maxHeight);
    // Decodes one PackBits row of `length` bytes from the file's position. False when a run would
    // pass the row's end or the file ends first.
    static bool ReadPackBitsRow(std::FILE* file, std::uint8_t* destination, std::size_t length);
    bool ReadPng(const std::string& path, int maxWidth, int maxHeight);
    // TIFF and DNG.
    bool ReadTiff(const std::string& path, int maxWidth, int maxHeight);
    // Replaces Target's EXIF block by one built from the TIFF file's own directories.
    void ReadTiffExif(const std::string& path);
    // JPEG 2000 (codes 7 and 8), and by content PNM and Sun raster (codes 5, 8 and 9).
    bool ReadJasperImage(const std::string& path, int typeCode, int maxWidth, int maxHeight);
    bool ReadTga(const std::string& path, int maxWidth, int maxHeight);
    // The frame at 1.5 seconds of a video file, at its own size.
    bool ReadVideoFrame(const std::string& path);

    // Writing.
    // Saves the rectangle x, y, width, height of `image` (the whole picture along a side where the
    // rectangle does not fit it) to `path` (UTF-8) in the format its extension names, with the ICC
    // profile and, when the options say so, the EXIF block of `metadata`. False when there is no
    // image, the extension names no format that can be written, or the write failed; a failed save
    // leaves any old file whole.
    bool WriteImageFile(const std::string& path, const TDibImage* image, const TDibImage* metadata, int x,
                        int y, int width, int height, bool transparent, std::uint32_t transparentColour);
    // The writers, each beside its reader in formats/. Each saves the crop rectangle.
    bool WriteBmp(const std::string& path, const TDibImage& image);
    bool WriteJpeg(const std::string& path, const TDibImage& image, const TDibImage* metadata);
    // TIFF, and DNG (a TIFF with JPEG compression).
    bool WriteTiff(const std::string& path, const TDibImage& image, const TDibImage* metadata);
    // JPEG 2000 (a JP2 file for code 7, a code stream for 8), PNM (5) and Sun raster (9).
    bool WriteJasperImage(const std::string& path, const TDibImage& image, int typeCode);
    // With `transparent`, the colour (a COLORREF) is marked transparent.
    bool WritePng(const std::string& path, const TDibImage& image, const TDibImage* metadata,
                  bool transparent, std::uint32_t transparentColour);
    bool WriteTga(const std::string& path, const TDibImage& image);
    bool WritePsd(const std::string& path, const TDibImage& image, const TDibImage* metadata);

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
