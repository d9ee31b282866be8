#pragma once
// What the JPEG 2000 reader (Jp2.cpp) and its helper program (imgutil/modules/Jpeg2000Helper.cpp)
// say to each other over the socket that is the helper's standard input and output; the file to
// read is the helper's descriptor 3. The library decodes in the helper, whose processor time and
// memory the reader limits and which it kills when the read is stopped, so that whatever the
// library does with a file costs the program no more than that.
//
// Every number goes as a 64-bit integer in the machine's order: the helper is this build's own.
// The reader asks for the headers; the helper answers with the first component's size. The reader
// asks for a plan at a size; the helper answers with what decoding it costs, or a refusal. The
// reader sets the helper's limits from that and says go; the helper then sends the picture in
// pieces, band after band, and a last piece that says it ended. The reader checks every size it is
// sent against what it asked for before it takes the samples.
#include <cstdint>

namespace GrlImgUt::J2kWire {

inline constexpr char HelperFile[] = "tovak-jpeg2000";
// The descriptor the helper finds the file on.
inline constexpr int FileDescriptor = 3;

enum TCommand : std::int64_t { Header = 1, Plan = 2, Go = 3 };

struct THeaderReply {
    std::int64_t Ok = 0;
    std::int64_t Width = 0;   // of the first component at full resolution
    std::int64_t Height = 0;
};

struct TPlanRequest {
    std::int64_t Command = Plan;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::int64_t MaxBytes = 0;
};

struct TPlanReply {
    std::int64_t Ok = 0;
    std::int64_t Work = 0;
    std::int64_t Bytes = 0;
};

// A piece: what happened to a band, and the components (at most the first three, the only ones a
// picture shows), each followed by its samples when it has any. A band of samples goes in pieces of
// at most PieceSamples samples of each component, a part of a row when a row is longer.
enum TPieceKind : std::int64_t { Decoded = 1, Empty = 2, Failed = 3, Ended = 4 };
inline constexpr int MaxComponents = 3;
inline constexpr std::int64_t PieceSamples = std::int64_t{1} << 20;

struct TPieceHead {
    std::int64_t Kind = Ended;
    std::int64_t Components = 0;
};

struct TComponentHead {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::int64_t Precision = 0;
    std::int64_t Signed = 0;
    std::int64_t FirstColumn = 0;
    std::int64_t Columns = 0;
    std::int64_t FirstRow = 0;
    std::int64_t Rows = 0;
    std::int64_t HasSamples = 0;   // then Columns x Rows 32-bit samples follow, row after row
};

// Whether the samples a component's head announces lie within its size, a piece's worth at the
// most: the reader takes no others, and the helper sends no others.
inline bool SamplesFit(const TComponentHead& c)
{
    return c.FirstColumn >= 0 && c.Columns >= 1 && c.Columns <= c.Width - c.FirstColumn && c.FirstRow >= 0
        && c.Rows >= 1 && c.Rows <= c.Height - c.FirstRow && c.Columns <= PieceSamples
        && c.Rows <= PieceSamples / c.Columns;
}

}
