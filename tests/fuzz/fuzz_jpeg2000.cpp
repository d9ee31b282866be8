// The JPEG 2000 helper program's code on any bytes, in this process, asked as the reader asks it
// (imgutil/formats/Jpeg2000Wire.h): the headers, a plan at full size or at 48 x 48 by the
// down-scaling rule, then the pieces. No crash or leak, and every piece within what the reader
// checks. A bare code stream by its first bytes, else a JP2 file, as the reader decides.
#include "FuzzSupport.h"
#include "WorkLimit.h"

#include "imgutil/DibImage.h"
#include "imgutil/formats/Jpeg2000Wire.h"
#include "imgutil/formats/ReaderKit.h"
#include "imgutil/modules/Jpeg2000Service.h"
#include "imgutil/modules/OpenJpegDecoder.h"

#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace GrlImgUt::J2kWire;

// Plays the reader: answers each request from what the helper said last, and follows the pieces.
class TReaderChannel final : public GrlImgUt::TJ2kChannel {
public:
    explicit TReaderChannel(int limit)
        : Limit(limit)
    {
    }

    bool Read(void* data, std::size_t size) override
    {
        ++Step;
        if (Step == 1 && size == sizeof(std::int64_t)) {
            const std::int64_t command = Header;
            std::memcpy(data, &command, size);
            return true;
        }
        if (Step == 2 && size == sizeof(TPlanRequest) && Said.size() == sizeof(THeaderReply)) {
            THeaderReply header;
            std::memcpy(&header, Said.data(), sizeof header);
            const GrlImgUt::TShrink shrink = GrlImgUt::ShrinkToLimits(header.Width, header.Height, Limit, Limit);
            // A picture no larger than the limit reads as it does at full size: once is enough.
            if (!shrink.Fits || (Limit > 0 && !shrink.Shrunk))
                return false;
            const TPlanRequest request{Plan, shrink.Width, shrink.Height, GrlImgUt::TDibImage::MaxSurfaceBytes};
            std::memcpy(data, &request, size);
            Said.clear();
            return true;
        }
        if (Step == 3 && size == sizeof(std::int64_t) && Said.size() == sizeof(TPlanReply)) {
            const std::int64_t command = Go;
            std::memcpy(data, &command, size);
            Said.clear();
            Pieces = true;
            return true;
        }
        return false;
    }

    bool Write(const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        if (!Pieces) {
            Said.insert(Said.end(), bytes, bytes + size);
            return true;
        }
        // The pieces: heads are checked as the reader checks them; samples pass by.
        while (size > 0) {
            if (SamplesLeft > 0) {
                const std::size_t taken = std::min<std::size_t>(size, SamplesLeft);
                SamplesLeft -= taken;
                bytes += taken;
                size -= taken;
                continue;
            }
            const std::size_t want = ComponentsLeft > 0 ? sizeof(TComponentHead) : sizeof(TPieceHead);
            const std::size_t taken = std::min(size, want - Head.size());
            Head.insert(Head.end(), bytes, bytes + taken);
            bytes += taken;
            size -= taken;
            if (Head.size() < want)
                continue;
            if (ComponentsLeft > 0)
                TakeComponent();
            else
                TakePiece();
            Head.clear();
        }
        return true;
    }

private:
    void TakePiece()
    {
        TPieceHead head;
        std::memcpy(&head, Head.data(), sizeof head);
        FuzzCheck(!Ended);
        Ended = head.Kind == GrlImgUt::J2kWire::Ended || head.Kind == Failed;
        FuzzCheck(head.Kind >= Decoded && head.Kind <= GrlImgUt::J2kWire::Ended);
        FuzzCheck(head.Components >= 0 && head.Components <= MaxComponents);
        FuzzCheck(Ended || head.Components > 0);
        ComponentsLeft = static_cast<int>(head.Components);
    }

    void TakeComponent()
    {
        TComponentHead c;
        std::memcpy(&c, Head.data(), sizeof c);
        --ComponentsLeft;
        FuzzCheck(c.Width > 0 && c.Height > 0);
        if (!c.HasSamples)
            return;
        FuzzCheck(SamplesFit(c));
        SamplesLeft = static_cast<std::size_t>(c.Columns * c.Rows) * sizeof(std::int32_t);
    }

    int Limit;
    int Step = 0;
    bool Pieces = false;
    bool Ended = false;
    std::vector<std::uint8_t> Said;   // the helper's last answer, before the pieces
    std::vector<std::uint8_t> Head;
    int ComponentsLeft = 0;
    std::size_t SamplesLeft = 0;
};

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TFuzzWorkLimit limit(data, size);
    const bool codestream = size >= 4 && data[0] == 0xFF && data[1] == 0x4F && data[2] == 0xFF && data[3] == 0x51;
    for (const int side : {0, 48}) {
        // The file as the helper gets it: a descriptor of its own.
        const int fd = ::memfd_create("input", MFD_CLOEXEC);
        FuzzCheck(fd >= 0);
        FuzzCheck(::write(fd, data, size) == static_cast<ssize_t>(size));
        std::FILE* file = ::fdopen(fd, "rb");
        FuzzCheck(file != nullptr);
        {
            const auto decoder = GrlImgUt::MakeOpenJpegDecoder();
            TReaderChannel channel(side);
            GrlImgUt::ServeJpeg2000(*decoder, file, codestream, channel);
        }
        std::fclose(file);
    }
    return 0;
}
