#include "PictureFuzz.h"

#include "FuzzSupport.h"
#include "WorkLimit.h"

#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ReaderKit.h"
#include "platform/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>

namespace {

// A private folder for the registry and the input file, removed at the end of the run.
struct TFolder {
    TFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_picture.XXXXXX").string();
        FuzzCheck(mkdtemp(pattern.data()) != nullptr);
        Path = pattern;
    }
    ~TFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

struct TReader {
    TReader()
    {
        RegKey::SetRootFolder(HKey::CurrentUser, Folder.Path + "/config");
        Settings = std::make_unique<GrlImgUt::TImgSettings>("Gorlunde\\Fuzz");
        // Nothing is written back at the end.
        Settings->OptionsDirty = Settings->ColorOptionsDirty = false;
    }
    TFolder Folder;
    std::unique_ptr<GrlImgUt::TImgSettings> Settings;
};

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}

void FuzzPictureFile(const std::uint8_t* data, std::size_t size, const char* extension, TFuzzShrink shrink,
                     std::stop_token stop)
{
    const TFuzzWorkLimit limit(data, size);
    static TReader reader;
    const std::string path = reader.Folder.Path + "/input" + extension;
    FuzzCheck(WriteFile(path, data, size));
    // At full size, shrunk without metadata, for information only, and asked to stop before it
    // begins; every kind of metadata is asked for, so that every block a reader knows is parsed.
    struct TMode {
        int MaxWidth, MaxHeight;
        bool NoMetadata, InfoOnly, Stopped;
    } modes[] = {{0, 0, false, false, false},
                 {shrink.MaxWidth, shrink.MaxHeight, true, false, false},
                 {0, 0, false, true, false},
                 {0, 0, false, false, true}};
    GrlImgUt::TImgSettings& settings = *reader.Settings;
    settings.KeepIptc = settings.KeepXmp = settings.KeepExif = settings.KeepComments = true;
    static const std::stop_source stopped = [] {
        std::stop_source source;
        source.request_stop();
        return source;
    }();
    for (const TMode& m : modes) {
        settings.NoMetadata = m.NoMetadata;
        settings.StopReading = m.Stopped ? stopped.get_token() : stop;
        std::unique_ptr<GrlImgUt::TDibImage> image;
        const bool ok = settings.ReadImageFile(path, image, m.MaxWidth, m.MaxHeight, m.InfoOnly);
        FuzzCheck(image != nullptr);
        FuzzCheck(GrlImgUt::TDibImage::Fits(image->Width, image->Height));
        // A read asked to stop never answers that it read the picture.
        FuzzCheck(!ok || !m.Stopped);
        if (m.NoMetadata)
            FuzzCheck(!image->IccProfile && !image->Iptc && !image->Xmp && !image->Exif && !image->Comment);
        if (!ok || m.InfoOnly)
            continue;
        FuzzCheck(GrlImgUt::PixelCountFits(image->SourceWidth, image->SourceHeight));
        if (m.MaxWidth == 0)
            FuzzCheck(image->Width == image->SourceWidth && image->Height == image->SourceHeight);
        else
            FuzzCheck(image->Width <= image->SourceWidth && image->Height <= image->SourceHeight);
        // An alpha plane covers the whole picture: its last byte must be there.
        if (image->Alpha) {
            volatile std::uint8_t last =
                image->Alpha[static_cast<std::size_t>(image->Width) * image->Height - 1];
            (void)last;
        }
    }
}
