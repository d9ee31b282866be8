// Saving an image, or a rectangle of it, in the format that the file's extension names.
#include "imgutil/ImgSettings.h"

namespace GrlImgUt {

namespace {

// One side of the crop rectangle: the request when it is narrower than the picture, starting at
// the request's offset when that is positive and fits, else at 0; the whole side otherwise.
void CropSide(int offset, int length, int size, std::int32_t& cropOffset, std::int32_t& cropLength)
{
    cropOffset = 0;
    cropLength = size;
    if (length > 0 && length < size) {
        cropLength = length;
        if (offset > 0 && offset <= size - length)
            cropOffset = offset;
    }
}

}

bool TImgSettings::WriteImageFile(const std::string& path, const TDibImage* image, const TDibImage* metadata,
                                  int x, int y, int width, int height, bool transparent,
                                  std::uint32_t transparentColour)
{
    if (!image)
        return false;
    CropSide(x, width, image->Width, CropX, CropWidth);
    CropSide(y, height, image->Height, CropY, CropHeight);
    const int code = TypeOfPath(path);
    switch (code) {
    case ImgBmp:
        return WriteBmp(path, *image);
    case ImgJpeg:
        return WriteJpeg(path, *image, metadata);
    case ImgTiff:
    case ImgDng:
        return WriteTiff(path, *image, metadata);
    case ImgPnm:
    case ImgJp2:
    case ImgJpc:
    case ImgRas:
        return WriteJasperImage(path, *image, code);
    case ImgPng:
        return WritePng(path, *image, metadata, transparent, transparentColour);
    case ImgTga:
        return WriteTga(path, *image);
    case ImgPsd:
        return WritePsd(path, *image, metadata);
    default:
        return false;
    }
}

}
