// The JPEG 2000 helper program (tovak-jpeg2000): decodes one file for the reader, which starts it
// for each read (imgutil/formats/Jpeg2000Wire.h). Whatever the library does with a file stays in
// here, within the processor time and memory the reader gives it.
//   tovak-jpeg2000 stream|file    the file on descriptor 3, the reader on 0 and 1
#include "imgutil/formats/Jpeg2000Wire.h"
#include "imgutil/modules/Jpeg2000Service.h"
#include "imgutil/modules/OpenJpegDecoder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Small writes are gathered: a picture one sample wide would otherwise take a call a row.
class TSocketChannel final : public GrlImgUt::TJ2kChannel {
public:
    bool Read(void* data, std::size_t size) override
    {
        if (!Flush())
            return false;
        auto* at = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t got = ::read(STDIN_FILENO, at, size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            at += got;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }
    bool Write(const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const char*>(data);
        if (Kept.size() + size <= KeepBytes) {
            Kept.insert(Kept.end(), bytes, bytes + size);
            return true;
        }
        return Flush() && (size <= KeepBytes ? Write(data, size) : Send(data, size));
    }
    bool Flush() override
    {
        const bool sent = Send(Kept.data(), Kept.size());
        Kept.clear();
        return sent;
    }

private:
    static constexpr std::size_t KeepBytes = 1 << 16;

    static bool Send(const void* data, std::size_t size)
    {
        const auto* at = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t put = ::write(STDOUT_FILENO, at, size);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            at += put;
            size -= static_cast<std::size_t>(put);
        }
        return true;
    }

    std::vector<char> Kept;
};

}

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "stream") != 0 && std::strcmp(argv[1], "file") != 0))
        return 2;
    std::FILE* file = ::fdopen(GrlImgUt::J2kWire::FileDescriptor, "rb");
    if (!file)
        return 2;
    try {
        const auto decoder = GrlImgUt::MakeOpenJpegDecoder();
        TSocketChannel channel;
        const bool served = GrlImgUt::ServeJpeg2000(*decoder, file, std::strcmp(argv[1], "stream") == 0, channel);
        std::fclose(file);
        return served ? 0 : 1;
    } catch (...) {
        return 1;
    }
}
