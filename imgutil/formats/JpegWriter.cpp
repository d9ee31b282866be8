// The JPEG writer: the crop at the options' quality with its resolution, the EXIF block (when the
// options say so) in an APP1 marker and the ICC profile in numbered APP2 markers.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/JpegError.h"
#include "imgutil/formats/WriterKit.h"

#include <cstring>
#include <jerror.h>
#include <memory>

namespace GrlImgUt {

namespace {

// The most data bytes one marker holds.
constexpr unsigned MaxMarkerData = 65533;
// Profile bytes per APP2 marker: its data also holds "ICC_PROFILE", a zero, the chunk's number and
// the count; the count is one byte.
constexpr std::size_t IccChunk = MaxMarkerData - 14;
constexpr std::size_t MaxIccChunks = 255;

// The library's output, gathered and handed to the picture file.
struct TJpegDestination {
    jpeg_destination_mgr Manager;   // first member: the library's pointer to it is one to the whole
    TPictureOutput* Output = nullptr;
    JOCTET Buffer[std::size_t{1} << 16];
};

TJpegDestination& DestinationOf(j_compress_ptr cinfo)
{
    return *reinterpret_cast<TJpegDestination*>(cinfo->dest);
}

void StartOutput(j_compress_ptr cinfo)
{
    TJpegDestination& d = DestinationOf(cinfo);
    d.Manager.next_output_byte = d.Buffer;
    d.Manager.free_in_buffer = sizeof d.Buffer;
}

boolean EmptyOutput(j_compress_ptr cinfo)
{
    TJpegDestination& d = DestinationOf(cinfo);
    if (!d.Output->Write(d.Buffer, sizeof d.Buffer))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    StartOutput(cinfo);
    return TRUE;
}

void EndOutput(j_compress_ptr cinfo)
{
    TJpegDestination& d = DestinationOf(cinfo);
    if (!d.Output->Write(d.Buffer, sizeof d.Buffer - d.Manager.free_in_buffer))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

void WriteBytes(j_compress_ptr cinfo, const std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        jpeg_write_m_byte(cinfo, bytes[i]);
}

// The writing itself, kept free of objects with destructors: a library error jumps straight back
// into this function.
bool Encode(jpeg_compress_struct& cinfo, TJpegError& error, TJpegDestination& destination,
            const TDibImage& image, const TCrop& crop, const TDibImage* metadata, int quality, bool writeExif)
{
    cinfo.err = InitJpegError(error);
    if (setjmp(error.Jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    destination.Manager.init_destination = StartOutput;
    destination.Manager.empty_output_buffer = EmptyOutput;
    destination.Manager.term_destination = EndOutput;
    cinfo.dest = &destination.Manager;
    cinfo.image_width = static_cast<JDIMENSION>(crop.Width);
    cinfo.image_height = static_cast<JDIMENSION>(crop.Height);
    cinfo.input_components = 3;
    // The surface's own byte order: the rows go in as they are.
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.density_unit = 1;   // dots per inch
    cinfo.X_density = static_cast<UINT16>(image.DpiX);
    cinfo.Y_density = static_cast<UINT16>(image.DpiY);
    jpeg_start_compress(&cinfo, TRUE);
    if (metadata) {
        // Metadata too large for its markers is left out: a marker cut short would break the file.
        if (writeExif && metadata->Exif && metadata->ExifSize <= MaxMarkerData - 6) {
            jpeg_write_m_header(&cinfo, JPEG_APP0 + 1, metadata->ExifSize + 6);
            WriteBytes(&cinfo, reinterpret_cast<const std::uint8_t*>("Exif\0\0"), 6);
            WriteBytes(&cinfo, metadata->Exif.get(), metadata->ExifSize);
        }
        const std::size_t profile = metadata->IccProfile ? metadata->IccProfileSize : 0;
        const std::size_t chunks = (profile + IccChunk - 1) / IccChunk;
        if (chunks <= MaxIccChunks)
            for (std::size_t k = 0; k < chunks; ++k) {
                const std::size_t size = k + 1 < chunks ? IccChunk : profile - k * IccChunk;
                jpeg_write_m_header(&cinfo, JPEG_APP0 + 2, static_cast<unsigned>(size + 14));
                WriteBytes(&cinfo, reinterpret_cast<const std::uint8_t*>("ICC_PROFILE"), 12);
                jpeg_write_m_byte(&cinfo, static_cast<int>(k + 1));
                jpeg_write_m_byte(&cinfo, static_cast<int>(chunks));
                WriteBytes(&cinfo, metadata->IccProfile.get() + k * IccChunk, size);
            }
    }
    for (int y = 0; y < crop.Height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(CropRow(image, crop, y));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}

bool TImgSettings::WriteJpeg(const std::string& path, const TDibImage& image, const TDibImage* metadata)
{
    const std::optional<TCrop> crop = CropOf(*this, image);
    if (!crop)
        return false;
    TPictureOutput out(path);
    if (!out.Open())
        return false;
    const auto destination = std::make_unique<TJpegDestination>();
    destination->Output = &out;
    jpeg_compress_struct cinfo{};
    TJpegError error{};
    return Encode(cinfo, error, *destination, image, *crop, metadata, ImgOpts.JpegQuality(),
                  ImgOpts.WriteExif() != 0)
        && out.Commit();
}

}
