#include "imgutil/ImgSettings.h"

#include "platform/Dc.h"
#include "platform/Registry.h"

#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace GrlImgUt {

namespace {

struct TExtension {
    const char* Ext;
    int Code;
};

// Entries are lower case with their dot, because TypeOfPath lower-cases a path before matching,
// and their order is the order of the filter texts.
constexpr TExtension ImageExtensions[] = {
    {".jpg", ImgJpeg}, {".jpeg", ImgJpeg}, {".tif", ImgTiff}, {".tiff", ImgTiff}, {".bmp", ImgBmp},
    {".png", ImgPng},  {".ppm", ImgPnm},   {".tga", ImgTga},  {".j2k", ImgJp2},   {".jp2", ImgJp2},
    {".jpc", ImgJpc},  {".ras", ImgRas},   {".psd", ImgPsd},  {".dng", ImgDng},
};

constexpr const char* VideoExtensionList[] = {".avi",  ".wmv", ".asf", ".qt",  ".mov",  ".mpg",
                                              ".mpeg", ".mp2", ".mp4", ".mts", ".m2ts", ".flv",
                                              ".3gp",  ".3g2", ".m1v", ".vob"};

// A string value as the settings keep it: a text value loses its terminating zero.
bool ReadString(const RegKey& key, const char* name, std::string& field)
{
    // A missing value returns false and leaves the field as it was. Example: SavePrfx stored as
    // the text Sav has four bytes of data with its zero and is read back as three.
    const std::optional<RegValue> value = key.Query(name);
    if (!value)
        return false;
    std::size_t size = value->Data.size();
    if (size != 0 && (value->Type == REG_SZ || value->Type == REG_EXPAND_SZ))
        --size;
    field.assign(reinterpret_cast<const char*>(value->Data.data()), size);
    return true;
}

}

// The dirty flags are cleared before ReadOptions, which sets OptionsDirty itself when it falls
// back to defaults or to a new save folder.
TImgSettings::TImgSettings(std::string subkey)
    : TImgSettings(std::move(subkey), TTypesOnly{})
{
    // The TIFF library is not loaded at start (it costs start-up time): the TIFF reader loads it
    // on its first file and silences its complaints then.

    OptionsDirty = ColorOptionsDirty = false;
    ReadOptions();
    NoMetadata = KeepIptc = KeepXmp = KeepExif = KeepComments = false;
}

TImgSettings::TImgSettings(std::string subkey, TTypesOnly)
{
    RegistrySubkey = subkey.empty() ? std::string("Gorlunde\\Jaxelund") : std::move(subkey);
    for (const TExtension& e : ImageExtensions) {
        Extensions.emplace_back(e.Ext);
        TypeCodes.push_back(e.Code);
    }
    for (const char* v : VideoExtensionList)
        VideoExtensions.emplace_back(v);

    CombinedFilterLabel = "Image and Video Files";
    ImageFilterLabel = "Image Files (";
    VideoFilterLabel = "Video Files (";
    // Labels join extensions with commas, and patterns with semicolons and a leading star: after
    // two entries the label is Image Files (.jpg,.jpeg and the patterns are *.jpg;*.jpeg.
    for (std::size_t i = 0; i < Extensions.size(); ++i) {
        if (i > 0) {
            ImageFilterLabel += ",";
            ImageFilterPatterns += ";";
            CombinedFilterPatterns += ";";
        }
        ImageFilterLabel += Extensions[i];
        ImageFilterPatterns += "*" + Extensions[i];
        CombinedFilterPatterns += "*" + Extensions[i];
    }
    ImageFilterLabel += ")";
    for (std::size_t i = 0; i < VideoExtensions.size(); ++i) {
        if (i > 0) {
            VideoFilterLabel += ",";
            VideoFilterPatterns += ";";
        }
        // The combined patterns already hold the image ones, so the first video pattern needs a
        // separator as well, unless there were no image extensions.
        if (!CombinedFilterPatterns.empty())
            CombinedFilterPatterns += ";";
        VideoFilterLabel += VideoExtensions[i];
        VideoFilterPatterns += "*" + VideoExtensions[i];
        CombinedFilterPatterns += "*" + VideoExtensions[i];
    }
    VideoFilterLabel += ")";
}

std::unique_ptr<TImgSettings> TImgSettings::ReaderCopy() const
{
    // The types-only constructor fills the tables again; copying them over carries any changes
    // made to these settings. Its dirty flags stay false, so its destructor writes nothing.
    auto copy = std::make_unique<TImgSettings>(RegistrySubkey, TTypesOnly{});
    copy->Extensions = Extensions;
    copy->TypeCodes = TypeCodes;
    copy->VideoExtensions = VideoExtensions;
    copy->InfoOnly = InfoOnly;
    copy->NoMetadata = NoMetadata;
    copy->KeepIptc = KeepIptc;
    copy->KeepXmp = KeepXmp;
    copy->KeepExif = KeepExif;
    copy->KeepComments = KeepComments;
    return copy;
}

TImgSettings::~TImgSettings()
{
    if (OptionsDirty || ColorOptionsDirty)
        WriteOptions();
}

void TImgSettings::ReadOptions()
{
    // Defaults come first because ReadString leaves a field untouched when its value is missing.
    SavePrfx = "Sav";
    SelProf.clear();
    bool saveDirOk = false, colOk = false, imgOk = false;
    if (const std::unique_ptr<RegKey> key = RegKey::Open(HKey::CurrentUser, KeyPath())) {
        std::uint32_t size = TImgOpts::Size;
        // A block counts only when the read succeeds at exactly its expected size; otherwise
        // defaults are used and marked dirty, so they are stored when the settings are destroyed.
        imgOk = key->Read("ImgOpts", ImgOpts.Bytes().data(), size) && size == TImgOpts::Size;
        ReadString(*key, "SaveDir", SaveDir);
        saveDirOk = !SaveDir.empty() && IsDirectory(SaveDir);
        ReadString(*key, "SavePrfx", SavePrfx);
        ReadString(*key, "ScrptDir", ScrptDir);
        size = TColOpts::Size;
        colOk = key->Read("ColOpts", ColOpts.Bytes().data(), size) && size == TColOpts::Size;
        ReadString(*key, "SelProf", SelProf);
        if (!SelProf.empty() && !FileExists(SelProf))
            SelProf.clear();
    }
    if (imgOk) {
        OptionsDirty = false;
        if (ImgOpts.Version() < 35)
            ImgOpts.ClearOldFormatTail();
    } else {
        ImgOpts.SetDefaults();
        OptionsDirty = true;
    }
    SaveExtension = ImgOpts.SaveFormat();
    // Without a stored folder that exists, the user's Pictures folder is used, with no trailing
    // separator, and marked for saving; failing that the folder is left empty.
    if (!saveDirOk) {
        std::string pictures =
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
        if (!pictures.empty() && (pictures.back() == '/' || pictures.back() == '\\'))
            pictures.pop_back();
        if (!pictures.empty() && IsDirectory(pictures)) {
            SaveDir = pictures;
            OptionsDirty = true;
        } else {
            SaveDir.clear();
        }
    }
    if (!colOk)
        ColOpts.SetDefaults();
}

bool TImgSettings::WriteOptions()
{
    const std::unique_ptr<RegKey> key = RegKey::Create(HKey::CurrentUser, KeyPath());
    if (!key)
        return false;
    bool ok = true;
    // Every value of a group is written even after one failed: what can be kept is kept.
    if (OptionsDirty) {
        // The current version is stamped on the block before it is written.
        ImgOpts.SetVersion(OptionsVersion);
        bool written = key->SetBinary("ImgOpts", ImgOpts.Bytes());
        // Each write call stands before the && so that it runs even after an earlier one failed.
        written = key->SetString("SaveDir", SaveDir) && written;
        written = key->SetString("SavePrfx", SavePrfx) && written;
        written = key->SetString("ScrptDir", ScrptDir) && written;
        if (written)
            OptionsDirty = false;
        ok = ok && written;
    }
    if (ColorOptionsDirty) {
        bool written = key->SetBinary("ColOpts", ColOpts.Bytes());
        // An empty profile path leaves the stored one as it was.
        if (!SelProf.empty())
            written = key->SetString("SelProf", SelProf) && written;
        if (written)
            ColorOptionsDirty = false;
        ok = ok && written;
    }
    return ok;
}

bool TImgSettings::IsDirectory(const std::string& path)
{
    // The error_code overload turns a file system failure into false instead of an exception.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(std::filesystem::path(path), ec);
}

bool TImgSettings::PathExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(std::filesystem::path(path), ec);
}

bool TImgSettings::FileExists(const std::string& path)
{
    // A name is looked for, not a folder's contents: a path ending in a separator names no entry.
    if (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        return false;
    return PathExists(path);
}

int TImgSettings::CopyStr(const char* source, char* destination, std::size_t size)
{
    if (!destination || size == 0)
        return EINVAL;
    if (!source) {
        destination[0] = 0;
        return EINVAL;
    }
    // strnlen stops at size, so n equal to size means no terminator fits. Example with size 4: abc
    // copies four bytes with its zero, while abcd gives ERANGE and an empty destination.
    const std::size_t n = strnlen(source, size);
    if (n >= size) {
        destination[0] = 0;
        return ERANGE;
    }
    std::memcpy(destination, source, n + 1);
    return 0;
}

int TImgSettings::CopyWStr(const char16_t* source, char16_t* destination, std::size_t count)
{
    if (!destination || count == 0)
        return EINVAL;
    if (!source) {
        destination[0] = 0;
        return EINVAL;
    }
    std::size_t n = 0;
    while (n < count && source[n] != 0)
        ++n;
    if (n >= count) {
        destination[0] = 0;
        return ERANGE;
    }
    std::memcpy(destination, source, (n + 1) * sizeof(char16_t));
    return 0;
}

// Multiplying first keeps precision, and the negative divisor makes the height negative. Example:
// with LogPixelsY 96, 12 points gives 96 x 12 / -72 = -16.
int TImgSettings::FontHeightForPoints(int points) { return Dc::LogPixelsY * points / -72; }

}
