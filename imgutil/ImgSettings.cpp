#include "imgutil/ImgSettings.h"

#include "platform/FontChooser.h"
#include "platform/Registry.h"

#include <QFont>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace GrlImgUt {

namespace {

struct TExtension {
    const char* Ext;
    int Code;
};

constexpr TExtension ImageExtensions[] = {
    {".jpg", ImgJpeg}, {".jpeg", ImgJpeg}, {".tif", ImgTiff}, {".tiff", ImgTiff}, {".bmp", ImgBmp},
    {".png", ImgPng},  {".ppm", ImgPnm},   {".tga", ImgTga},  {".j2k", ImgJp2},   {".jp2", ImgJp2},
    {".jpc", ImgJpc},  {".ras", ImgRas},   {".psd", ImgPsd},  {".dng", ImgDng},
};

constexpr const char* VideoExtensionList[] = {".avi",  ".wmv", ".asf", ".qt",  ".mov",  ".mpg",
                                              ".mpeg", ".mp2", ".mp4", ".mts", ".m2ts", ".flv",
                                              ".3gp",  ".3g2", ".m1v", ".vob"};

void PutLE32(std::uint8_t* p, std::uint32_t v) { Put32(v, p, false); }

// A string value as the settings keep it: a text value loses its terminating zero.
bool ReadString(const RegKey& key, const char* name, std::string& field)
{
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

TImgSettings::TImgSettings(std::string subkey)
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
        if (!CombinedFilterPatterns.empty())
            CombinedFilterPatterns += ";";
        VideoFilterLabel += VideoExtensions[i];
        VideoFilterPatterns += "*" + VideoExtensions[i];
        CombinedFilterPatterns += "*" + VideoExtensions[i];
    }
    VideoFilterLabel += ")";

    // The TIFF library is not loaded at start (it costs start-up time and nothing reads TIFF yet):
    // its complaints are silenced where it comes to be used.

    OptionsDirty = ColorOptionsDirty = false;
    ReadOptions();
    NoMetadata = KeepIptc = KeepXmp = KeepExif = KeepComments = false;
}

TImgSettings::~TImgSettings()
{
    if (OptionsDirty || ColorOptionsDirty)
        WriteOptions();
}

void TImgSettings::SetDefaultImgOpts()
{
    ImgOpts.fill(0);
    std::memcpy(&ImgOpts[1], "jpg", 3);
    PutLE32(&ImgOpts[8], 92);       // JPEG quality
    ImgOpts[12] = 1;                // lossless JPEG-2000
    PutLE32(&ImgOpts[16], 32946);   // TIFF compression: deflate
    PutLE32(&ImgOpts[20], 1);
    ImgOpts[24] = 1;
    ImgOpts[25] = 1;
    ImgOpts[28] = 1;   // preview in the open-image dialog
    Put16(72, &ImgOpts[30], false);
}

void TImgSettings::SetDefaultColOpts()
{
    // Bytes 24, 25, 58 and 59 are not part of the defaults.
    PutLE32(&ColOpts[0], 1);
    std::memset(&ColOpts[4], 0, 20);
    std::memset(&ColOpts[26], 0, 32);
}

void TImgSettings::ReadOptions()
{
    SavePrfx = "Sav";
    SelProf.clear();
    bool saveDirOk = false, colOk = false, imgOk = false;
    if (const std::unique_ptr<RegKey> key = RegKey::Open(HKey::CurrentUser, KeyPath())) {
        std::uint32_t size = ImgOptsSize;
        imgOk = key->Read("ImgOpts", ImgOpts.data(), size) && size == ImgOptsSize;
        ReadString(*key, "SaveDir", SaveDir);
        saveDirOk = !SaveDir.empty() && IsDirectory(SaveDir);
        ReadString(*key, "SavePrfx", SavePrfx);
        ReadString(*key, "ScrptDir", ScrptDir);
        size = ColOptsSize;
        colOk = key->Read("ColOpts", ColOpts.data(), size) && size == ColOptsSize;
        ReadString(*key, "SelProf", SelProf);
        if (!SelProf.empty() && !FileExists(SelProf))
            SelProf.clear();
    }
    if (imgOk) {
        OptionsDirty = false;
        // Older blocks held only three letters of the save format.
        if (ImgOpts[7] < 35)
            ImgOpts[5] = ImgOpts[6] = 0;
    } else {
        SetDefaultImgOpts();
        OptionsDirty = true;
    }
    SaveExtension.clear();
    for (int i = 1; i <= 6 && ImgOpts[static_cast<std::size_t>(i)] != 0; ++i)
        SaveExtension += static_cast<char>(ImgOpts[static_cast<std::size_t>(i)]);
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
        SetDefaultColOpts();
}

bool TImgSettings::WriteOptions()
{
    const std::unique_ptr<RegKey> key = RegKey::Create(HKey::CurrentUser, KeyPath());
    if (!key)
        return false;
    bool ok = true;
    // Every value of a group is written even after one failed: what can be kept is kept.
    if (OptionsDirty) {
        ImgOpts[7] = OptionsVersion;
        bool written = key->SetBinary("ImgOpts", ImgOpts);
        written = key->SetString("SaveDir", SaveDir) && written;
        written = key->SetString("SavePrfx", SavePrfx) && written;
        written = key->SetString("ScrptDir", ScrptDir) && written;
        if (written)
            OptionsDirty = false;
        ok = ok && written;
    }
    if (ColorOptionsDirty) {
        bool written = key->SetBinary("ColOpts", ColOpts);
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

int TImgSettings::FontHeightForPoints(int points) { return Dc::LogPixelsY * points / -72; }

bool TImgSettings::ChooseFontDlg(QWidget* owner, std::string& face, std::int16_t& points,
                                 std::int16_t& weight, std::uint8_t& italic, std::uint8_t& charset,
                                 std::uint32_t /*flags*/)
{
    TFont start;
    start.Face = face;
    start.Height = std::abs(FontHeightForPoints(points));
    QFont font = ToQFont(start);
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(weight, 1, 1000)));
    font.setItalic(italic != 0);
    if (!RunFontDialog(owner, font))
        return false;
    face = font.family().toStdString();
    // Whole points, the fraction dropped (pointSize() would round 10.5 up).
    const int chosen =
        font.pointSizeF() > 0 ? static_cast<int>(font.pointSizeF()) : font.pixelSize() * 72 / Dc::LogPixelsY;
    points = static_cast<std::int16_t>(chosen);
    weight = static_cast<std::int16_t>(font.weight());
    italic = font.italic() ? 1 : 0;
    (void)charset;   // text is Unicode here: the character set stays as it was
    return true;
}

std::uint16_t Get16(const std::uint8_t* b, bool bigEndian)
{
    return bigEndian ? static_cast<std::uint16_t>((b[0] << 8) | b[1])
                     : static_cast<std::uint16_t>((b[1] << 8) | b[0]);
}

std::uint32_t Get32(const std::uint8_t* b, bool bigEndian)
{
    if (bigEndian)
        return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    return (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[1]} << 8) | b[0];
}

void Put16(std::uint16_t value, std::uint8_t* b, bool bigEndian)
{
    b[bigEndian ? 0 : 1] = static_cast<std::uint8_t>(value >> 8);
    b[bigEndian ? 1 : 0] = static_cast<std::uint8_t>(value);
}

void Put32(std::uint32_t value, std::uint8_t* b, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<std::uint8_t>(value >> (8 * i));
        b[bigEndian ? 3 - i : i] = byte;
    }
}

std::uint16_t Get16BE(const std::uint8_t* b) { return Get16(b, true); }
std::uint32_t Get32BE(const std::uint8_t* b) { return Get32(b, true); }

std::FILE* OpenPictureFile(const std::string& path)
{
    // Opened without blocking, so that a FIFO cannot hang us before it is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

}
