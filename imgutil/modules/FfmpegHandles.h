#pragma once
// Owning handles for FFmpeg's codec contexts, frames and packets: for the module, and for the tests
// that make clips through the library directly.
extern "C" {
#include <libavcodec/avcodec.h>
}

namespace GrlImgUt::FfmpegHandles {

struct TCodecFree {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct TFrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct TPacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

}
