// The writer of the JPEG 2000 type codes: JPEG 2000 files and code streams through the OpenJPEG
// module, PNM and Sun raster pictures through their own writers.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/CodecModule.h"
#include "imgutil/formats/Jpeg2000Codec.h"
#include "imgutil/formats/Pnm.h"
#include "imgutil/formats/SunRaster.h"
#include "imgutil/formats/WriterKit.h"

#include <algorithm>

namespace GrlImgUt {

bool TImgSettings::WriteJasperImage(const std::string& path, const TDibImage& image, int typeCode)
{
    const std::optional<TCrop> crop = CropOf(*this, image);
    if (!crop)
        return false;
    if (typeCode == ImgPnm || typeCode == ImgRas) {
        TPictureOutput out(path);
        if (!out.Open())
            return false;
        const bool written =
            typeCode == ImgPnm ? WritePnm(out, image, *crop) : WriteSunRaster(out, image, *crop);
        return written && out.Commit();
    }
    static const auto encode = LoadCodecEntry<TJpeg2000Encoder>(Jpeg2000ModuleFile, Jpeg2000EncoderSymbol);
    if (!encode)
        return false;
    TJ2kEncoding encoding;
    encoding.Width = static_cast<std::uint32_t>(crop->Width);
    encoding.Height = static_cast<std::uint32_t>(crop->Height);
    encoding.Jp2 = typeCode == ImgJp2;
    // Lossless when asked for or above a quality of 99; otherwise the quality in percent is the
    // code stream's size as a part of the raw size (92 gives 0.92).
    const int quality = std::clamp(ImgOpts.JpegQuality(), 1, 100);
    encoding.Rate = ImgOpts.LosslessJp2() || quality > 99 ? 0.0 : quality / 100.0;
    TCropRows rows(image, *crop);
    TPictureOutput file(path);
    return file.Open() && encode(encoding, rows, file) && file.Commit();
}

}
