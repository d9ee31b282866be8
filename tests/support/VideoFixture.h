#pragma once
// Writes short video clips for the tests and the benchmark with FFmpeg's own encoders: lossless
// video (so that every pixel can be checked), optionally behind a stream of silence.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace VideoFixture {

using TRgb = std::array<std::uint8_t, 3>;

struct TClip {
    int Width = 32;
    int Height = 24;
    int Frames = 30;
    int Rate = 10;             // frames per second
    bool Video = true;         // false: the clip has sound only
    bool SoundFirst = false;   // a sound stream comes before the video stream
    std::string Container = "matroska";
    std::string Codec = "ffv1";   // "ffv1" keeps every pixel; "mpeg4" is lossy
    // The pictures' layout: by default 0RGB32 for "ffv1", else yuv420p; any 4:2:0 YUV layout
    // ("yuv420p", "yuvj420p") or 0RGB32 ("bgr0").
    std::string PixelFormat;
    int KeyInterval = 12;   // pictures from one key picture to the next
    int BFrames = 0;        // pictures stored after the later one they refer to, at most in a row
    // The colour of pixel (x, y) of frame n; by default FrameColour.
    std::function<TRgb(int n, int x, int y)> Pixel;
};

// Frame n's default colours: its top half and its bottom half differ, and so does every frame.
TRgb FrameColour(int n, int x, int y, int height);

bool Write(const std::string& path, const TClip& clip);

}
