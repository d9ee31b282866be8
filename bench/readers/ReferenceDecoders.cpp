#include "ReferenceDecoders.h"

#include <openjpeg.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace ReferenceDecoders {

namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    std::fseek(file, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(file)));
    std::rewind(file);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        bytes.clear();
    std::fclose(file);
    return bytes;
}

// Reads a decimal number at p, after white space and comments, that white space, a comment or the
// end must close; -1 when there is none.
int Number(const std::uint8_t*& p, const std::uint8_t* end)
{
    const auto space = [](std::uint8_t c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
    };
    while (p < end && (space(*p) || *p == '#')) {
        if (*p++ == '#')
            while (p < end && *p != '\n' && *p != '\r')
                ++p;
    }
    if (p == end || *p < '0' || *p > '9')
        return -1;
    int v = 0;
    while (p < end && *p >= '0' && *p <= '9' && v < 100000)
        v = v * 10 + (*p++ - '0');
    return p == end || space(*p) || *p == '#' ? v : -1;
}

// The file opened for reading and `head` filled with its first bytes (fewer in a shorter file);
// null when it cannot be opened.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> OpenWithHead(const std::string& path, std::vector<std::uint8_t>& head)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (file)
        head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    return file;
}

// Reads the picture's rows of `rowBytes` from `file`, at `offset`, each followed by `pad` bytes, and
// hands each with its surface row to `place`, the first row read going to the top of the picture
// when `topDown`. Rows stored as the surface keeps them are read straight into it in one piece;
// others in bands of rows through a buffer that the processor's cache holds.
template <class TPlace>
bool ReadRows(std::FILE* file, long offset, GrlImgUt::TDibImage& image, std::size_t rowBytes, std::size_t pad,
              bool topDown, TPlace place)
{
    const int h = image.Height;
    if (std::fseek(file, offset, SEEK_SET) != 0)
        return false;
    const std::size_t stored = rowBytes + pad;
    if (!topDown && stored == static_cast<std::size_t>(image.Stride)) {
        const std::size_t bytes = stored * static_cast<std::size_t>(h);
        if (std::fread(image.Bits, 1, bytes, file) != bytes)
            return false;
        for (int y = 0; y < h; ++y)
            place(image.Row(y), image.Row(y));
        return true;
    }
    std::vector<std::uint8_t> band;
    const int bandRows = std::max<int>(1, static_cast<int>((256 * 1024) / stored));
    band.resize(stored * static_cast<std::size_t>(bandRows));
    for (int y = 0; y < h; y += bandRows) {
        const int rows = std::min(bandRows, h - y);
        const std::size_t bytes = stored * static_cast<std::size_t>(rows);
        if (std::fread(band.data(), 1, bytes, file) != bytes)
            return false;
        for (int i = 0; i < rows; ++i)
            place(&band[stored * static_cast<std::size_t>(i)], image.Row(topDown ? h - 1 - (y + i) : y + i));
    }
    return true;
}

std::uint32_t Be32(const std::uint8_t* b)
{
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16
        | static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

}

bool RawPnm(const std::string& path, GrlImgUt::TDibImage& image)
{
    std::vector<std::uint8_t> head(64);
    const auto file = OpenWithHead(path, head);
    if (!file || head.size() < 2)
        return false;
    const std::uint8_t* p = head.data() + 2;
    const std::uint8_t* end = head.data() + head.size();
    const int w = Number(p, end), h = Number(p, end);
    if (Number(p, end) != 255 || w < 1 || h < 1 || p == end || !image.Create(w, h, 0, 0))
        return false;
    // Red, green, blue rows from the top, turned into blue, green, red on their way into place.
    return ReadRows(file.get(), static_cast<long>(p + 1 - head.data()), image, static_cast<std::size_t>(w) * 3, 0,
                    true, [w](const std::uint8_t* s, std::uint8_t* d) {
                        for (int x = 0; x < w; ++x, s += 3, d += 3) {
                            d[0] = s[2];
                            d[1] = s[1];
                            d[2] = s[0];
                        }
                    });
}

bool PlainPnm(const std::string& path, GrlImgUt::TDibImage& image)
{
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    const std::uint8_t* p = bytes.data() + 2;
    const std::uint8_t* end = bytes.data() + bytes.size();
    const int w = Number(p, end), h = Number(p, end), max = Number(p, end);
    if (w < 1 || h < 1 || max < 1 || !image.Create(w, h, 0, 0))
        return false;
    std::vector<std::uint8_t> scale(static_cast<std::size_t>(max) + 1);
    for (int v = 0; v <= max; ++v)
        scale[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* d = image.Row(h - 1 - y);
        for (int x = 0; x < w; ++x, d += 3)
            for (int c = 2; c >= 0; --c) {
                const int v = Number(p, end);
                if (v < 0)
                    return false;
                d[c] = scale[static_cast<std::size_t>(std::min(v, max))];
            }
    }
    return true;
}

bool SunRaster(const std::string& path, GrlImgUt::TDibImage& image)
{
    std::vector<std::uint8_t> head(32);
    const auto file = OpenWithHead(path, head);
    if (!file || head.size() < 32)
        return false;
    const int w = static_cast<int>(Be32(head.data() + 4)), h = static_cast<int>(Be32(head.data() + 8));
    // Rows of blue, green, red from the top, each padded to an even length.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
    return image.Create(w, h, 0, 0)
        && ReadRows(file.get(), static_cast<long>(32 + Be32(head.data() + 28)), image, rowBytes, rowBytes % 2,
                    true, [rowBytes](const std::uint8_t* s, std::uint8_t* d) { std::memcpy(d, s, rowBytes); });
}

bool Tga(const std::string& path, GrlImgUt::TDibImage& image)
{
    std::vector<std::uint8_t> head(18);
    const auto file = OpenWithHead(path, head);
    if (!file || head.size() < 18)
        return false;
    const int w = head[12] | head[13] << 8, h = head[14] | head[15] << 8;
    if (!image.Create(w, h, 0, 0))
        return false;
    // Raw: rows of blue, green, red from the bottom, as the surface keeps them.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
    if (head[2] != 10)
        return ReadRows(file.get(), 18 + head[0], image, rowBytes, 0, false,
                        [rowBytes](const std::uint8_t* s, std::uint8_t* d) {
                            if (s != d)
                                std::memcpy(d, s, rowBytes);
                        });
    if (std::fseek(file.get(), 18 + head[0], SEEK_SET) != 0)
        return false;
    // Packets run on across rows. The file comes in bands that the processor's cache holds, each
    // refilled once less than the longest packet is left of it, and followed by zeros as long as
    // that packet, so that a packet needs no check of its own: a file that ends early is seen by
    // the packets having read past its end.
    constexpr std::size_t Longest = 1 + 128 * 3, BandBytes = 256 * 1024;
    std::vector<std::uint8_t> band(BandBytes + Longest);
    const std::uint8_t* p = band.data();
    const std::uint8_t* end = p;
    bool ended = false;
    int y = 0;
    std::uint8_t* d = image.Row(0);
    std::uint8_t* rowEnd = d + rowBytes;
    std::size_t left = 0;   // bytes of the packet still to place
    bool run = false;
    while (y < h) {
        if (static_cast<std::size_t>(end - p) < Longest && !ended) {
            const std::size_t kept = static_cast<std::size_t>(end - p);
            std::memmove(band.data(), p, kept);
            const std::size_t got = std::fread(band.data() + kept, 1, BandBytes - kept, file.get());
            ended = got < BandBytes - kept;
            p = band.data();
            end = p + kept + got;
            std::memset(band.data() + kept + got, 0, Longest);
        }
        if (p >= end)
            return false;
        const std::uint8_t* const stop = ended ? end : end - Longest + 1;
        while (p < stop) {
            if (left == 0) {
                left = static_cast<std::size_t>((*p & 127) + 1) * 3;
                run = *p++ >= 128;
            }
            // The packet's bytes in this row. Byte stores fill a run and copy raw pixels eight
            // bytes at a time: quicker than calls to copy the few bytes of a packet (half the
            // time for runs of eight pixels).
            const std::size_t n = std::min(left, static_cast<std::size_t>(rowEnd - d));
            if (run) {
                const std::uint8_t b = p[0], g = p[1], r = p[2];
                for (std::size_t i = 0; i < n; i += 3) {
                    d[i] = b;
                    d[i + 1] = g;
                    d[i + 2] = r;
                }
                if (n == left)
                    p += 3;
            } else {
                std::size_t i = 0;
                for (; i + 8 <= n; i += 8)
                    std::memcpy(d + i, p + i, 8);
                for (; i < n; ++i)
                    d[i] = p[i];
                p += n;
            }
            left -= n;
            d += n;
            if (d == rowEnd) {
                if (++y == h)
                    break;
                d = image.Row(y);
                rowEnd = d + rowBytes;
            }
        }
    }
    return p <= end;
}

bool Jpeg2000(const std::string& path, GrlImgUt::TDibImage& image)
{
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(codec, &parameters);
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_TRUE);
    opj_image_t* decoded = nullptr;
    bool ok = stream && opj_read_header(stream, codec, &decoded) && opj_decode(codec, stream, decoded)
        && opj_end_decompress(codec, stream) && decoded->numcomps >= 3;
    if (ok) {
        const int w = static_cast<int>(decoded->comps[0].w), h = static_cast<int>(decoded->comps[0].h);
        ok = image.Create(w, h, 0, 0);
        for (int y = 0; ok && y < h; ++y) {
            std::uint8_t* d = image.Row(h - 1 - y);
            const OPJ_INT32* r = decoded->comps[0].data + static_cast<std::size_t>(y) * w;
            const OPJ_INT32* g = decoded->comps[1].data + static_cast<std::size_t>(y) * w;
            const OPJ_INT32* b = decoded->comps[2].data + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x, d += 3) {
                d[0] = static_cast<std::uint8_t>(b[x]);
                d[1] = static_cast<std::uint8_t>(g[x]);
                d[2] = static_cast<std::uint8_t>(r[x]);
            }
        }
    }
    opj_image_destroy(decoded);
    if (stream)
        opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    return ok;
}

bool VideoFrame(const std::string& path, double seconds, GrlImgUt::TDibImage& image)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return false;
    bool ok = false;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* kept = av_frame_alloc();
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index >= 0) {
            AVStream* stream = format->streams[index];
            const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
            codec = avcodec_alloc_context3(decoder);
            avcodec_parameters_to_context(codec, stream->codecpar);
            const std::int64_t target =
                av_rescale_q(std::llround(seconds * AV_TIME_BASE), AV_TIME_BASE_Q, stream->time_base);
            if (avcodec_open2(codec, decoder, nullptr) >= 0
                && av_seek_frame(format, index, target, AVSEEK_FLAG_BACKWARD) >= 0) {
                bool done = false, have = false;
                while (!done && av_read_frame(format, packet) >= 0) {
                    if (packet->stream_index == index && avcodec_send_packet(codec, packet) >= 0)
                        while (!done && avcodec_receive_frame(codec, frame) >= 0) {
                            const bool later = frame->best_effort_timestamp > target;
                            if (!later || !have) {
                                av_frame_unref(kept);
                                av_frame_move_ref(kept, frame);
                                have = true;
                            }
                            done = later || kept->best_effort_timestamp == target;
                        }
                    av_packet_unref(packet);
                }
                if (have && image.Create(kept->width, kept->height, 0, 0)) {
                    SwsContext* scaler = sws_getContext(
                        kept->width, kept->height, static_cast<AVPixelFormat>(kept->format), kept->width,
                        kept->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
                    std::uint8_t* top[4] = {image.Row(kept->height - 1)};
                    const int steps[4] = {-image.Stride};
                    ok = scaler
                        && sws_scale(scaler, kept->data, kept->linesize, 0, kept->height, top, steps)
                            == kept->height;
                    sws_freeContext(scaler);
                }
            }
        }
    }
    av_frame_free(&kept);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return ok;
}

}
