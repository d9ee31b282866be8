#include "imgutil/formats/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace GrlImgUt {

namespace {

// Large enough that a picture of tens of megabytes takes a few hundred reads: a read from the system
// costs far more than the bytes it copies.
constexpr std::size_t BufferSize = 256 * 1024;
// The C library reads a request of whole blocks of this size straight from the file, in one call.
constexpr std::size_t Block = 4096;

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

const std::uint8_t* TByteSource::Next(std::size_t count, std::vector<std::uint8_t>& spare)
{
    if (End - Pos < count && count <= BufferSize) {
        // What is left of the read-ahead moves to its front, and the rest of it is filled.
        const std::size_t left = End - Pos;
        std::memmove(Buffer.data(), Buffer.data() + Pos, left);
        Consumed += static_cast<std::int64_t>(Pos);
        Pos = 0;
        const std::size_t room = BufferSize - left;
        const std::size_t blocks = room - room % Block;
        End = left + std::fread(Buffer.data() + left, 1, left + blocks >= count ? blocks : room, File);
        Buffer[End] = 0;
    }
    if (End - Pos >= count) {
        const std::uint8_t* at = Buffer.data() + Pos;
        Pos += count;
        return at;
    }
    spare.resize(count);
    return Read(spare.data(), count) == count ? spare.data() : nullptr;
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
