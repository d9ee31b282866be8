#pragma once
// A file in memory for code that writes through a file sink (imgutil/formats/FileSink.h): the
// test's own vector of bytes, which grows as a file does.
#include "imgutil/formats/FileSink.h"

#include <algorithm>
#include <cstring>
#include <vector>

class TMemorySink final : public GrlImgUt::TFileSink {
public:
    explicit TMemorySink(std::vector<std::uint8_t>& bytes)
        : Bytes(bytes)
    {
    }
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) override
    {
        if (offset + size > Bytes.size())
            Bytes.resize(offset + size);
        if (size)
            std::memcpy(Bytes.data() + offset, data, size);
        return true;
    }
    std::size_t ReadAt(std::uint64_t offset, void* data, std::size_t size) override
    {
        if (offset >= Bytes.size())
            return 0;
        const std::size_t n = std::min<std::size_t>(size, Bytes.size() - offset);
        std::memcpy(data, Bytes.data() + offset, n);
        return n;
    }
    std::uint64_t Size() const override { return Bytes.size(); }

private:
    std::vector<std::uint8_t>& Bytes;
};
