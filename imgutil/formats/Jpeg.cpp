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

constexpr char XmpNamespace[] = "http://ns.adobe.com/xap/1.0/";   // 29 bytes with its NUL
// An ICC profile comes in at most 255 numbered chunks.
constexpr unsigned MaxIccChunks = 255;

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

// The metadata of the header as its markers come, held until the header has been read whole. A
// file may hold any number of markers: each is read once, as it comes, and no more is kept than
// the image can take from them, the first block of each kind and the last chunk of each number of
// an ICC profile (at most 255 of 64 KB).
struct TPending {
    TBlock Data;
    std::uint32_t Size = 0;
};
struct TMarkers {
    TPending Comment, Iptc, Exif, Xmp;
    TPending Chunks[MaxIccChunks];   // by sequence number - 1
    unsigned ChunkCount = 0;         // the profile's count of chunks; 0 until a chunk is seen
    bool ProfileValid = false;
    bool HeaderRead = false;   // markers between the scans are no metadata
};
static_assert(std::int64_t{MaxIccChunks + 4} * 65533 <= MaxMetadataBytes);

// One read, as the library's callbacks reach it: the decompress object's client data.
struct TJpegRead {
    const TReadFlags& Flags;
    TMarkers Markers;
};

TJpegRead& ReadOf(j_decompress_ptr cinfo) { return *static_cast<TJpegRead*>(cinfo->client_data); }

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
    // Looked at for every chunk, so that a stop is seen in a long header too, before any scan.
    if (ReadOf(cinfo).Flags.Stop.Asked())
        Refuse(reinterpret_cast<j_common_ptr>(cinfo), ReadStopped);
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
// group of output rows.
void WatchProgress(j_common_ptr cinfo)
{
    if (ReadOf(reinterpret_cast<j_decompress_ptr>(cinfo)).Flags.Stop.Asked())
        Refuse(cinfo, ReadStopped);
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxScans)
        Refuse(cinfo, TooManyScans);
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

// The next `count` bytes of the file into `to`, or past them when `to` is null. The source never
// suspends: at the end of the file it gives an end-of-image marker.
void TakeBytes(j_decompress_ptr cinfo, std::uint8_t* to, std::size_t count)
{
    jpeg_source_mgr& source = *cinfo->src;
    while (count > 0) {
        if (source.bytes_in_buffer == 0)
            source.fill_input_buffer(cinfo);
        const std::size_t part = std::min(count, source.bytes_in_buffer);
        if (to) {
            std::memcpy(to, source.next_input_byte, part);
            to += part;
        }
        source.next_input_byte += part;
        source.bytes_in_buffer -= part;
        count -= part;
    }
}

// The block that a marker's bytes go into, from its byte `From` on; none when nothing is taken.
struct TKeep {
    TPending* Into = nullptr;
    unsigned From = 0;   // within the head
    bool Chunk = false;
};

// A chunk of an ICC profile: byte 12 is its number, byte 13 the profile's count of chunks. A
// chunk that does not fit the others spoils the profile.
TKeep IccChunk(TMarkers& markers, const std::uint8_t* head)
{
    const unsigned seq = head[12], count = head[13];
    if (markers.ChunkCount == 0) {
        markers.ProfileValid = true;
        markers.ChunkCount = count;
    }
    if (count != markers.ChunkCount || seq == 0 || seq > count) {
        if (markers.ProfileValid)
            for (TPending& chunk : markers.Chunks)
                chunk = {};
        markers.ProfileValid = false;
    }
    if (!markers.ProfileValid)
        return {};
    // A later chunk of the same number replaces an earlier one.
    markers.Chunks[seq - 1] = {};
    return {&markers.Chunks[seq - 1], 14, true};
}

// What of a marker of `length` bytes, beginning with `head` (its first 29 bytes or all of it), the
// image takes. Comments, IPTC, EXIF and XMP: the first marker of each kind.
TKeep Keep(int marker, const std::uint8_t* head, unsigned length, const TReadFlags& flags, TMarkers& markers)
{
    const auto first = [](TPending& pending, unsigned from) {
        return pending.Data ? TKeep{} : TKeep{&pending, from, false};
    };
    if (marker == JPEG_COM)
        return first(markers.Comment, 0);
    if (marker == JPEG_APP0 + 13)
        return length >= 14 && std::memcmp(head, "Photoshop ", 10) == 0 ? first(markers.Iptc, 14) : TKeep{};
    if ((marker != JPEG_APP0 + 1 && marker != JPEG_APP0 + 2) || length <= 4)
        return {};
    if (flags.KeepExif && std::memcmp(head, "Exif", 4) == 0)
        return length >= 6 ? first(markers.Exif, 6) : TKeep{};
    if (length <= 14)
        return {};
    if (marker == JPEG_APP0 + 2 && std::memcmp(head, "ICC_PROFILE", 11) == 0)
        return IccChunk(markers, head);
    if (flags.KeepXmp && length > 29 && std::memcmp(head, XmpNamespace, 29) == 0)
        return first(markers.Xmp, 29);
    return {};
}

// The library's processor for the markers that may bring metadata: reads each once, keeps what
// the image takes of it and passes over the rest.
boolean ReadMarker(j_decompress_ptr cinfo)
{
    TJpegRead& read = ReadOf(cinfo);
    std::uint8_t word[2];
    TakeBytes(cinfo, word, 2);
    // A length word that does not count itself has nothing after it, as the library reads it.
    const int length = (word[0] << 8 | word[1]) - 2;
    if (length < 0)
        return TRUE;
    const auto size = static_cast<unsigned>(length);
    if (read.Markers.HeaderRead) {
        TakeBytes(cinfo, nullptr, size);
        return TRUE;
    }
    std::uint8_t head[29];
    const unsigned headSize = std::min<unsigned>(size, sizeof head);
    TakeBytes(cinfo, head, headSize);
    const TKeep keep = Keep(cinfo->unread_marker, head, size, read.Flags, read.Markers);
    // Straight into the kept block, which the read owns: a library error may jump out of here.
    if (keep.Into) {
        keep.Into->Data = NewBlock(size - keep.From);
        keep.Into->Size = size - keep.From;
    }
    if (!keep.Into || !keep.Into->Data) {
        // A block that cannot be had is left out; a profile without one of its chunks would be wrong.
        if (keep.Chunk)
            read.Markers.ProfileValid = false;
        TakeBytes(cinfo, nullptr, size - headSize);
        return TRUE;
    }
    // What a block takes begins within the head.
    std::memcpy(keep.Into->Data.get(), head + keep.From, headSize - keep.From);
    TakeBytes(cinfo, keep.Into->Data.get() + (headSize - keep.From), size - headSize);
    return TRUE;
}

// Asks the library to hand the markers that may bring metadata to ReadMarker, by the flags.
void WatchMarkers(jpeg_decompress_struct& cinfo, const TReadFlags& flags)
{
    if (flags.NoMetadata)
        return;
    jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 2, ReadMarker);
    if (flags.KeepComments)
        jpeg_set_marker_processor(&cinfo, JPEG_COM, ReadMarker);
    if (flags.KeepXmp || flags.KeepExif)
        jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 1, ReadMarker);
    if (flags.KeepIptc)
        jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 13, ReadMarker);
}

void Give(TPending& pending, TBlock& block, std::uint32_t& size)
{
    if (block || !pending.Data)
        return;
    block = std::move(pending.Data);
    size = pending.Size;
}

// Gives the image the metadata blocks of the header. The profile's chunks are placed one after
// the other by their numbers; a missing chunk takes no room.
void TakeMarkers(TMarkers& markers, TDibImage& image)
{
    Give(markers.Comment, image.Comment, image.CommentSize);
    Give(markers.Iptc, image.Iptc, image.IptcSize);
    Give(markers.Exif, image.Exif, image.ExifSize);
    Give(markers.Xmp, image.Xmp, image.XmpSize);
    if (!markers.ProfileValid || markers.ChunkCount == 0 || image.IccProfile)
        return;
    std::size_t total = 0;
    for (unsigned i = 0; i < markers.ChunkCount; ++i)
        total += markers.Chunks[i].Size;
    image.IccProfile = NewBlock(total);
    if (!image.IccProfile)
        return;
    image.IccProfileSize = static_cast<std::uint32_t>(total);
    std::size_t offset = 0;
    for (unsigned i = 0; i < markers.ChunkCount; ++i) {
        const TPending& chunk = markers.Chunks[i];
        if (chunk.Size)
            std::memcpy(image.IccProfile.get() + offset, chunk.Data.get(), chunk.Size);
        offset += chunk.Size;
    }
}

// The decoding itself, kept free of objects with destructors: a library error jumps straight
// back into this function. The library's objects live in the caller's frame, since locals of this
// function that change after setjmp would be indeterminate once the jump has come back.
bool Decode(TDibImage& image, TJpegRead& read, jpeg_decompress_struct& cinfo, TJpegError& error,
            jpeg_progress_mgr& progress, std::FILE* file, std::int64_t fileSize, int maxWidth, int maxHeight)
{
    cinfo.err = InitJpegError(error);
    error.Manager.addon_message_table = RefusalMessages;
    error.Manager.first_addon_message = TooManyScans;
    error.Manager.last_addon_message = FileTooSmall;
    const TReadFlags& flags = read.Flags;
    // Kept by the library through jpeg_create_decompress, for the source, the marker processor and
    // the progress monitor.
    cinfo.client_data = &read;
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
    WatchMarkers(cinfo, flags);
    jpeg_read_header(&cinfo, TRUE);
    read.Markers.HeaderRead = true;
    TakeMarkers(read.Markers, image);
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
    // Here, not in Decode: a library error jumps back into Decode past any destructor.
    TJpegRead read{flags, {}};
    jpeg_decompress_struct cinfo{};
    TJpegError error{};
    jpeg_progress_mgr progress{};
    return Decode(*Target, read, cinfo, error, progress, file.get(), fileSize, maxWidth, maxHeight);
}

}
