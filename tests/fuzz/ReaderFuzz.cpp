/*
 * Runs a picture reader over fuzz input in each of three modes and aborts on any result that
 * breaks the reader's promises. One static TReader, made on the first call, owns a temporary
 * folder that holds both the registry root and the input file. It also owns the settings object
 * through which every read goes. Each call rewrites the input file and then reads it at full size,
 * shrunk to 64 x 48 without metadata, and for information only.
 */
#include "ReaderFuzz.h"

#include "imgutil/ImgSettings.h"
#include "platform/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Aborts, so the fuzzer keeps the input as a finding.
void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// A private folder for the registry and the input file, removed at the end of the run.
struct TReader {
    TReader()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_reader.XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr);
        Folder = pattern;
        RegKey::SetRootFolder(HKey::CurrentUser, Folder + "/config");
        // The settings are made only after the registry root points into the private folder.
        Settings = std::make_unique<GrlImgUt::TImgSettings>("Gorlunde\\Fuzz");
        // Nothing is written back at the end.
        Settings->OptionsDirty = Settings->ColorOptionsDirty = false;
    }
    ~TReader()
    {
        // The settings are released before their folder is removed.
        Settings.reset();
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    std::string Folder;
    std::unique_ptr<GrlImgUt::TImgSettings> Settings;
};

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // An empty input skips fwrite, since `data` may not point anywhere when `size` is zero.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}

int FuzzPictureReader(const char* extension, const std::uint8_t* data, std::size_t size)
{
    // Static, so the folder and settings last for the whole run and are cleaned up at exit.
    static TReader reader;
    GrlImgUt::TImgSettings& settings = *reader.Settings;
    const std::string path = reader.Folder + "/input" + extension;
    Check(WriteFile(path, data, size));

    struct Mode {
        int MaxWidth, MaxHeight;
        bool InfoOnly, NoMetadata;
    } modes[] = {{0, 0, false, false}, {64, 48, false, true}, {0, 0, true, false}};
    settings.KeepIptc = settings.KeepXmp = settings.KeepExif = settings.KeepComments = true;
    for (const Mode& m : modes) {
        settings.NoMetadata = m.NoMetadata;
        std::unique_ptr<GrlImgUt::TDibImage> image;
        const bool ok = settings.ReadImageFile(path, image, m.MaxWidth, m.MaxHeight, m.InfoOnly);
        Check(image != nullptr);
        Check(GrlImgUt::TDibImage::Fits(image->Width, image->Height));
        if (m.NoMetadata)
            Check(!image->IccProfile && !image->Iptc && !image->Xmp && !image->Exif && !image->Comment);
        // A failed read or an information-only read has no pixels, so the size checks apply only
        // to pictures that were decoded.
        if (!ok || m.InfoOnly)
            continue;
        if (m.MaxWidth == 0)
            Check(image->Width == image->SourceWidth && image->Height == image->SourceHeight);
        else
            Check(image->Width <= image->SourceWidth && image->Height <= image->SourceHeight);
        // An alpha plane covers the whole picture: touching its last byte must be safe.
        if (image->Alpha) {
            // The volatile load is kept by the compiler, so a plane shorter than Width x Height is
            // actually read past its end here.
            volatile std::uint8_t last =
                image->Alpha[static_cast<std::size_t>(image->Width) * image->Height - 1];
            (void)last;
        }
    }
    return 0;
}
