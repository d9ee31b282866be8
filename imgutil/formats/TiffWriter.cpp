// The TIFF and DNG writer: the crop as 8-bit RGB in strips of eight rows through the TIFF module,
// with the ICC profile and, when the options say so, the descriptive tags and the Exif directory of
// the EXIF block. A DNG is the same file with JPEG compression.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/CodecModule.h"
#include "imgutil/formats/TiffCodec.h"
#include "imgutil/formats/TiffExif.h"
#include "imgutil/formats/WriterKit.h"

#include <new>

namespace GrlImgUt {

namespace {

bool IsDng(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext == ".dng";
}

}

bool TImgSettings::WriteTiff(const std::string& path, const TDibImage& image, const TDibImage* metadata)
{
    const std::optional<TCrop> crop = CropOf(*this, image);
    if (!crop)
        return false;
    static const auto encode = LoadCodecEntry<TTiffEncoder>(TiffModuleFile, TiffEncoderSymbol);
    if (!encode)
        return false;
    try {
        TTiffEncoding encoding;
        encoding.Width = static_cast<std::uint32_t>(crop->Width);
        encoding.Height = static_cast<std::uint32_t>(crop->Height);
        encoding.XResolution = image.DpiX;
        encoding.YResolution = image.DpiY;
        encoding.Compression = IsDng(path) ? std::uint16_t{TiffCompressionJpeg}
                                           : static_cast<std::uint16_t>(ImgOpts.TiffCompression());
        encoding.JpegQuality = ImgOpts.JpegQuality();
        encoding.RowsPerStrip = 8;
        TExifTiffTags tags;
        if (metadata) {
            if (metadata->IccProfile) {
                encoding.IccProfile = metadata->IccProfile.get();
                encoding.IccProfileSize = metadata->IccProfileSize;
            }
            if (ImgOpts.WriteExif() && metadata->Exif) {
                tags = ExifTiffTags(metadata->Exif.get(), metadata->ExifSize);
                encoding.Texts = tags.Texts;
                if (tags.Orientation)
                    encoding.Orientation = tags.Orientation;
                encoding.ExifPointer = tags.ExifDirectory != 0;
            }
        }
        TCropRows rows(image, *crop);
        TPictureOutput file(path);
        if (!file.Open() || !encode(encoding, rows, file))
            return false;
        if (encoding.ExifPointer
            && !AppendExifDirectory(file, metadata->Exif.get(), metadata->ExifSize, tags.ExifDirectory))
            return false;
        return file.Commit();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}
