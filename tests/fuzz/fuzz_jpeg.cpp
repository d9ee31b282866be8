// The JPEG reader on any bytes: no crash or leak, and a picture it accepts has a surface within
// the limit, at its source size without limits and no larger than that with them, and a source
// within the readers' pixel limit. Run with the readers' memory limits (scripts/run-fuzz.sh), so
// that a file that takes more than they allow is reported.
#include "FuzzSupport.h"

#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ReaderKit.h"
#include "platform/Registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A private folder for the registry and the input file, removed at the end of the run.
struct TFolder {
    TFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_jpeg.XXXXXX").string();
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

TReader& Reader()
{
    static TReader reader;
    return reader;
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Reader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TReader& reader = Reader();
    GrlImgUt::TImgSettings& settings = *reader.Settings;
    const std::string path = reader.Folder.Path + "/input.jpg";
    FuzzCheck(WriteFile(path, data, size));

    struct Mode {
        int MaxWidth, MaxHeight;
        bool InfoOnly, NoMetadata;
    } modes[] = {{0, 0, false, false}, {64, 48, false, true}, {0, 0, true, false}};
    // Every kind of metadata is taken, so that every marker is parsed.
    settings.KeepIptc = settings.KeepXmp = settings.KeepExif = settings.KeepComments = true;
    for (const Mode& m : modes) {
        settings.NoMetadata = m.NoMetadata;
        std::unique_ptr<GrlImgUt::TDibImage> image;
        const bool ok = settings.ReadImageFile(path, image, m.MaxWidth, m.MaxHeight, m.InfoOnly);
        FuzzCheck(image != nullptr);
        FuzzCheck(GrlImgUt::TDibImage::Fits(image->Width, image->Height));
        if (!ok || m.InfoOnly)
            continue;
        FuzzCheck(GrlImgUt::PixelCountFits(image->SourceWidth, image->SourceHeight));
        if (m.MaxWidth == 0) {
            FuzzCheck(image->Width == image->SourceWidth && image->Height == image->SourceHeight);
        } else {
            FuzzCheck(image->Width <= image->SourceWidth && image->Height <= image->SourceHeight);
            FuzzCheck(!image->IccProfile && !image->Exif && !image->Comment);
        }
    }
    return 0;
}
