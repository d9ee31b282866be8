#pragma once
// Buffered reading of a picture file for the readers that parse bytes themselves (PNM, Sun
// raster, TGA): byte by byte or in blocks, with the count of bytes the file still holds, so that
// a header can be checked against the data behind it before anything is allocated.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace GrlImgUt {

class TByteSource {
public:
    // Reads `file` from its current position on.
    explicit TByteSource(std::FILE* file);

    // The next byte, or -1 at the end of the file.
    int Get()
    {
        if (Pos == End && !Fill())
            return -1;
        return Buffer[Pos++];
    }
    // The bytes read ahead and not yet taken, filling the buffer when none are left; empty at the
    // end of the file. A zero byte always follows them, so that a parser can stop on it instead of
    // checking the end at every byte. A parser walks them with pointers of its own and then calls
    // Take.
    struct TWindow {
        const std::uint8_t* Begin;
        const std::uint8_t* End;
    };
    TWindow Peek()
    {
        if (Pos == End)
            Fill();
        return {Buffer.data() + Pos, Buffer.data() + End};
    }
    // Marks the bytes of the last Peek up to `to` as read.
    void Take(const std::uint8_t* to) { Pos = static_cast<std::size_t>(to - Buffer.data()); }
    // Reads up to `count` bytes; answers how many arrived.
    std::size_t Read(std::uint8_t* out, std::size_t count);
    // The next `count` bytes, read: where they lie in the read-ahead when they fit in it, so that a
    // row is converted straight out of it without a copy of its own, else in `spare`; null when
    // the file ends first. They stay until the next call.
    const std::uint8_t* Next(std::size_t count, std::vector<std::uint8_t>& spare);
    // Passes over `count` bytes; false when the file ends first.
    bool Skip(std::int64_t count);
    // The bytes from here to the end of the file, as its size was when reading started.
    std::int64_t Remaining() const { return Size - Consumed - static_cast<std::int64_t>(Pos); }

private:
    bool Fill();

    std::FILE* File;
    std::vector<std::uint8_t> Buffer;
    std::size_t Pos = 0;
    std::size_t End = 0;
    std::int64_t Consumed = 0;   // bytes before Buffer[0]
    std::int64_t Size = 0;
};

}
