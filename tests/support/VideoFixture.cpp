/*
 * Writes a test clip with FFmpeg's encoders into a container file. Write allocates the output
 * context, adds a stream of silent mono 16-bit sound when asked, then the video stream, and opens
 * the file and writes the header. It then encodes video frame n and sound chunk n in turn, drains
 * both encoders with a null frame, and writes the trailer. The unique_ptr deleters free the
 * codecs, frames, packets and output context on every early return.
 */
#include "support/VideoFixture.h"

#include "imgutil/modules/FfmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <memory>

namespace VideoFixture {

namespace {

using namespace GrlImgUt::FfmpegHandles;
// Closes the file only when avio_open set pb, so a failure before the file is opened still frees
// the context.
struct TOutputFree {
    void operator()(AVFormatContext* format) const
    {
        if (format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
    }
};
using TCodec = std::unique_ptr<AVCodecContext, TCodecFree>;

// A chunk of 800 samples at 8000 Hz lasts a tenth of a second, which is why Write counts sound
// chunks in tenths.
constexpr int SoundRate = 8000;
constexpr int SoundChunk = 800;

struct TStream {
    TCodec Codec;
    AVStream* Stream = nullptr;
};

// A context for the encoder, and a stream for it in the file.
bool NewStream(AVFormatContext& format, const AVCodec* encoder, TStream& out)
{
    if (!encoder)
        return false;
    // The context is tied to the encoder now, but nothing is applied until OpenStream has the
    // settings.
    out.Codec.reset(avcodec_alloc_context3(encoder));
    out.Stream = avformat_new_stream(&format, nullptr);
    return out.Codec && out.Stream;
}

// Opens the encoder as it was set up, and gives its stream the same parameters.
bool OpenStream(const AVCodec* encoder, TStream& out)
{
    if (avcodec_open2(out.Codec.get(), encoder, nullptr) < 0)
        return false;
    // The stream takes the codec's time base here, but the muxer may change it at the header;
    // Encode rescales each packet between the two.
    out.Stream->time_base = out.Codec->time_base;
    return avcodec_parameters_from_context(out.Stream->codecpar, out.Codec.get()) >= 0;
}

AVPixelFormat PixelFormatOf(const TClip& clip)
{
    if (!clip.PixelFormat.empty())
        return av_get_pix_fmt(clip.PixelFormat.c_str());
    // An empty PixelFormat gives 0RGB32 for "ffv1" and yuv420p for any other codec.
    return clip.Codec == "ffv1" ? AV_PIX_FMT_0RGB32 : AV_PIX_FMT_YUV420P;
}

bool AddVideo(AVFormatContext& format, const TClip& clip, TStream& out)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(clip.Codec.c_str());
    if (!NewStream(format, encoder, out))
        return false;
    AVCodecContext& c = *out.Codec;
    c.width = clip.Width;
    c.height = clip.Height;
    // With a time base of 1/Rate, a frame's pts is simply its number, as VideoFrame sets it.
    c.time_base = AVRational{1, clip.Rate};
    c.framerate = AVRational{clip.Rate, 1};
    c.pix_fmt = PixelFormatOf(clip);
    c.gop_size = clip.KeyInterval;
    c.max_b_frames = clip.BFrames;
    // Containers that want codec headers up front (the AVFMT_GLOBALHEADER flag) get them in
    // extradata instead of in the stream.
    if (format.oformat->flags & AVFMT_GLOBALHEADER)
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return OpenStream(encoder, out);
}

bool AddSound(AVFormatContext& format, TStream& out)
{
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!NewStream(format, encoder, out))
        return false;
    AVCodecContext& c = *out.Codec;
    c.sample_fmt = AV_SAMPLE_FMT_S16;
    c.sample_rate = SoundRate;
    av_channel_layout_default(&c.ch_layout, 1);
    c.time_base = AVRational{1, SoundRate};
    return OpenStream(encoder, out);
}

// Sends a frame (or null to drain) and writes every packet that comes out.
bool Encode(AVFormatContext& format, TStream& s, const AVFrame* frame)
{
    if (avcodec_send_frame(s.Codec.get(), frame) < 0)
        return false;
    const std::unique_ptr<AVPacket, TPacketFree> packet(av_packet_alloc());
    for (;;) {
        const int got = avcodec_receive_packet(s.Codec.get(), packet.get());
        // EAGAIN means the encoder needs more input; EOF comes only after a null frame has drained
        // it.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return false;
        av_packet_rescale_ts(packet.get(), s.Codec->time_base, s.Stream->time_base);
        packet->stream_index = s.Stream->index;
        if (av_interleaved_write_frame(&format, packet.get()) < 0)
            return false;
    }
}

bool VideoFrame(const TClip& clip, int n, AVFrame& frame)
{
    const bool packed = PixelFormatOf(clip) == AV_PIX_FMT_0RGB32;
    frame.format = PixelFormatOf(clip);
    frame.width = clip.Width;
    frame.height = clip.Height;
    if (av_frame_get_buffer(&frame, 0) < 0)
        return false;
    for (int y = 0; y < clip.Height; ++y)
        for (int x = 0; x < clip.Width; ++x) {
            const TRgb c = clip.Pixel ? clip.Pixel(n, x, y) : FrameColour(n, x, y, clip.Height);
            if (packed) {
                // 0RGB32 is a native-endian 32-bit number: on this little-endian host, B, G, R, 0.
                std::uint8_t* p = frame.data[0] + y * frame.linesize[0] + 4 * x;
                p[0] = c[2];
                p[1] = c[1];
                p[2] = c[0];
                p[3] = 0;
            } else {
                // Integer studio-range conversion: white (255,255,255) gives (220·255+128)/256+16
                // = 219+16 = 235.
                const int luma = (66 * c[0] + 129 * c[1] + 25 * c[2] + 128) / 256 + 16;
                frame.data[0][y * frame.linesize[0] + x] = static_cast<std::uint8_t>(luma);
                // One chroma sample per 2×2 block (4:2:0), taken from the block's top-left pixel;
                // for white, cb = 0/256+128 = 128.
                if (x % 2 == 0 && y % 2 == 0) {
                    const int cb = (-38 * c[0] - 74 * c[1] + 112 * c[2] + 128) / 256 + 128;
                    const int cr = (112 * c[0] - 94 * c[1] - 18 * c[2] + 128) / 256 + 128;
                    frame.data[1][y / 2 * frame.linesize[1] + x / 2] = static_cast<std::uint8_t>(cb);
                    frame.data[2][y / 2 * frame.linesize[2] + x / 2] = static_cast<std::uint8_t>(cr);
                }
            }
        }
    frame.pts = n;
    return true;
}

bool SoundFrame(int n, AVCodecContext& codec, AVFrame& frame)
{
    frame.format = AV_SAMPLE_FMT_S16;
    frame.sample_rate = SoundRate;
    frame.nb_samples = SoundChunk;
    if (av_channel_layout_copy(&frame.ch_layout, &codec.ch_layout) < 0 || av_frame_get_buffer(&frame, 0) < 0)
        return false;
    // 800 mono samples of two bytes each, all zero, make silence.
    std::fill_n(frame.data[0], SoundChunk * 2, 0);
    // The sound time base is 1/8000, so chunk n starts at sample n·800.
    frame.pts = static_cast<std::int64_t>(n) * SoundChunk;
    return true;
}

}

TRgb FrameColour(int n, int, int y, int height)
{
    // The red level steps by 8 per frame and wraps every 32 frames: frame 33 gives 264 & 255 = 8.
    const auto level = static_cast<std::uint8_t>((n * 8) & 255);
    return y < height / 2 ? TRgb{level, 200, 40} : TRgb{level, 40, 200};
}

bool Write(const std::string& path, const TClip& clip)
{
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* made = nullptr;
    if (avformat_alloc_output_context2(&made, nullptr, clip.Container.c_str(), path.c_str()) < 0 || !made)
        return false;
    const std::unique_ptr<AVFormatContext, TOutputFree> format(made);
    TStream video, sound;
    // Sound is added before video, so when present it becomes stream 0; a sound-only clip always
    // gets sound.
    const bool withSound = clip.SoundFirst || !clip.Video;
    if (withSound && !AddSound(*format, sound))
        return false;
    if (clip.Video && !AddVideo(*format, clip, video))
        return false;
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0
        || avformat_write_header(format.get(), nullptr) < 0)
        return false;
    // The sound runs as long as the pictures, in chunks of a tenth of a second.
    const int seconds10 = clip.Frames * 10 / clip.Rate;
    // The loop runs to the longer of the two counts, so each stream gets all its frames,
    // interleaved by index.
    for (int n = 0; n < std::max(clip.Frames, seconds10); ++n) {
        if (clip.Video && n < clip.Frames) {
            const std::unique_ptr<AVFrame, TFrameFree> frame(av_frame_alloc());
            if (!frame || !VideoFrame(clip, n, *frame) || !Encode(*format, video, frame.get()))
                return false;
        }
        if (withSound && n < seconds10) {
            const std::unique_ptr<AVFrame, TFrameFree> frame(av_frame_alloc());
            if (!frame || !SoundFrame(n, *sound.Codec, *frame) || !Encode(*format, sound, frame.get()))
                return false;
        }
    }
    // Null frames flush frames the encoders still hold, such as those waiting behind B-frames,
    // before the trailer.
    if ((clip.Video && !Encode(*format, video, nullptr)) || (withSound && !Encode(*format, sound, nullptr)))
        return false;
    return av_write_trailer(format.get()) == 0;
}

}
