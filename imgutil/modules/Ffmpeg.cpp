// The FFmpeg module (libtovak-ffmpeg.so): grabs one frame of a video file for the video-frame
// reader. It is the only part of the program that links FFmpeg's libraries, and it is loaded the
// first time a video is read (imgutil/formats/CodecModule.h).
#include "imgutil/formats/VideoCodec.h"
#include "imgutil/modules/FfmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <cmath>
#include <memory>
#include <type_traits>

namespace GrlImgUt {

namespace {

using TClock = std::chrono::steady_clock;

// However the file is made, opening, probing and decoding it end within this time.
constexpr auto TimeLimit = std::chrono::seconds(10);
// Probing reads no more than this many bytes, and this many microseconds of the streams.
constexpr char ProbeBytes[] = "5000000";
constexpr char ProbeMicroseconds[] = "5000000";
// Decoders refuse frames of more pixels than any surface can hold.
constexpr char MaxFramePixels[] = "357913941";   // a gigabyte of 3-byte pixels

struct TFormatClose {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
using namespace FfmpegHandles;
struct TScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct TDictionary {
    ~TDictionary() { av_dict_free(&Entries); }
    AVDictionary* Entries = nullptr;
};
using TFrame = std::unique_ptr<AVFrame, TFrameFree>;

int PastDeadline(void* deadline) { return TClock::now() > *static_cast<const TClock::time_point*>(deadline); }

// The first video stream in index order; a still picture attached to the file (a cover) is none.
AVStream* FirstVideoStream(const AVFormatContext& format)
{
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        AVStream* stream = format.streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO
            && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return stream;
    }
    return nullptr;
}

// Decodes from the current position to the frame shown at `target` (in the stream's time base):
// the last frame that starts no later, or the first one after it when none does, or the stream's
// last frame when it ends first. False when no frame could be had.
bool DecodeTo(AVFormatContext& format, AVCodecContext& codec, const AVStream& stream, std::int64_t target,
              const TClock::time_point& deadline, AVFrame& kept)
{
    const std::unique_ptr<AVPacket, TPacketFree> packet(av_packet_alloc());
    const TFrame frame(av_frame_alloc());
    if (!packet || !frame)
        return false;
    bool have = false, done = false, ended = false;
    while (!done && TClock::now() <= deadline) {
        if (!ended) {
            const int read = av_read_frame(&format, packet.get());
            if (read == AVERROR(EAGAIN))
                continue;
            if (read < 0) {
                ended = true;
                avcodec_send_packet(&codec, nullptr);   // drains the frames still held
            } else {
                const bool ours = packet->stream_index == stream.index;
                const int sent = ours ? avcodec_send_packet(&codec, packet.get()) : 0;
                av_packet_unref(packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
                    return have;
            }
        }
        for (;;) {
            const int received = avcodec_receive_frame(&codec, frame.get());
            if (received == AVERROR(EAGAIN))
                break;
            if (received < 0)
                return have;   // the end of the stream, or a decoder that cannot go on
            const std::int64_t at = frame->best_effort_timestamp;
            const bool later = at != AV_NOPTS_VALUE && at > target;
            if (!later || !have) {
                av_frame_unref(&kept);
                av_frame_move_ref(&kept, frame.get());
                have = true;
            } else {
                av_frame_unref(frame.get());
            }
            if (later || at == target) {
                done = true;
                break;
            }
        }
    }
    return have;
}

// Converts the frame into the target's rows, bottom row first.
bool Convert(const AVFrame& frame, TFrameTarget& target)
{
    if (frame.width < 1 || frame.height < 1 || frame.format < 0 || !target.Accepts(frame.width, frame.height))
        return false;
    const std::unique_ptr<SwsContext, TScalerFree> scaler(
        sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                       frame.height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler)
        return false;
    std::ptrdiff_t stride = 0;
    std::uint8_t* rows = target.Rows(frame.width, frame.height, stride);
    if (!rows || stride < 3 * static_cast<std::ptrdiff_t>(frame.width))
        return false;
    // The picture's top row goes to the last row in memory: the rows are written backwards.
    std::uint8_t* top[4] = {rows + stride * (frame.height - 1), nullptr, nullptr, nullptr};
    const int steps[4] = {-static_cast<int>(stride), 0, 0, 0};
    return sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, top, steps) == frame.height;
}

bool Grab(const char* path, double seconds, TFrameTarget& target)
{
    av_log_set_level(AV_LOG_QUIET);
    const TClock::time_point deadline = TClock::now() + TimeLimit;

    AVFormatContext* opening = avformat_alloc_context();
    if (!opening)
        return false;
    opening->interrupt_callback.callback = PastDeadline;
    opening->interrupt_callback.opaque = const_cast<TClock::time_point*>(&deadline);
    TDictionary options;
    // Local files only, whatever a playlist or a reference inside the file names.
    av_dict_set(&options.Entries, "protocol_whitelist", "file", 0);
    av_dict_set(&options.Entries, "probesize", ProbeBytes, 0);
    av_dict_set(&options.Entries, "analyzeduration", ProbeMicroseconds, 0);
    if (avformat_open_input(&opening, path, nullptr, &options.Entries) < 0)
        return false;   // the context is freed on failure
    const std::unique_ptr<AVFormatContext, TFormatClose> format(opening);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return false;
    AVStream* stream = FirstVideoStream(*format);
    if (!stream)
        return false;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (format->streams[i] != stream)
            format->streams[i]->discard = AVDISCARD_ALL;
    const AVCodecParameters& parameters = *stream->codecpar;
    if (parameters.width > 0 && parameters.height > 0 && !target.Accepts(parameters.width, parameters.height))
        return false;

    const AVCodec* decoder = avcodec_find_decoder(parameters.codec_id);
    if (!decoder)
        return false;
    const std::unique_ptr<AVCodecContext, TCodecFree> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), &parameters) < 0)
        return false;
    codec->pkt_timebase = stream->time_base;
    TDictionary codecOptions;
    av_dict_set(&codecOptions.Entries, "max_pixels", MaxFramePixels, 0);
    if (avcodec_open2(codec.get(), decoder, &codecOptions.Entries) < 0)
        return false;

    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const std::int64_t offset =
        av_rescale_q(std::llround(seconds * AV_TIME_BASE), AV_TIME_BASE_Q, stream->time_base);
    const std::int64_t at = start + offset;
    // To the key frame at or before the moment; where the file cannot seek, decoding starts at
    // its beginning.
    if (av_seek_frame(format.get(), stream->index, at, AVSEEK_FLAG_BACKWARD) < 0)
        avformat_seek_file(format.get(), stream->index, INT64_MIN, 0, 0, 0);

    const TFrame kept(av_frame_alloc());
    return kept && DecodeTo(*format, *codec, *stream, at, deadline, *kept) && Convert(*kept, target);
}

}

}

// Exceptions must not cross into the program.
extern "C" __attribute__((visibility("default"))) bool TovakGrabVideoFrame(const char* path, double seconds,
                                                                           GrlImgUt::TFrameTarget& target)
{
    try {
        return GrlImgUt::Grab(path, seconds, target);
    } catch (...) {
        return false;
    }
}
static_assert(std::is_same_v<decltype(&TovakGrabVideoFrame), GrlImgUt::TVideoFrameGrabber>);
