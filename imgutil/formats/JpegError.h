#pragma once
// The error exit that every libjpeg user of the image library installs. The manager and the jump
// buffer it returns to live together in one struct; whoever arms the buffer keeps no object with a
// destructor alive in that function, since a jump skips destructors. Only the format files that
// use libjpeg include this.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

namespace GrlImgUt {

struct TJpegError {
    jpeg_error_mgr Manager;          // first member: libjpeg's pointer to it is a pointer to the whole
    alignas(16) std::jmp_buf Jump;   // directly behind the manager, at its next 16-byte boundary
};
static_assert(offsetof(TJpegError, Jump) == (sizeof(jpeg_error_mgr) + 15) / 16 * 16);

// Shows the library's message through its own output routine, then jumps back with 1.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo);

// Fills the manager and installs JpegErrorExit; the caller arms Jump with setjmp next.
jpeg_error_mgr* InitJpegError(TJpegError& error);

}
