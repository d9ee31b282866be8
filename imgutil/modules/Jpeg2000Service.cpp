/*
 * Answers the reader's requests for one JPEG 2000 read in a fixed order: header, then plan, then
 * go, then the decoded bands. The header and plan replies are flushed before each next read, so
 * the reader never waits on bytes still held back. Each band goes out as pieces: a piece head,
 * then one component head per component, with samples after the heads that carry them. A final
 * Ended or Failed piece closes the run.
 */
#include "imgutil/modules/Jpeg2000Service.h"

#include "imgutil/formats/Jpeg2000Wire.h"

#include <algorithm>
#include <array>

namespace GrlImgUt {

using namespace J2kWire;

namespace {

// Failed and Ended pieces keep the default of zero components and carry no component heads after
// them.
bool SendPiece(TJ2kChannel& channel, TPieceKind kind, int components = 0)
{
    const TPieceHead head{kind, components};
    return channel.Write(&head, sizeof head);
}

// What a component says of itself, without samples.
TComponentHead HeadOf(const TJ2kComponent& c)
{
    // Position fields and HasSamples keep their defaults here; SendBand fills them only for
    // components whose samples go out.
    TComponentHead head;
    head.Width = c.Width;
    head.Height = c.Height;
    head.Precision = c.Precision;
    head.Signed = c.Signed ? 1 : 0;
    return head;
}

// Sends a band just decoded (or found empty) in pieces of at most PieceSamples samples a
// component: rows of the first component, or parts of one row. A component of another size than
// the first goes without samples; the picture does not show it.
bool SendBand(const TJpeg2000Decoder& decoder, TPieceKind kind, TJ2kChannel& channel)
{
    // Components beyond MaxComponents are neither reported nor sent.
    const int count = std::min(decoder.ComponentCount(), MaxComponents);
    if (count < 1)
        return SendPiece(channel, Failed);
    std::array<TJ2kComponent, MaxComponents> components{};
    for (int i = 0; i < count; ++i)
        components[static_cast<std::size_t>(i)] = decoder.Component(i);
    const TJ2kComponent& first = components[0];
    // The first component's samples, within its size.
    const std::int64_t left = std::max<std::int64_t>(first.FirstColumn, 0);
    const std::int64_t right = std::min(first.FirstColumn + first.Columns, first.Width);
    const std::int64_t top = std::max<std::int64_t>(first.FirstRow, 0);
    const std::int64_t bottom = std::min(first.FirstRow + first.Rows, first.Height);
    // Empty bands, bands without samples, and bands whose window lies outside the first
    // component's size each go as a single piece of heads only.
    if (kind != Decoded || !first.Samples || right <= left || bottom <= top) {
        if (!SendPiece(channel, kind, count))
            return false;
        for (int i = 0; i < count; ++i) {
            const TComponentHead head = HeadOf(components[static_cast<std::size_t>(i)]);
            if (!channel.Write(&head, sizeof head))
                return false;
        }
        return true;
    }
    // A window narrower than PieceSamples goes as pieces of PieceSamples / width whole rows. A
    // window three times PieceSamples wide goes as three pieces per row, with one row in each.
    const std::int64_t columns = std::min(right - left, PieceSamples);
    const std::int64_t rows = std::max<std::int64_t>(PieceSamples / columns, 1);
    for (std::int64_t y = top; y < bottom; y += rows)
        for (std::int64_t x = left; x < right; x += columns) {
            if (!SendPiece(channel, Decoded, count))
                return false;
            for (int i = 0; i < count; ++i) {
                const TJ2kComponent& c = components[static_cast<std::size_t>(i)];
                TComponentHead head = HeadOf(c);
                // Each component's range is also clipped to its own decoded window, so a component
                // that decoded less gets a narrower range or none at all.
                const std::int64_t x0 = std::max(x, c.FirstColumn), x1 = std::min({x + columns, right, c.FirstColumn + c.Columns});
                const std::int64_t y0 = std::max(y, c.FirstRow), y1 = std::min({y + rows, bottom, c.FirstRow + c.Rows});
                // Only components the size of the first carry samples; the others get a head with
                // HasSamples left unset.
                const bool sent = c.Samples && c.Width == first.Width && c.Height == first.Height && x1 > x0 && y1 > y0;
                if (sent) {
                    head.FirstColumn = x0;
                    head.Columns = x1 - x0;
                    head.FirstRow = y0;
                    head.Rows = y1 - y0;
                    head.HasSamples = 1;
                }
                if (!channel.Write(&head, sizeof head))
                    return false;
                // Whole rows go at once.
                const bool wholeRows = x0 == c.FirstColumn && x1 == c.FirstColumn + c.Columns;
                // Samples are stored row by row with a stride of Columns. When the piece spans the
                // component's full window width, its rows lie back to back and one write sends
                // them all; otherwise each row is written separately.
                for (std::int64_t row = y0; sent && row < y1; row = wholeRows ? y1 : row + 1)
                    if (!channel.Write(c.Samples + (row - c.FirstRow) * c.Columns + (x0 - c.FirstColumn),
                                       static_cast<std::size_t>((x1 - x0) * (wholeRows ? y1 - y0 : 1))
                                           * sizeof(std::int32_t)))
                        return false;
            }
        }
    return true;
}

// Returns false only when the reader breaks the order or the channel fails. A file that cannot be
// decoded still counts as served.
bool Serve(TJpeg2000Decoder& decoder, std::FILE* file, bool codestream, TJ2kChannel& channel)
{
    std::int64_t command = 0;
    if (!channel.Read(&command, sizeof command) || command != Header)
        return false;
    // If the header cannot be read or has no components, the default reply goes back and the read
    // ends there.
    THeaderReply header;
    if (decoder.ReadHeader(file, codestream) && decoder.ComponentCount() > 0) {
        const TJ2kComponent first = decoder.Component(0);
        header = {1, first.Width, first.Height};
    }
    if (!channel.Write(&header, sizeof header) || !channel.Flush())
        return false;
    if (!header.Ok)
        return true;
    TPlanRequest request;
    if (!channel.Read(&request, sizeof request) || request.Command != Plan)
        return false;
    TPlanReply plan;
    // If the plan is refused, the default reply goes back and the library never decodes.
    if (decoder.Plan(request.Width, request.Height, request.MaxBytes))
        plan = {1, decoder.Cost().Work, decoder.Cost().Bytes};
    if (!channel.Write(&plan, sizeof plan) || !channel.Flush())
        return false;
    if (!plan.Ok)
        return true;
    // The library sees the file only once the reader has set the limits and says go.
    if (!channel.Read(&command, sizeof command) || command != Go)
        return false;
    // A failed start or band is reported as a Failed piece and serving stops; the result is then
    // only whether that piece was written.
    if (!decoder.Start())
        return SendPiece(channel, Failed);
    for (int band = 0; band < decoder.BandCount(); ++band) {
        const TJ2kBand decoded = decoder.DecodeBand(band);
        if (decoded == TJ2kBand::Failed)
            return SendPiece(channel, Failed);
        if (!SendBand(decoder, decoded == TJ2kBand::Decoded ? Decoded : Empty, channel))
            return false;
    }
    return SendPiece(channel, Ended);
}

}

bool ServeJpeg2000(TJpeg2000Decoder& decoder, std::FILE* file, bool codestream, TJ2kChannel& channel)
{
    const bool served = Serve(decoder, file, codestream, channel);
    // The flush runs even after a failure, so kept pieces such as a Failed piece still reach the
    // reader.
    return channel.Flush() && served;
}

}
