// The JPEG reader.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/JpegError.h"
#include "imgutil/formats/ReaderKit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <jerror.h>

namespace GrlImgUt {

namespace {

constexpr unsigned MaxMarkerLength = 65533;
constexpr char XmpNamespace[] = "http://ns.adobe.com/xap/1.0/";   // 29 bytes with its NUL

// Our own refusals, in the library's message table for additions, so that they end a read
// through the same error exit as the library's errors.
enum : int { TooManyScans = 1000, TooManyPixels, ReadStopped, FileTooSmall };
const char* const RefusalMessages[] = {
    "The JPEG file has more than %d scans",
    "The JPEG image has more pixels than a picture may have",
    "The JPEG read was stopped",
    "The JPEG file is too small for the image it claims",
};

[[noreturn]] void Refuse(j_common_ptr cinfo, int code)
{
    cinfo->err->msg_code = code;
    cinfo->err->msg_parm.i[0] = MaxScans;
    (*cinfo->err->error_exit)(cinfo);
    std::abort();   // the error exit does not come back
}

// The file as the library reads it, in chunks of 64 KB. The library's own file source reads 4 KB
// at a time, and its fast Huffman decoding needs a few kilobytes of data ahead: with small chunks
// it falls back to the slow path for most of each one.
constexpr std::size_t SourceChunk = std::size_t{64} << 10;

struct TFileSource {
    jpeg_source_mgr Manager;   // first member: the library's pointer to it is a pointer to the whole
    std::FILE* File;
    JOCTET* Buffer;
    bool StartOfFile;
    // Where the data ran out in a file cut short: the scan, and the row of blocks (iMCU row) that
    // was being read. The rows after that one would be made up.
    bool RanOut;
    int RanOutScan;
    JDIMENSION RanOutRow;
};

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<TFileSource*>(cinfo->src)->StartOfFile = true; }

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    auto& source = *reinterpret_cast<TFileSource*>(cinfo->src);
    std::size_t count = std::fread(source.Buffer, 1, SourceChunk, source.File);
    if (count == 0) {
        if (source.StartOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A file cut short ends as if its end-of-image marker followed.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        if (!source.RanOut) {
            source.RanOut = true;
            source.RanOutScan = cinfo->input_scan_number;
            source.RanOutRow = cinfo->input_iMCU_row;
        }
        source.Buffer[0] = 0xFF;
        source.Buffer[1] = JPEG_EOI;
        count = 2;
    }
    source.Manager.next_input_byte = source.Buffer;
    source.Manager.bytes_in_buffer = count;
    source.StartOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr& manager = *cinfo->src;
    if (count <= 0)
        return;
    while (count > static_cast<long>(manager.bytes_in_buffer)) {
        count -= static_cast<long>(manager.bytes_in_buffer);
        manager.fill_input_buffer(cinfo);
    }
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// Reads the decompress object's input from `file`. The source and its buffer come from the
// object's own memory, which the library frees with it.
void FileSource(jpeg_decompress_struct& cinfo, std::FILE* file)
{
    auto* source = static_cast<TFileSource*>(
        cinfo.mem->alloc_small(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, sizeof(TFileSource)));
    source->Buffer = static_cast<JOCTET*>(
        cinfo.mem->alloc_small(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, SourceChunk));
    source->File = file;
    source->StartOfFile = true;
    source->RanOut = false;
    source->RanOutScan = 0;
    source->RanOutRow = 0;
    source->Manager.init_source = InitSource;
    source->Manager.fill_input_buffer = FillInputBuffer;
    source->Manager.skip_input_data = SkipInputData;
    source->Manager.resync_to_restart = jpeg_resync_to_restart;
    source->Manager.term_source = TermSource;
    source->Manager.bytes_in_buffer = 0;
    source->Manager.next_input_byte = nullptr;
    cinfo.src = &source->Manager;
}

// Called by the library as it works through the file: before each row of a scan and before each
// group of output rows. The read flags are the decompress object's client data.
void WatchProgress(j_common_ptr cinfo)
{
    const auto& flags = *static_cast<const TReadFlags*>(cinfo->client_data);
    if (flags.Stop.Asked())
        Refuse(cinfo, ReadStopped);
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxScans)
        Refuse(cinfo, TooManyScans);
}

bool IsIccChunk(const jpeg_saved_marker_ptr m, unsigned length)
{
    return m->marker == JPEG_APP0 + 2 && length > 14 && std::memcmp(m->data, "ICC_PROFILE", 11) == 0;
}

// Whether the file can hold the picture its header claims. With Huffman coding each block costs at
// least one bit in the scan that brings its DC value, so the blocks of the largest component must
// fit. Arithmetic coding has no such floor: its reads end where the data do.
bool FileCanHold(const jpeg_decompress_struct& cinfo, std::int64_t fileSize)
{
    if (cinfo.arith_code)
        return true;
    std::int64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        blocks = std::max(blocks, std::int64_t{component.width_in_blocks} * component.height_in_blocks);
    }
    return blocks <= fileSize * 8;
}

// Scale 1/1, 1/2, 1/4 or 1/8: the strongest reduction that still leaves the picture at least as
// large as the limit.
unsigned ScaleDenominator(unsigned w, unsigned h, int maxWidth, int maxHeight)
{
    if (maxWidth == 0 || maxHeight == 0 || w == 0 || h == 0)
        return 1;
    const float imageAspect = static_cast<float>(w) / static_cast<float>(h);
    const float limitAspect = static_cast<float>(maxWidth) / static_cast<float>(maxHeight);
    long long m, limit;
    if (imageAspect >= limitAspect) {
        m = w;
        limit = maxWidth;
    } else {
        m = h;
        limit = maxHeight;
    }
    if (m / 2 < limit)
        return 1;
    if (m / 4 < limit)
        return 2;
    if (m / 8 < limit)
        return 4;
    return 8;
}

// Copies the saved markers into the image's metadata blocks. An ICC profile comes in numbered
// chunks, in any order: their lengths are gathered first, the bytes placed in a second pass.
void TakeMarkers(const jpeg_decompress_struct& cinfo, const TReadFlags& flags, TDibImage& image)
{
    unsigned chunkLength[255] = {};
    unsigned chunkCount = 0;
    bool profileValid = false;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        const unsigned length = std::min(m->data_length, MaxMarkerLength);
        const std::uint8_t* data = m->data;
        if (m->marker == JPEG_COM) {
            TakeBlock(image.Comment, image.CommentSize, data, length);
        } else if (m->marker == JPEG_APP0 + 13) {
            if (length >= 14 && std::memcmp(data, "Photoshop ", 10) == 0)
                TakeBlock(image.Iptc, image.IptcSize, data + 14, length - 14);
        } else if ((m->marker == JPEG_APP0 + 1 || m->marker == JPEG_APP0 + 2) && length > 4) {
            if (flags.KeepExif && std::memcmp(data, "Exif", 4) == 0) {
                if (length >= 6)
                    TakeBlock(image.Exif, image.ExifSize, data + 6, length - 6);
            } else if (length > 14) {
                if (IsIccChunk(m, length)) {
                    const unsigned seq = data[12], count = data[13];
                    if (chunkCount == 0) {
                        profileValid = true;
                        chunkCount = count;
                    }
                    if (count != chunkCount || seq == 0 || seq > count)
                        profileValid = false;
                    else
                        chunkLength[seq - 1] = length - 14;
                } else if (flags.KeepXmp && length > 29 && std::memcmp(data, XmpNamespace, 29) == 0) {
                    TakeBlock(image.Xmp, image.XmpSize, data + 29, length - 29);
                }
            }
        }
    }
    if (!profileValid || chunkCount == 0 || image.IccProfile)
        return;
    std::size_t total = 0;
    for (unsigned i = 0; i < chunkCount; ++i)
        total += chunkLength[i];
    image.IccProfile = NewBlock(total);
    if (!image.IccProfile)
        return;
    image.IccProfileSize = static_cast<std::uint32_t>(total);
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        const unsigned length = std::min(m->data_length, MaxMarkerLength);
        if (!IsIccChunk(m, length) || m->data[13] != chunkCount)
            continue;
        const unsigned seq = m->data[12];
        if (seq == 0 || seq > chunkCount)
            continue;
        std::size_t offset = 0;
        for (unsigned i = 0; i + 1 < seq; ++i)
            offset += chunkLength[i];
        const std::size_t payload = length - 14;
        if (offset + payload <= total)
            std::memcpy(image.IccProfile.get() + offset, m->data + 14, payload);
    }
}

// The decoding itself, kept free of objects with destructors: a library error jumps straight
// back into this function. The library's objects live in the caller's frame, since locals of this
// function that change after setjmp would be indeterminate once the jump has come back.
bool Decode(TDibImage& image, const TReadFlags& flags, jpeg_decompress_struct& cinfo, TJpegError& error,
            jpeg_progress_mgr& progress, std::FILE* file, std::int64_t fileSize, int maxWidth, int maxHeight)
{
    cinfo.err = InitJpegError(error);
    error.Manager.addon_message_table = RefusalMessages;
    error.Manager.first_addon_message = TooManyScans;
    error.Manager.last_addon_message = FileTooSmall;
    // Kept by the library through jpeg_create_decompress, for the progress monitor.
    cinfo.client_data = const_cast<TReadFlags*>(&flags);
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // The library's own buffers (a progressive picture keeps all of its coefficients) stay within
    // the limit; beyond it the library stops with an error instead of taking the memory.
    cinfo.mem->max_memory_to_use = MaxWorkBytes;
    progress.progress_monitor = WatchProgress;
    cinfo.progress = &progress;
    FileSource(cinfo, file);
    if (!flags.NoMetadata) {
        jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
        if (flags.KeepComments)
            jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
        if (flags.KeepXmp || flags.KeepExif)
            jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
        if (flags.KeepIptc)
            jpeg_save_markers(&cinfo, JPEG_APP0 + 13, 0xFFFF);
    }
    jpeg_read_header(&cinfo, TRUE);
    if (!flags.NoMetadata)
        TakeMarkers(cinfo, flags, image);
    if (flags.InfoOnly) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    const unsigned w = cinfo.image_width, h = cinfo.image_height;
    // The decoding costs time by the file's pixels, however small the output.
    if (!PixelCountFits(w, h))
        Refuse(reinterpret_cast<j_common_ptr>(&cinfo), TooManyPixels);
    if (!FileCanHold(cinfo, fileSize))
        Refuse(reinterpret_cast<j_common_ptr>(&cinfo), FileTooSmall);
    // This library scales by scale_num / scale_denom, so the reduction goes into the denominator.
    cinfo.scale_num = 1;
    cinfo.scale_denom = ScaleDenominator(w, h, maxWidth, maxHeight);
    // Decoded straight into the surface's blue, green, red order.
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&cinfo);
    if (!TDibImage::Fits(cinfo.output_width, cinfo.output_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    // The library takes its own memory first (for a progressive picture, with the whole file read),
    // so that a picture refused for it has not had a surface made for nothing.
    jpeg_start_decompress(&cinfo);

    int dpiX, dpiY;
    if (cinfo.density_unit == 2) {   // dots per centimetre
        dpiX = static_cast<int>(static_cast<float>(cinfo.X_density) * 2.54f + 0.5f);
        dpiY = static_cast<int>(static_cast<float>(cinfo.Y_density) * 2.54f + 0.5f);
    } else {
        dpiX = cinfo.X_density;
        dpiY = cinfo.Y_density;
    }
    const auto outWidth = static_cast<int>(cinfo.output_width);
    const auto outHeight = static_cast<int>(cinfo.output_height);
    if (!image.Create(outWidth, outHeight, dpiX, dpiY)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    image.SourceWidth = static_cast<std::int32_t>(w);
    image.SourceHeight = static_cast<std::int32_t>(h);
    // The first row decoded is the top of the picture, which is the last row in memory. Rows go
    // straight into the surface, a few at a time. Where the data ran out, in the one scan of a
    // sequential file or in the first scan of a file of several, the rows after the row of blocks
    // being read would be made up: the reading stops there, and the rest stays black.
    const auto& source = *reinterpret_cast<const TFileSource*>(cinfo.src);
    const std::int64_t rowsPerBlockRow = std::int64_t{cinfo.max_v_samp_factor} * cinfo.min_DCT_scaled_size;
    const bool severalScans = jpeg_has_multiple_scans(&cinfo);
    JSAMPROW rows[8];
    int done = 0;
    while (done < outHeight) {
        if (source.RanOut && (!severalScans || source.RanOutScan <= 1)
            && done >= (std::int64_t{source.RanOutRow} + 1) * rowsPerBlockRow)
            break;
        const int count = std::min<int>(8, outHeight - done);
        for (int k = 0; k < count; ++k)
            rows[k] = image.Row(outHeight - 1 - (done + k));
        const auto read = static_cast<int>(jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(count)));
        if (read <= 0)
            break;
        done += read;
    }
    // A picture left unfinished is let go without the library's check that every row was read.
    if (done == outHeight)
        jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}

bool TImgSettings::ReadJpeg(const std::string& path, int maxWidth, int maxHeight)
{
    if (!Target)
        return false;
    std::int64_t fileSize = 0;
    const TPictureFile file = OpenPictureFile(path, fileSize);
    if (!file)
        return false;
    const TReadFlags flags = TReadFlags::Of(*this);
    jpeg_decompress_struct cinfo{};
    TJpegError error{};
    jpeg_progress_mgr progress{};
    return Decode(*Target, flags, cinfo, error, progress, file.get(), fileSize, maxWidth, maxHeight);
}

}
