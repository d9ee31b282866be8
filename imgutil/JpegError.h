#pragma once
// The error exit that every libjpeg user of the image library installs. The manager and the jump
// buffer it returns to live together in one struct; whoever arms the buffer keeps no object with a
// destructor alive in that function, since a jump skips destructors.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace GrlImgUt {

struct TJpegError {
    jpeg_error_mgr Manager;   // first member: libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf Jump;
};

// Shows the library's message through its own output routine, then jumps back with 1.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo);

// Fills the manager and installs JpegErrorExit; the caller arms Jump with setjmp next.
jpeg_error_mgr* InitJpegError(TJpegError& error);

}
