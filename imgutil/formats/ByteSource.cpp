#include "imgutil/formats/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace GrlImgUt {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

}

TByteSource::TByteSource(std::FILE* file)
    : File(file)
    , Buffer(BufferSize + 1)   // and the zero behind the bytes read
{
    struct stat st {};
    const off_t at = ftello(file);
    if (::fstat(fileno(file), &st) == 0 && at >= 0) {
        Size = st.st_size;
        Consumed = at;
    }
}

bool TByteSource::Fill()
{
    Consumed += static_cast<std::int64_t>(End);
    Pos = End = 0;
    End = std::fread(Buffer.data(), 1, BufferSize, File);
    Buffer[End] = 0;
    return End > 0;
}

std::size_t TByteSource::Read(std::uint8_t* out, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        if (Pos == End) {
            // Large blocks go straight from the file.
            if (count - done >= BufferSize) {
                const std::size_t read = std::fread(out + done, 1, count - done, File);
                Consumed += static_cast<std::int64_t>(read);
                done += read;
                break;
            }
            if (!Fill())
                break;
        }
        const std::size_t n = std::min(count - done, End - Pos);
        std::memcpy(out + done, Buffer.data() + Pos, n);
        Pos += n;
        done += n;
    }
    return done;
}

bool TByteSource::Skip(std::int64_t count)
{
    if (count < 0)
        return false;
    const auto buffered = static_cast<std::int64_t>(End - Pos);
    if (count <= buffered) {
        Pos += static_cast<std::size_t>(count);
        return true;
    }
    if (count > Remaining())
        return false;
    const std::int64_t ahead = count - buffered;
    Consumed += static_cast<std::int64_t>(End) + ahead;
    Pos = End = 0;
    return fseeko(File, static_cast<off_t>(ahead), SEEK_CUR) == 0;
}

}
