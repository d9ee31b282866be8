#include "imgutil/formats/JpegError.h"

namespace GrlImgUt {

void JpegErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    // The manager is the first member of TJpegError, so its address is the struct's.
    std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->Jump, 1);
}

jpeg_error_mgr* InitJpegError(TJpegError& error)
{
    jpeg_error_mgr* manager = jpeg_std_error(&error.Manager);
    manager->error_exit = JpegErrorExit;
    return manager;
}

}
