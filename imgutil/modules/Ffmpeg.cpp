// The FFmpeg module (libtovak-ffmpeg.so): grabs one frame of a video file for the video-frame
// reader. It is the only part of the program that links FFmpeg's libraries, and it is loaded the
// first time a video is read (imgutil/formats/CodecModule.h).
#include "imgutil/formats/VideoCodec.h"
#include "imgutil/modules/FfmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace GrlImgUt {

namespace {

// The pixels that decoders may count beyond a frame's own: their row alignment and scratch rows.
constexpr std::int64_t DecoderRoom = std::int64_t{1} << 20;
// The converter makes rows in bands of about this many bytes, and no fewer than this many rows,
// and sees this many rows above and below a band with it. Multiples of 16 rows keep the colour
// planes' rows and the dither's pattern in step.
constexpr std::int64_t BandBytes = std::int64_t{4} << 20;
constexpr int BandRows = 64;
constexpr int BandMargin = 16;
// What the converter may reach past its last row: a block of pixels, and the library's padding.
constexpr std::size_t ConvertedSlack = 64 + AV_INPUT_BUFFER_PADDING_SIZE;
// Probing reads no more than this many bytes, and this many microseconds of the streams.
constexpr char ProbeBytes[] = "5000000";
constexpr char ProbeMicroseconds[] = "5000000";

struct TFormatClose {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
using namespace FfmpegHandles;
struct TLibraryFree {
    void operator()(void* memory) const { av_free(memory); }
};
struct TScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct TDictionary {
    ~TDictionary() { av_dict_free(&Entries); }
    AVDictionary* Entries = nullptr;
};
using TFrame = std::unique_ptr<AVFrame, TFrameFree>;

// The processor time that the thread making the grab has used since the grab began. The libraries
// do all their work on that thread (the decoders run with one thread, see SetDecoderOptions), so
// this is the grab's whole work; time spent waiting for a processor on a busy computer is not in it.
// A thread cannot have worked for longer than it has existed, so its processor time, which takes a
// call into the kernel, is asked only once the monotonic clock, which does not, has passed the time.
class TThreadTime {
public:
    TThreadTime()
        : Began(std::chrono::steady_clock::now())
    {
        if (pthread_getcpuclockid(pthread_self(), &Clock) != 0)
            Clock = CLOCK_THREAD_CPUTIME_ID;
        Start = Now();
    }
    bool Over(double seconds) const
    {
        return std::chrono::steady_clock::now() - Began > std::chrono::duration<double>(seconds)
            && Now() - Start > seconds;
    }

private:
    double Now() const
    {
        timespec now{};
        clock_gettime(Clock, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    const std::chrono::steady_clock::time_point Began;   // on the monotonic clock
    clockid_t Clock{};
    double Start = 0;   // on the thread's processor clock
};

// What one grab may still spend, asked by the libraries' callbacks and between packets.
class TWork {
public:
    explicit TWork(const TFrameTarget& target)
        : Target(target)
        , Limit(target.MaxWorkSeconds())
    {
    }
    // The caller stopped the grab, or it has worked for longer than it may.
    bool GivenUp() const { return Target.Stopped() || Time.Over(Limit); }
    // Counts a frame that the decoder starts (through its buffer callback), or one that it
    // delivers: decoders that keep frames of their own never ask for a buffer. False when the
    // grab may not go on.
    bool Started(const AVCodecContext& codec) { return Count(StartedPixels, codec.width, codec.height); }
    bool Delivered(const AVFrame& frame) { return Count(DeliveredPixels, frame.width, frame.height); }
    // Neither given up nor over the budget.
    bool MayGoOn() const
    {
        return std::max(StartedPixels, DeliveredPixels) <= Target.MaxDecodedPixels() && !GivenUp();
    }
    // The bounds of each decoder, also of those that probing opens: one thread, for frame threads
    // would each hold frames of their own, and the callbacks below then run on this thread alone,
    // whose processor time is then all the work; and the pixels of a frame. Decoders hold their
    // aligned rows and their scratch rows to the same limit, so it gets room for those; the frame
    // itself is held to the target's limit before it is converted.
    void SetDecoderOptions(AVDictionary*& options) const
    {
        av_dict_set(&options, "max_pixels", std::to_string(DecoderPixels()).c_str(), 0);
        av_dict_set(&options, "threads", "1", 0);
    }
    // The same on the grab's own decoder, set on its fields: a named option is looked for among
    // all the decoder's options.
    void SetDecoderBounds(AVCodecContext& codec) const
    {
        codec.max_pixels = DecoderPixels();
        codec.thread_count = 1;
    }

private:
    std::int64_t DecoderPixels() const
    {
        return std::min(Target.MaxFramePixels(), std::int64_t{INT_MAX} - DecoderRoom) + DecoderRoom;
    }
    bool Count(std::int64_t& pixels, int width, int height)
    {
        pixels += static_cast<std::int64_t>(std::max(width, 0)) * std::max(height, 0);
        return MayGoOn();
    }

    const TFrameTarget& Target;
    const double Limit;
    const TThreadTime Time;
    std::int64_t StartedPixels = 0;
    std::int64_t DeliveredPixels = 0;
};

int Interrupted(void* work) { return static_cast<const TWork*>(work)->GivenUp(); }

// The decoder's buffer callback: each frame's decoding starts here, so a stop, the time limit and
// the budget are looked at inside a packet's decoding as well. The picture's size counts, not the
// buffer's, which some decoders widen by margins of their own.
int StartFrame(AVCodecContext* codec, AVFrame* frame, int flags)
{
    if (!static_cast<TWork*>(codec->opaque)->Started(*codec))
        return AVERROR_EXIT;
    return avcodec_default_get_buffer2(codec, frame, flags);
}

// Per-stream codec options for probing, which decodes a few frames of each stream itself.
class TProbeOptions {
public:
    TProbeOptions(const AVFormatContext& format, const TWork& work)
        : Entries(format.nb_streams, nullptr)
    {
        for (AVDictionary*& entry : Entries)
            work.SetDecoderOptions(entry);
    }
    ~TProbeOptions()
    {
        for (AVDictionary*& entry : Entries)
            av_dict_free(&entry);
    }
    TProbeOptions(const TProbeOptions&) = delete;
    TProbeOptions& operator=(const TProbeOptions&) = delete;
    AVDictionary** Get() { return Entries.empty() ? nullptr : Entries.data(); }

private:
    std::vector<AVDictionary*> Entries;
};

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

std::int64_t StartOf(const AVStream& stream)
{
    return stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
}

// `offset` (0 or more, or the library's mark of an overflow) after `time`; a moment beyond every
// timestamp when a file's numbers would overflow.
std::int64_t Later(std::int64_t time, std::int64_t offset)
{
    if (offset < 0 || time > INT64_MAX - offset)
        return INT64_MAX;
    return time + offset;
}

// When the frames of one pass start showing, in the stream's time base, or AV_NOPTS_VALUE when
// that cannot be told. Some files give their frames no presentation time (a bare stream), or only
// some of them, guessed from the order of storage (AVI): such times come late by the decoder's
// reordering delay. Where the pass begins at the stream's start with such a frame, its frames are
// counted in the order they come, at the stream's frame rate; after a seek, a guessed time stands
// only where the decoder reorders nothing.
class TFrameTimes {
public:
    TFrameTimes(const AVStream& stream, const AVCodecContext& codec, bool fromStart)
        : Stream(stream)
        , Codec(codec)
        , FromStart(fromStart)
        , Rate(stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate)
    {
    }
    std::int64_t Next(const AVFrame& frame)
    {
        if (Count == 0)
            Counting = FromStart && frame.pts == AV_NOPTS_VALUE && Rate.num > 0 && Rate.den > 0;
        const std::int64_t index = Count++;
        if (Counting)
            return Later(StartOf(Stream), av_rescale_q(index, av_inv_q(Rate), Stream.time_base));
        if (frame.pts != AV_NOPTS_VALUE || Codec.has_b_frames == 0)
            return frame.best_effort_timestamp;
        return AV_NOPTS_VALUE;
    }

private:
    const AVStream& Stream;
    const AVCodecContext& Codec;
    const bool FromStart;
    const AVRational Rate;
    bool Counting = false;
    std::int64_t Count = 0;
};

// What one pass of decoding found.
struct TFound {
    bool Have = false;       // a frame was kept
    bool Overshot = false;   // its first frame comes after the moment (or at no known time)
};

// Decodes from the current position (the stream's start, or where a seek went) to the frame
// shown at `target` (in the stream's time base): the last frame that starts no later, or the first
// one after it when none does, or the stream's last frame when it ends first. `kept` changes only
// when a frame comes.
TFound DecodeTo(AVFormatContext& format, AVCodecContext& codec, const AVStream& stream, std::int64_t target,
                bool fromStart, TWork& work, AVFrame& kept)
{
    TFound found;
    const std::unique_ptr<AVPacket, TPacketFree> packet(av_packet_alloc());
    const TFrame frame(av_frame_alloc());
    if (!packet || !frame)
        return found;
    TFrameTimes times(stream, codec, fromStart);
    // After a seek, decoding starts at a key frame: a decoder would make up a picture from one
    // that refers to frames it never saw.
    bool keyed = fromStart;
    bool ended = false;
    for (;;) {
        // A decoder that refused a frame may go on with the next packet: the grab does not.
        if (!work.MayGoOn())
            return {};
        if (!ended) {
            const int read = av_read_frame(&format, packet.get());
            if (read == AVERROR(EAGAIN))
                continue;
            if (read < 0) {
                ended = true;
                avcodec_send_packet(&codec, nullptr);   // drains the frames still held
            } else {
                if (packet->stream_index == stream.index && (packet->flags & AV_PKT_FLAG_KEY))
                    keyed = true;
                const bool ours = packet->stream_index == stream.index && keyed;
                const int sent = ours ? avcodec_send_packet(&codec, packet.get()) : 0;
                av_packet_unref(packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
                    return work.MayGoOn() ? found : TFound{};
            }
        }
        for (;;) {
            const int received = avcodec_receive_frame(&codec, frame.get());
            if (received == AVERROR(EAGAIN))
                break;
            if (received < 0)   // the end of the stream, or a decoder that cannot go on
                return work.MayGoOn() ? found : TFound{};
            if (!work.Delivered(*frame))
                return {};
            const std::int64_t at = times.Next(*frame);
            // A frame that cannot be placed counts as a late one, unless nothing can be placed.
            const bool later = at == AV_NOPTS_VALUE ? !fromStart : at > target;
            if (!later || !found.Have) {
                av_frame_unref(&kept);
                av_frame_move_ref(&kept, frame.get());
                found.Overshot = later;
                found.Have = true;
            } else {
                av_frame_unref(frame.get());
            }
            if (later || at == target)
                return found;
        }
    }
}

// The source rows of the frame's planes from row `y`, a multiple of 16: colour planes hold a row
// for every 2 or 4 rows of the picture; a palette stays whole.
void PlanesFrom(const AVFrame& frame, const AVPixFmtDescriptor& format, int y, const std::uint8_t* planes[4])
{
    for (int p = 0; p < 4; ++p) {
        planes[p] = frame.data[p];
        if (!planes[p] || (p == 1 && (format.flags & AV_PIX_FMT_FLAG_PAL)))
            continue;
        const int shift = p == 1 || p == 2 ? format.log2_chroma_h : 0;
        planes[p] += static_cast<std::ptrdiff_t>(frame.linesize[p]) * (y >> shift);
    }
}

// A converter from the frame's format to the target's, for `rows` rows of it.
std::unique_ptr<SwsContext, TScalerFree> Converter(const AVFrame& frame, int rows,
                                                   SwsContext* previous = nullptr)
{
    return std::unique_ptr<SwsContext, TScalerFree>(
        sws_getCachedContext(previous, frame.width, rows, static_cast<AVPixelFormat>(frame.format),
                             frame.width, rows, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
}

// Converts the frame into the target's rows, bottom row first. The converter's vector code writes
// whole blocks of 8 pixels past a row's end, and leaves the last pixels of a row out where its
// stride has no room for a whole block. A frame whose rows are whole blocks, that fills the
// target's rows exactly and takes one band (below) is converted straight into them. Any other is
// converted in bands of rows, looking for a stop between them: each band goes into rows of the
// module's own, padded to 32 pixels and aligned, with room after the last, and is copied from
// there. A band is converted with rows of the frame above and below it, so that the converter's
// filters and dither see what they see in the whole frame.
bool Convert(const AVFrame& frame, TFrameTarget& target, const TWork& work)
{
    if (frame.width < 1 || frame.height < 1 || frame.format < 0 || !target.Accepts(frame.width, frame.height))
        return false;
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    const std::int64_t pitch = FFALIGN(3 * FFALIGN(static_cast<std::int64_t>(frame.width), 32), 64);
    if (!format || pitch > INT_MAX)
        return false;
    const int bandRows = static_cast<int>(std::max<std::int64_t>(BandBytes / pitch / 16 * 16, BandRows));
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(frame.width);
    std::ptrdiff_t stride = 0;
    std::uint8_t* const rows = target.Rows(frame.width, frame.height, stride);
    if (!rows || stride < static_cast<std::ptrdiff_t>(rowBytes))
        return false;
    // The rows fit an int's steps: they are no longer than a band's pitch.
    if (frame.width % 32 == 0 && stride == static_cast<std::ptrdiff_t>(rowBytes) && frame.height <= bandRows) {
        const auto scaler = Converter(frame, frame.height);
        std::uint8_t* const top[4] = {rows + stride * (frame.height - 1), nullptr, nullptr, nullptr};
        const int steps[4] = {-static_cast<int>(stride), 0, 0, 0};
        return scaler
            && sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, top, steps)
            == frame.height;
    }
    const int bandMost = std::min(frame.height, bandRows + 2 * BandMargin);
    const std::unique_ptr<std::uint8_t, TLibraryFree> band(
        static_cast<std::uint8_t*>(av_malloc(static_cast<std::size_t>(pitch * bandMost) + ConvertedSlack)));
    if (!band)
        return false;
    std::uint8_t* const planes[4] = {band.get(), nullptr, nullptr, nullptr};
    const int pitches[4] = {static_cast<int>(pitch), 0, 0, 0};
    std::unique_ptr<SwsContext, TScalerFree> scaler;
    for (int top = 0; top < frame.height; top += bandRows) {
        if (top > 0 && !work.MayGoOn())   // asked just before the first
            return false;
        const int end = std::min(top + bandRows, frame.height);
        const int from = std::max(top - BandMargin, 0);
        const int count = std::min(end + BandMargin, frame.height) - from;
        // The same context serves every band of the same height.
        scaler = Converter(frame, count, scaler.release());
        const std::uint8_t* source[4];
        PlanesFrom(frame, *format, from, source);
        if (!scaler || sws_scale(scaler.get(), source, frame.linesize, 0, count, planes, pitches) != count)
            return false;
        // The picture's top row goes to the last row in memory.
        for (int y = top; y < end; ++y)
            std::memcpy(rows + stride * (frame.height - 1 - y), band.get() + pitch * (y - from), rowBytes);
    }
    return true;
}

// Back to the file's first packet. Seeking to the stream's start time instead lands after it in
// files that seek by searching their timestamps (MPEG transport and program streams); a bare
// stream seeks by its bytes alone.
void Rewind(AVFormatContext& format, AVCodecContext& codec, const AVStream& stream)
{
    if (avformat_seek_file(&format, -1, INT64_MIN, INT64_MIN, INT64_MIN, 0) < 0)
        av_seek_frame(&format, stream.index, 0, AVSEEK_FLAG_BYTE);
    avcodec_flush_buffers(&codec);
}

bool Grab(const char* path, double seconds, TFrameTarget& target)
{
    // Once: the library's level is global, and grabs may run on two threads at once.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    TWork work(target);
    if (work.GivenUp())
        return false;

    AVFormatContext* opening = avformat_alloc_context();
    if (!opening)
        return false;
    opening->interrupt_callback.callback = Interrupted;
    opening->interrupt_callback.opaque = &work;
    TDictionary options;
    // Local files only, whatever a playlist or a reference inside the file names.
    av_dict_set(&options.Entries, "protocol_whitelist", "file", 0);
    av_dict_set(&options.Entries, "probesize", ProbeBytes, 0);
    av_dict_set(&options.Entries, "analyzeduration", ProbeMicroseconds, 0);
    if (avformat_open_input(&opening, path, nullptr, &options.Entries) < 0)
        return false;   // the context is freed on failure
    const std::unique_ptr<AVFormatContext, TFormatClose> format(opening);
    {
        TProbeOptions probeOptions(*format, work);
        if (avformat_find_stream_info(format.get(), probeOptions.Get()) < 0 || work.GivenUp())
            return false;
    }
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
    codec->opaque = &work;
    codec->get_buffer2 = StartFrame;
    work.SetDecoderBounds(*codec);
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return false;

    // The frame shown at that moment is the last one that starts no later: the moment is rounded
    // down to the stream's tick.
    const std::int64_t at = Later(StartOf(*stream),
                                  av_rescale_q_rnd(std::llround(seconds * AV_TIME_BASE), AV_TIME_BASE_Q,
                                                   stream->time_base, AV_ROUND_DOWN));
    const TFrame kept(av_frame_alloc());
    if (!kept)
        return false;
    // To the key frame at or before the moment. Where the file cannot seek, or the seek lands
    // beyond it (a stream without an index, or one that seeks by time alone), decoding starts over
    // from the beginning: 1.5 seconds of frames at most.
    const bool sought = av_seek_frame(format.get(), stream->index, at, AVSEEK_FLAG_BACKWARD) >= 0;
    if (!sought)
        Rewind(*format, *codec, *stream);
    TFound found = DecodeTo(*format, *codec, *stream, at, !sought, work, *kept);
    if (sought && (!found.Have || found.Overshot) && work.MayGoOn()) {
        Rewind(*format, *codec, *stream);
        found.Have = DecodeTo(*format, *codec, *stream, at, true, work, *kept).Have || found.Have;
    }
    return found.Have && work.MayGoOn() && Convert(*kept, target, work);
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
