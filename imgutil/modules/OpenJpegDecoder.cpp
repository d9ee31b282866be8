// The decoder of the JPEG 2000 helper program (Jpeg2000Helper.cpp): what a stream holds is read
// from its headers and what decoding it costs is counted before the library reads them, then the
// library decodes it band by band.
#include "imgutil/modules/OpenJpegDecoder.h"
#include "imgutil/modules/OpenJpegHandles.h"

#include <openjpeg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace GrlImgUt {

namespace {

using namespace OpenJpegHandles;

// A tile-part's length field, as the library is to see it.
struct TPatch {
    std::int64_t At = 0;   // the offset of the field in the file
    std::uint8_t Bytes[4] = {};
};

// The file as the library reads it, with the tile-part lengths that run past its end cut back
// to it: the library takes a tile-part's whole length in memory at once, so a few bytes could
// otherwise claim gigabytes, while a file that was cut short still decodes as far as it goes.
struct TSource {
    std::FILE* File = nullptr;
    std::vector<TPatch> Patches;
};

// The library talks to the file through these; a failed read or seek reports the end of the data.
OPJ_SIZE_T ReadBytes(void* buffer, OPJ_SIZE_T count, void* data)
{
    const TSource& source = *static_cast<const TSource*>(data);
    const std::int64_t at = ftello(source.File);
    const std::size_t read = std::fread(buffer, 1, count, source.File);
    if (read == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    for (const TPatch& patch : source.Patches)
        for (std::int64_t i = 0; i < 4; ++i) {
            const std::int64_t k = patch.At + i - at;
            if (k >= 0 && k < static_cast<std::int64_t>(read))
                static_cast<std::uint8_t*>(buffer)[k] = patch.Bytes[i];
        }
    return read;
}

OPJ_OFF_T SkipBytes(OPJ_OFF_T count, void* data)
{
    return fseeko(static_cast<const TSource*>(data)->File, count, SEEK_CUR) == 0 ? count : -1;
}

OPJ_BOOL SeekTo(OPJ_OFF_T offset, void* data)
{
    return fseeko(static_cast<const TSource*>(data)->File, offset, SEEK_SET) == 0 ? OPJ_TRUE : OPJ_FALSE;
}

// Tiles times components: the library keeps a set of coding parameters for each.
constexpr std::int64_t MaxTileComponents = 16384;
// Samples of one component beyond any memory: refused before they are added up.
constexpr std::int64_t MaxPlaneSamples = std::int64_t{1} << 40;
// The least that a tile takes in the file: a tile-part header (its SOT marker segment, 12 bytes)
// and the marker that starts its data (SOD, 2 bytes).
constexpr std::int64_t MinTileBytes = 14;
// Decomposition levels of a coding style: 0 to 32.
constexpr int MaxLevels = 32;
// The work of a decoding, counted in samples: every sample that the library decodes, keeps and
// transforms costs one (4 bytes, and about 50 ns), whether the picture shows it or not. The library
// also keeps a structure for every code-block (about 400 bytes, and 3.5 us to go through one with
// nothing in it) and every precinct (with its tag trees), and an entry for every packet.
constexpr std::int64_t CodeBlockWork = 128;
constexpr std::int64_t PrecinctWork = 64;
// Each layer's packet goes through the inclusion tree of every code-block of its precinct, and a
// packet costs about 4 units even when it is empty and takes no byte.
constexpr std::int64_t LayerBlockWork = 2;
constexpr std::int64_t PacketWork = 4;
// Work that any file may ask for: a picture of one colour codes in a few hundred bytes whatever its
// size, since a code-block with nothing to say costs nothing, and still costs the library its
// samples. This much reads a flat colour page of A4 at 600 dpi (4961 x 7016 x 3 samples) or a flat
// camera picture of 44 million pixels; a file of a few kilobytes costs no more than a photograph
// of that size.
constexpr std::int64_t FreeWork = std::int64_t{1} << 27;
// Work for each byte of tile-part data beyond that. Photographs, drawings and scanned pages of 3 to
// 108 million pixels, lossless or compressed up to a thousand times, need at most 1,054 a byte;
// only pictures smooth or blurred to almost one colour need more, and those of a camera's size
// fit within the work that any file may ask for.
constexpr std::int64_t WorkPerByte = 4096;

std::array<int, MaxLevels + 1> Filled(int value)
{
    std::array<int, MaxLevels + 1> values;
    values.fill(value);
    return values;
}

std::uint32_t Get32BE(const std::uint8_t* b)
{
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16
        | static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

// What a stream holds, read from its headers before the library reads them: the library
// prepares every tile and component from the frame header alone, which a few bytes can make
// take minutes and gigabytes.
struct TFacts {
    std::int64_t Tiles = 0;
    std::int64_t Components = 0;
    int Palette = 0;          // colour columns of a JP2 palette, which become components
    std::int64_t Start = 0;   // where the code stream starts in the file
    // The picture's area on the reference grid, the tile grid's origin and tile size, and each
    // component's sampling on the grid.
    std::int64_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    std::int64_t TileX0 = 0, TileY0 = 0, TileWidth = 0, TileHeight = 0, TilesAcross = 0, TilesDown = 0;
    std::vector<std::pair<int, int>> Sampling;   // dx, dy
    std::int64_t FirstTilePart = 0;   // where the main header ends
    // The fewest decomposition levels that a coding style of the stream gives, in the main header
    // or a tile's: the library must not be asked to leave out more resolutions than any tile has.
    int Levels = 0;
    // What any coding style of the stream gives at the most (levels, layers) or the least (the
    // sides of code-blocks and precincts, as powers of two; precincts by the levels that a
    // resolution lies below the full one): what the library prepares is counted from these.
    int MostLevels = 0;
    int MostLayers = 1;
    int FewestLayers = 0;   // none seen yet
    // The progressions a tile goes through: one, and one more for each progression order change
    // that applies to it (of the main header, or of the tile's own headers), at the most.
    std::int64_t Progressions = 1;
    int CodeBlockWidth = 6, CodeBlockHeight = 6;
    std::array<int, MaxLevels + 1> PrecinctWidth = Filled(15), PrecinctHeight = Filled(15);
    // The file ends before the code stream does: a tile-part runs past its end, or no end marker.
    bool CutShort = false;
};

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }
// A coordinate at a resolution `reduce` levels below the full one.
std::int64_t CeilDivPow2(std::int64_t a, int reduce) { return (a + (std::int64_t{1} << reduce) - 1) >> reduce; }
// The samples of a component sampled every `step` points of the reference grid that the grid's
// span from `from` to `to` holds, `reduce` levels below the full resolution.
std::int64_t SpanAt(std::int64_t from, std::int64_t to, std::int64_t step, int reduce)
{
    return CeilDivPow2(CeilDiv(to, step), reduce) - CeilDivPow2(CeilDiv(from, step), reduce);
}

// An area of the reference grid.
struct TArea {
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The samples that an area holds `reduce` levels below the full resolution, every component
// together, and those of the largest component.
std::int64_t SamplesOf(const TFacts& facts, const TArea& area, int reduce, std::int64_t* largest)
{
    std::int64_t samples = 0;
    *largest = 0;
    for (const auto& [dx, dy] : facts.Sampling) {
        const std::int64_t plane =
            SpanAt(area.Left, area.Right, dx, reduce) * SpanAt(area.Top, area.Bottom, dy, reduce);
        samples += plane;
        *largest = std::max(*largest, plane);
    }
    return samples;
}

// Reads the frame header (SIZ) at the file's position: the code stream's start.
bool ReadFrame(std::FILE* file, TFacts& facts)
{
    facts.Start = ftello(file);
    std::uint8_t b[42];
    if (std::fread(b, 1, sizeof b, file) != sizeof b || b[0] != 0xFF || b[1] != 0x4F || b[2] != 0xFF
        || b[3] != 0x51)
        return false;
    const std::int64_t x1 = Get32BE(b + 8), y1 = Get32BE(b + 12), x0 = Get32BE(b + 16), y0 = Get32BE(b + 20);
    const std::int64_t tileWidth = Get32BE(b + 24), tileHeight = Get32BE(b + 28);
    const std::int64_t tileX0 = Get32BE(b + 32), tileY0 = Get32BE(b + 36);
    facts.Components = b[40] << 8 | b[41];
    if (x1 <= x0 || y1 <= y0 || tileWidth == 0 || tileHeight == 0 || tileX0 > x0 || tileY0 > y0
        || facts.Components == 0)
        return false;
    const std::int64_t across = CeilDiv(x1 - tileX0, tileWidth), down = CeilDiv(y1 - tileY0, tileHeight);
    if (across > MaxTileComponents || down > MaxTileComponents)
        return false;
    facts.Tiles = across * down;
    if (facts.Tiles * facts.Components > MaxTileComponents)
        return false;
    facts.X0 = x0;
    facts.Y0 = y0;
    facts.X1 = x1;
    facts.Y1 = y1;
    facts.TileX0 = tileX0;
    facts.TileY0 = tileY0;
    facts.TileWidth = tileWidth;
    facts.TileHeight = tileHeight;
    facts.TilesAcross = across;
    facts.TilesDown = down;
    for (std::int64_t i = 0; i < facts.Components; ++i) {
        std::uint8_t c[3];
        if (std::fread(c, 1, 3, file) != 3 || c[1] == 0 || c[2] == 0)
            return false;
        const std::int64_t width = CeilDiv(x1, c[1]) - CeilDiv(x0, c[1]);
        const std::int64_t height = CeilDiv(y1, c[2]) - CeilDiv(y0, c[2]);
        if (width < 1 || height < 1 || width > MaxPlaneSamples / height)
            return false;
        facts.Sampling.emplace_back(c[1], c[2]);
    }
    return true;
}

// Walks a JP2 file's boxes for its palette and its code stream.
bool ReadBoxes(std::FILE* file, TFacts& facts)
{
    const auto box = [&](std::int64_t& length, std::uint32_t& type, std::int64_t& header) {
        std::uint8_t b[16];
        if (std::fread(b, 1, 8, file) != 8)
            return false;
        length = Get32BE(b);
        type = Get32BE(b + 4);
        header = 8;
        if (length == 1) {
            if (std::fread(b + 8, 1, 8, file) != 8)
                return false;
            length = (static_cast<std::int64_t>(Get32BE(b + 8)) << 32) | Get32BE(b + 12);
            header = 16;
        }
        return length == 0 || length >= header;
    };
    constexpr std::uint32_t Jp2h = 0x6A703268, Pclr = 0x70636C72, Jp2c = 0x6A703263;
    std::int64_t length = 0, header = 0;
    std::uint32_t type = 0;
    for (int i = 0; i < 256 && box(length, type, header); ++i) {
        if (type == Jp2c)
            return ReadFrame(file, facts);
        if (type == Jp2h) {
            const std::int64_t end = length == 0 ? INT64_MAX : ftello(file) + length - header;
            std::int64_t inner = 0, innerHeader = 0;
            std::uint32_t innerType = 0;
            for (int j = 0; j < 256 && ftello(file) + 8 <= end && box(inner, innerType, innerHeader); ++j) {
                if (innerType == Pclr) {
                    std::uint8_t b[3];
                    if (std::fread(b, 1, 3, file) != 3)
                        return false;
                    facts.Palette = b[2];
                    inner -= 3;
                }
                if (inner == 0 || fseeko(file, inner - innerHeader, SEEK_CUR) != 0)
                    return false;
            }
            if (fseeko(file, end, SEEK_SET) != 0)
                return false;
            continue;
        }
        if (length == 0 || fseeko(file, length - header, SEEK_CUR) != 0)
            return false;
    }
    return false;
}

// Notes what a coding style marker segment (COD or COC), of which `count` bytes are in `b`, gives.
// False for any other marker segment.
bool NoteStyle(const std::uint8_t* b, std::size_t count, std::int64_t components, TFacts& facts,
               int& fewestLevels)
{
    // COD: marker, length, style, progression, layers (2), transform, then the coding style of the
    // components. COC: marker, length, the component (1 byte, or 2 with more than 256 components),
    // style, then the same.
    std::size_t style = 0, at = 0;   // where the style and the components' coding style are
    if (b[1] == 0x52) {
        if (count > 7) {
            const int layers = b[6] << 8 | b[7];
            facts.MostLayers = std::max(facts.MostLayers, layers);
            facts.FewestLayers = std::max(facts.FewestLayers ? std::min(facts.FewestLayers, layers) : layers, 1);
        }
        style = 4;
        at = 9;
    } else if (b[1] == 0x53) {
        style = components < 257 ? 5 : 6;
        at = style + 1;
    } else {
        return false;
    }
    const bool precincts = count > style && (b[style] & 1) != 0;
    // The components' coding style: levels, code-block width and height, style, transform, then
    // with precincts one byte for each resolution. What the segment does not hold counts as the
    // least the format allows.
    const int levels = count > at ? std::min<int>(b[at], MaxLevels) : 0;
    fewestLevels = std::min(fewestLevels, levels);
    facts.MostLevels = std::max(facts.MostLevels, count > at ? levels : MaxLevels);
    facts.CodeBlockWidth = std::min(facts.CodeBlockWidth, count > at + 1 ? (b[at + 1] & 15) + 2 : 2);
    facts.CodeBlockHeight = std::min(facts.CodeBlockHeight, count > at + 2 ? (b[at + 2] & 15) + 2 : 2);
    if (precincts)
        for (std::size_t r = 0; r <= static_cast<std::size_t>(levels); ++r) {
            const std::size_t k = at + 5 + r;
            const std::size_t down = static_cast<std::size_t>(levels) - r;
            facts.PrecinctWidth[down] = std::min(facts.PrecinctWidth[down], k < count ? b[k] & 15 : 0);
            facts.PrecinctHeight[down] = std::min(facts.PrecinctHeight[down], k < count ? b[k] >> 4 : 0);
        }
    return true;
}

// Walks the code stream's markers from its start to its tile-parts, and from each tile-part to the
// next by its length, through each tile-part's header: notes where the main header ends, the
// fewest decomposition levels of any coding style, every tile-part length that runs past the end
// of the file, and which tiles the file holds a part of.
bool WalkCodeStream(std::FILE* file, std::int64_t size, TFacts& facts, std::vector<TPatch>& patches,
                    std::vector<bool>& present)
{
    int steps = 1 << 20;
    int levels = MaxLevels;
    bool seen = false;       // a coding style
    bool readable = true;    // every tile-part header, as far as the file goes
    bool ended = false;      // at the end marker
    // The marker at `at` and up to 46 bytes of its segment (the longest coding style), no further
    // than `end`; none when it is not a marker.
    std::uint8_t b[48];
    std::size_t count = 0;
    const auto marker = [&](std::int64_t at, std::int64_t end) {
        count = 0;
        if (fseeko(file, at, SEEK_SET) != 0)
            return false;
        count = std::fread(b, 1, static_cast<std::size_t>(std::min<std::int64_t>(sizeof b, end - at)), file);
        return count >= 4 && b[0] == 0xFF;
    };
    const auto note = [&] { seen = NoteStyle(b, count, facts.Components, facts, levels) || seen; };
    // Progression order changes: those of the main header apply to every tile without its own.
    std::int64_t mainChanges = 0;
    std::vector<std::int64_t> tileChanges(present.size(), 0);
    const auto changes = [&] {
        return b[1] == 0x5F ? ((b[2] << 8 | b[3]) - 2) / (facts.Components < 257 ? 7 : 9) : 0;
    };
    facts.FirstTilePart = size;
    std::int64_t at = facts.Start + 2;   // after the start of code stream marker
    bool mainHeader = true;
    for (; steps > 0 && at + 2 <= size; --steps) {
        if (at + 4 > size) {   // room for the end marker alone
            std::uint8_t end[2] = {};
            ended = fseeko(file, at, SEEK_SET) == 0 && std::fread(end, 1, 2, file) == 2 && end[0] == 0xFF
                && end[1] == 0xD9;
            break;
        }
        if (!marker(at, size))
            return false;
        if (b[1] == 0xD9) {   // the end of the code stream
            ended = true;
            break;
        }
        if (b[1] != 0x90) {   // a marker segment of the main header
            note();
            mainChanges += changes();
            at += 2 + (b[2] << 8 | b[3]);
            continue;
        }
        if (mainHeader) {
            facts.FirstTilePart = at;
            mainHeader = false;
        }
        if (count < 12) {
            facts.CutShort = true;   // inside the tile-part header: the library sees to it
            break;
        }
        const std::size_t tile = static_cast<std::size_t>(b[4] << 8 | b[5]);
        if (tile < present.size())
            present[tile] = true;
        const std::int64_t length = Get32BE(b + 6);
        const std::int64_t end = length == 0 ? size : std::min(size, at + length);
        // The tile-part's header, up to the start of its data (SOD).
        for (std::int64_t m = at + 12; m + 4 <= end && steps > 0; --steps) {
            if (!marker(m, end)) {
                readable = false;   // what the library makes of it is anyone's guess
                break;
            }
            if (b[1] == 0x93)
                break;
            note();
            if (tile < tileChanges.size())
                tileChanges[tile] += changes();
            m += 2 + (b[2] << 8 | b[3]);
        }
        if (length == 0) {   // the last tile-part, to the end of the code stream
            std::uint8_t last[2] = {};
            ended = fseeko(file, size - 2, SEEK_SET) == 0 && std::fread(last, 1, 2, file) == 2
                && last[0] == 0xFF && last[1] == 0xD9;
            break;
        }
        if (length > size - at) {
            TPatch patch;
            patch.At = at + 6;
            const auto cut = static_cast<std::uint32_t>(size - at);
            patch.Bytes[0] = static_cast<std::uint8_t>(cut >> 24);
            patch.Bytes[1] = static_cast<std::uint8_t>(cut >> 16);
            patch.Bytes[2] = static_cast<std::uint8_t>(cut >> 8);
            patch.Bytes[3] = static_cast<std::uint8_t>(cut);
            patches.push_back(patch);
            break;
        }
        at += length;
    }
    facts.Progressions = 1 + mainChanges;
    for (const std::int64_t tile : tileChanges)
        facts.Progressions = std::max(facts.Progressions, 1 + tile);
    facts.FewestLayers = std::max(facts.FewestLayers, 1);
    facts.Levels = seen && readable && steps > 0 ? levels : 0;
    if (!readable || steps == 0) {   // coding styles unseen count as the costliest
        facts.MostLevels = MaxLevels;
        facts.CodeBlockWidth = facts.CodeBlockHeight = 2;
        facts.PrecinctWidth = facts.PrecinctHeight = Filled(0);
    }
    facts.CutShort = facts.CutShort || !patches.empty() || (!ended && steps > 0);
    return true;
}

// Sums of work that stop at the largest number rather than overflow.
std::int64_t AddWork(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
}
std::int64_t TimesWork(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? INT64_MAX : product;
}

// A coordinate divided by 2^e, rounded up, for coordinates below 0 too.
std::int64_t CeilShift(std::int64_t a, int e) { return a >= 0 ? CeilDivPow2(a, e) : -((-a) >> e); }
// The cells of a grid of 2^e that the span from `from` to `to` touches.
std::int64_t Cells(std::int64_t from, std::int64_t to, int e)
{
    return to <= from ? 0 : CeilShift(to, e) - (from >= 0 ? from >> e : -CeilDivPow2(-from, e));
}

// What the library prepares for the tiles beside their samples: a structure for every code-block
// and precinct of every resolution, and an entry for every packet it may go through.
struct TStructures {
    std::int64_t Work = 0;
    // The packets that the tiles the file holds a part of have at the least: every component of a
    // tile gives a packet for each layer at its full resolution, and a packet takes a byte.
    std::int64_t LeastPackets = 0;
};

// The code-blocks and precincts of one component of a tile, which spans x0 to x1 and y0 to y1 of
// the component's own grid, with their work; and the most precincts of any of its resolutions.
std::int64_t TileComponentWork(const TFacts& facts, std::int64_t x0, std::int64_t x1, std::int64_t y0,
                               std::int64_t y1, std::int64_t& mostPrecincts)
{
    std::int64_t work = 0;
    const int levels = facts.MostLevels;
    for (int r = 0; r <= levels; ++r) {
        const int down = levels - r;
        const int pw = facts.PrecinctWidth[static_cast<std::size_t>(down)];
        const int ph = facts.PrecinctHeight[static_cast<std::size_t>(down)];
        const std::int64_t precincts =
            TimesWork(Cells(CeilDivPow2(x0, down), CeilDivPow2(x1, down), pw),
                      Cells(CeilDivPow2(y0, down), CeilDivPow2(y1, down), ph));
        mostPrecincts = std::max(mostPrecincts, precincts);
        // The sub-bands: the lowest alone at the first resolution, three at the others, each in
        // code-blocks no larger than the precincts there. A band's origin moves by half a step of
        // its own resolution where it is a high-pass one.
        const int bands = r == 0 ? 1 : 3;
        const int n = r == 0 ? down : down + 1;
        const int cw = std::max(0, std::min(facts.CodeBlockWidth, pw - (r > 0)));
        const int ch = std::max(0, std::min(facts.CodeBlockHeight, ph - (r > 0)));
        for (int band = r == 0 ? 0 : 1; band <= (r == 0 ? 0 : 3); ++band) {
            const std::int64_t sx = band & 1 ? std::int64_t{1} << (n - 1) : 0;
            const std::int64_t sy = band & 2 ? std::int64_t{1} << (n - 1) : 0;
            const std::int64_t blocks = TimesWork(Cells(CeilShift(x0 - sx, n), CeilShift(x1 - sx, n), cw),
                                                  Cells(CeilShift(y0 - sy, n), CeilShift(y1 - sy, n), ch));
            work = AddWork(work, TimesWork(blocks, AddWork(CodeBlockWork, TimesWork(facts.MostLayers, LayerBlockWork))));
        }
        work = AddWork(work, TimesWork(TimesWork(precincts, bands), PrecinctWork));
        work = AddWork(work, TimesWork(TimesWork(precincts, facts.MostLayers), PacketWork));
    }
    return work;
}

TStructures StructuresOf(const TFacts& facts, const std::vector<bool>& present)
{
    TStructures counted;
    const auto components = static_cast<std::int64_t>(facts.Sampling.size());
    for (std::int64_t ty = 0; ty < facts.TilesDown; ++ty)
        for (std::int64_t tx = 0; tx < facts.TilesAcross; ++tx) {
            const TArea tile = {std::max(facts.X0, facts.TileX0 + tx * facts.TileWidth),
                                std::max(facts.Y0, facts.TileY0 + ty * facts.TileHeight),
                                std::min(facts.X1, facts.TileX0 + (tx + 1) * facts.TileWidth),
                                std::min(facts.Y1, facts.TileY0 + (ty + 1) * facts.TileHeight)};
            const bool held = present[static_cast<std::size_t>(ty * facts.TilesAcross + tx)];
            std::int64_t mostPrecincts = 0;
            for (const auto& [dx, dy] : facts.Sampling) {
                const std::int64_t x0 = CeilDiv(tile.Left, dx), x1 = CeilDiv(tile.Right, dx);
                const std::int64_t y0 = CeilDiv(tile.Top, dy), y1 = CeilDiv(tile.Bottom, dy);
                if (x1 <= x0 || y1 <= y0)
                    continue;
                if (held)
                    counted.LeastPackets += facts.FewestLayers;
                counted.Work = AddWork(counted.Work, TileComponentWork(facts, x0, x1, y0, y1, mostPrecincts));
            }
            // The library's walk through the packets keeps an entry for every layer (and one more),
            // component, resolution and precinct of the tile's largest resolution, and goes through
            // its positions again for every progression.
            const std::int64_t walk = (facts.MostLayers + 1) * components * (facts.MostLevels + 1);
            counted.Work = AddWork(counted.Work, TimesWork(TimesWork(walk, mostPrecincts), facts.Progressions));
        }
    return counted;
}

// About a million samples a band: a call that decodes them ends in a small fraction of a second.
constexpr std::int64_t BandSamples = std::int64_t{1} << 20;

class TOpenJpegDecoder final : public TJpeg2000Decoder {
public:
    bool ReadHeader(std::FILE* file, bool codestream) override
    {
        struct stat st {};
        if (::fstat(fileno(file), &st) != 0 || std::fseek(file, 0, SEEK_SET) != 0
            || !(codestream ? ReadFrame(file, Facts) : ReadBoxes(file, Facts)))
            return false;
        Codestream = codestream;
        FileSize = st.st_size;
        Source.File = file;
        Present.assign(static_cast<std::size_t>(Facts.Tiles), false);
        if (!WalkCodeStream(file, FileSize, Facts, Source.Patches, Present))
            return false;
        // Every tile has a tile-part of its own, however little it holds.
        return Facts.Tiles <= (FileSize - Facts.FirstTilePart) / MinTileBytes;
    }

    bool Plan(std::int64_t width, std::int64_t height, std::int64_t maxBytes) override
    {
        if (Facts.Sampling.empty() || Planned || Codec)
            return false;
        // Each level left out halves the first component's sides, which must keep the size asked.
        // The library skips the packets of the levels left out by their lengths; it is lenient with
        // a stream cut short, which then decodes as far as it goes. What it does wrong with them
        // stays in this process, which is not the program's.
        const auto [dx, dy] = Facts.Sampling.front();
        while (Reduce < Facts.Levels && SpanAt(Facts.X0, Facts.X1, dx, Reduce + 1) >= width
               && SpanAt(Facts.Y0, Facts.Y1, dy, Reduce + 1) >= height)
            ++Reduce;
        // The work: every component's samples at the resolution decoded, shown or not, the
        // palette's columns, which become components of the picture's size, and what the library
        // prepares beside them. A few bytes must not claim it by millions.
        std::int64_t largest = 0;
        std::int64_t work = SamplesOf(Facts, {Facts.X0, Facts.Y0, Facts.X1, Facts.Y1}, Reduce, &largest);
        work = AddWork(work, TimesWork(largest, Facts.Palette));
        const TStructures structures = StructuresOf(Facts, Present);
        work = AddWork(work, structures.Work);
        // The bytes that can give work: the tile-parts', not the headers' before them.
        const std::int64_t bytes = FileSize - Facts.FirstTilePart;
        if (work > FreeWork + TimesWork(bytes, WorkPerByte) || structures.LeastPackets > bytes)
            return false;
        // The library's memory at its peak, as 32-bit samples: the tile that it decodes, every
        // component of it, then the area that the tile goes into, the palette's columns alike. A
        // picture of one tile at full resolution is handed over as it is.
        const TArea tileArea = {0, 0, std::min(Facts.TileWidth, Facts.X1 - Facts.X0),
                                std::min(Facts.TileHeight, Facts.Y1 - Facts.Y0)};
        const std::int64_t tile = SamplesOf(Facts, tileArea, Reduce, &largest);
        if (tile * 4 > maxBytes)
            return false;
        std::int64_t peak = 0;
        if (Facts.Tiles == 1) {
            const bool handedOver = Reduce == 0 && Facts.X0 == 0 && Facts.Y0 == 0 && Facts.TileX0 == 0
                && Facts.TileY0 == 0 && Facts.TileWidth == Facts.X1 && Facts.TileHeight == Facts.Y1;
            peak = (tile * (handedOver ? 1 : 2) + largest * Facts.Palette) * 4;
        } else {
            // Bands of whole tiles, as many as make about a million samples: a few tiles of a row,
            // or whole rows of tiles.
            const std::int64_t perTile = std::max<std::int64_t>(tile, 1);
            TilesPerBand.first = std::clamp<std::int64_t>(BandSamples / perTile, 1, Facts.TilesAcross);
            if (TilesPerBand.first == Facts.TilesAcross)
                TilesPerBand.second =
                    std::clamp<std::int64_t>(BandSamples / (perTile * Facts.TilesAcross), 1, Facts.TilesDown);
            const TArea bandArea = {0, 0, std::min(TilesPerBand.first * Facts.TileWidth, Facts.X1 - Facts.X0),
                                    std::min(TilesPerBand.second * Facts.TileHeight, Facts.Y1 - Facts.Y0)};
            const std::int64_t band = SamplesOf(Facts, bandArea, Reduce, &largest);
            peak = (tile + band + largest * Facts.Palette) * 4;
        }
        if (peak > maxBytes)
            return false;
        // What the library keeps beside the pictures: 4 bytes a unit of work at the most.
        Counted.Work = work;
        Counted.Bytes = AddWork(TimesWork(work, 4), peak);
        BandsAcross = CeilDiv(Facts.TilesAcross, TilesPerBand.first);
        Bands = static_cast<int>(BandsAcross * CeilDiv(Facts.TilesDown, TilesPerBand.second));
        Planned = true;
        return true;
    }

    TJ2kCost Cost() const override { return Counted; }

    bool Start() override { return Planned && !Codec && Open() && Image->numcomps > 0; }

    int BandCount() const override { return Bands; }

    TJ2kBand DecodeBand(int band) override
    {
        if (band < 0 || band >= Bands || !Codec)
            return TJ2kBand::Failed;
        // A band whose tiles the file holds nothing of stays black: the data ran out before it.
        const std::int64_t column = band % BandsAcross * TilesPerBand.first,
                           row = band / BandsAcross * TilesPerBand.second;
        bool present = false;
        for (std::int64_t y = row; y < std::min(row + TilesPerBand.second, Facts.TilesDown); ++y)
            for (std::int64_t x = column; x < std::min(column + TilesPerBand.first, Facts.TilesAcross); ++x)
                present = present || Present[static_cast<std::size_t>(y * Facts.TilesAcross + x)];
        if (!present)
            return TJ2kBand::Empty;
        // The library decodes one area per codec when the picture has several tiles: each band
        // after the first reads the headers again.
        if (Used && !Open())
            return TJ2kBand::Failed;
        Used = true;
        if (Bands == 1)
            return opj_decode(Codec.get(), Stream.get(), Image.get())
                    && opj_end_decompress(Codec.get(), Stream.get())
                ? TJ2kBand::Decoded
                : TJ2kBand::Failed;
        const TArea area = BandArea(band);
        return opj_set_decode_area(Codec.get(), Image.get(), static_cast<OPJ_INT32>(area.Left),
                                   static_cast<OPJ_INT32>(area.Top), static_cast<OPJ_INT32>(area.Right),
                                   static_cast<OPJ_INT32>(area.Bottom))
                && opj_decode(Codec.get(), Stream.get(), Image.get())
            ? TJ2kBand::Decoded
            : TJ2kBand::Failed;
    }

    int ComponentCount() const override
    {
        return Image ? static_cast<int>(Image->numcomps) : static_cast<int>(Facts.Sampling.size());
    }

    TJ2kComponent Component(int index) const override
    {
        TJ2kComponent c;
        if (index < 0 || index >= ComponentCount())
            return c;
        if (!Image) {
            const auto [dx, dy] = Facts.Sampling[static_cast<std::size_t>(index)];
            c.Width = SpanAt(Facts.X0, Facts.X1, dx, 0);
            c.Height = SpanAt(Facts.Y0, Facts.Y1, dy, 0);
            return c;
        }
        // The library keeps a component's origin at full resolution.
        const opj_image_comp_t& comp = Image->comps[index];
        const std::int64_t dx = std::max<OPJ_UINT32>(comp.dx, 1), dy = std::max<OPJ_UINT32>(comp.dy, 1);
        const std::int64_t x0 = CeilDivPow2(CeilDiv(Facts.X0, dx), Reduce),
                           y0 = CeilDivPow2(CeilDiv(Facts.Y0, dy), Reduce);
        c.Width = SpanAt(Facts.X0, Facts.X1, dx, Reduce);
        c.Height = SpanAt(Facts.Y0, Facts.Y1, dy, Reduce);
        c.Precision = static_cast<int>(comp.prec);
        c.Signed = comp.sgnd != 0;
        if (comp.data) {
            c.FirstColumn = CeilDivPow2(comp.x0, Reduce) - x0;
            c.Columns = comp.w;
            c.FirstRow = CeilDivPow2(comp.y0, Reduce) - y0;
            c.Rows = comp.h;
            c.Samples = comp.data;
        }
        return c;
    }

private:
    // The area of the picture that a band covers.
    TArea BandArea(int band) const
    {
        const std::int64_t across = band % BandsAcross, down = band / BandsAcross;
        const std::int64_t width = TilesPerBand.first * Facts.TileWidth,
                           height = TilesPerBand.second * Facts.TileHeight;
        return {std::max(Facts.X0, Facts.TileX0 + across * width),
                std::max(Facts.Y0, Facts.TileY0 + down * height),
                std::min(Facts.X1, Facts.TileX0 + (across + 1) * width),
                std::min(Facts.Y1, Facts.TileY0 + (down + 1) * height)};
    }

    // A codec on the file from its start, its headers read, set to the resolution to decode.
    bool Open()
    {
        Image.reset();
        Stream.reset();
        Codec.reset();
        if (std::fseek(Source.File, 0, SEEK_SET) != 0)
            return false;
        Codec.reset(opj_create_decompress(Codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
        if (!Codec)
            return false;
        opj_set_info_handler(Codec.get(), Quiet, nullptr);
        opj_set_warning_handler(Codec.get(), Quiet, nullptr);
        opj_set_error_handler(Codec.get(), Quiet, nullptr);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        // A stream cut short decodes as far as it goes; any other must be whole and sound, as the
        // library's own tools want it.
        if (!opj_setup_decoder(Codec.get(), &parameters)
            || !opj_decoder_set_strict_mode(Codec.get(), Facts.CutShort ? OPJ_FALSE : OPJ_TRUE))
            return false;
        Stream.reset(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
        if (!Stream)
            return false;
        opj_stream_set_user_data(Stream.get(), &Source, nullptr);
        opj_stream_set_user_data_length(Stream.get(), static_cast<OPJ_UINT64>(FileSize));
        opj_stream_set_read_function(Stream.get(), ReadBytes);
        opj_stream_set_skip_function(Stream.get(), SkipBytes);
        opj_stream_set_seek_function(Stream.get(), SeekTo);
        opj_image_t* image = nullptr;
        const bool read = opj_read_header(Stream.get(), Codec.get(), &image);
        Image.reset(image);
        return read && Image
            && (Reduce == 0 || opj_set_decoded_resolution_factor(Codec.get(), static_cast<OPJ_UINT32>(Reduce)));
    }

    TSource Source;
    TFacts Facts;
    bool Codestream = false;
    std::int64_t FileSize = 0;
    int Reduce = 0;   // the resolution levels left out
    std::pair<std::int64_t, std::int64_t> TilesPerBand{1, 1};   // across, down
    std::int64_t BandsAcross = 1;
    int Bands = 1;
    std::vector<bool> Present;   // the tiles the file holds a part of
    bool Used = false;           // the codec has decoded a band
    bool Planned = false;
    TJ2kCost Counted;
    // Declared so that the image goes first, then the stream, then the codec.
    std::unique_ptr<opj_codec_t, TCodecFree> Codec;
    std::unique_ptr<opj_stream_t, TStreamFree> Stream;
    std::unique_ptr<opj_image_t, TImageFree> Image;
};

}

std::unique_ptr<TJpeg2000Decoder> MakeOpenJpegDecoder() { return std::make_unique<TOpenJpegDecoder>(); }

}
