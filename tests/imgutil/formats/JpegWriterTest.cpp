// The JPEG writer: pixels within a tolerance, the density, and the EXIF and ICC markers, read back
// by walking the file's markers and through the reader.
#include "support/WriterFixture.h"

#include <cstring>

namespace {

// One marker segment: Code is the byte after 0xFF (0xE1 for APP1, 0xE2 for APP2), and Data is the
// segment's contents without its two length bytes.
struct TMarker {
    int Code = 0;
    std::string Data;
};

// The markers before the scan, with their data.
std::vector<TMarker> Markers(const std::vector<std::uint8_t>& file)
{
    std::vector<TMarker> markers;
    // Starts after the two-byte start-of-image marker and stops at the scan header (0xDA) or at
    // any byte that is not 0xFF, so the walk assumes segments follow each other directly with no
    // fill bytes.
    std::size_t at = 2;
    while (at + 4 <= file.size() && file[at] == 0xFF && file[at + 1] != 0xDA) {
        // The big-endian length counts its own two bytes: a JFIF segment of length 16 gives 14
        // bytes of Data, and the next marker begins 18 bytes further on.
        const std::size_t length = file[at + 2] << 8 | file[at + 3];
        markers.push_back({file[at + 1], std::string(file.begin() + at + 4, file.begin() + at + 2 + length)});
        at += 2 + length;
    }
    return markers;
}

class JpegWriter : public WriterFixture {
protected:
    // A size of zero leaves that block null, so the writer gets no profile or no EXIF to write.
    std::unique_ptr<GrlImgUt::TDibImage> Source(std::size_t iccSize, std::size_t exifSize)
    {
        auto source = std::make_unique<GrlImgUt::TDibImage>();
        if (iccSize) {
            source->IccProfile = GrlImgUt::NewBlock(iccSize);
            // The bytes repeat with period 256, so chunks joined in the wrong order or at the
            // wrong offsets fail the byte-for-byte comparison.
            for (std::size_t i = 0; i < iccSize; ++i)
                source->IccProfile[i] = static_cast<std::uint8_t>(i * 7);
            source->IccProfileSize = static_cast<std::uint32_t>(iccSize);
        }
        if (exifSize) {
            source->Exif = GrlImgUt::NewBlock(exifSize);
            std::memset(source->Exif.get(), 'e', exifSize);
            // A big-endian TIFF header; blocks shorter than 4 bytes take only its first bytes.
            std::memcpy(source->Exif.get(), "MM\0*", std::min<std::size_t>(4, exifSize));
            source->ExifSize = static_cast<std::uint32_t>(exifSize);
        }
        return source;
    }
    // The rfind at position 0 is a starts-with test on the marker's data.
    static int Count(const std::vector<TMarker>& markers, int code, const char* prefix)
    {
        int n = 0;
        for (const TMarker& m : markers)
            n += m.Code == code && m.Data.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

}

TEST_F(JpegWriter, PixelsComeBackWithinTheQualitysToleranceAtTheirDensity)
{
    const auto picture = Picture(96, 64, 300);
    struct Case {
        int Quality, Tolerance;
    } cases[] = {{100, 4}, {92, 12}, {50, 32}};
    // The cases go from high quality to low, so each file must come out smaller than the one
    // before.
    std::size_t lastSize = 0;
    for (const Case& c : cases) {
        Settings.ImgOpts.SetJpegQuality(c.Quality);
        // The saved region is 80 pixels wide with its origin at column 8, row 4, and the
        // comparison uses the same offset.
        ASSERT_TRUE(Save("p.jpg", *picture, nullptr, 8, 4, 80, 56)) << c.Quality;
        ASSERT_TRUE(Load(PathOf("p.jpg")));
        ASSERT_EQ(Image->Width, 80);
        EXPECT_LE(Difference(*picture, 8, 4), c.Tolerance) << c.Quality;
        const std::vector<std::uint8_t> file = ReadBytes(PathOf("p.jpg"));
        const std::vector<TMarker> markers = Markers(file);
        ASSERT_FALSE(markers.empty());
        // JFIF: version, unit 1 (dots per inch), 300 both ways.
        EXPECT_EQ(markers[0].Data.substr(0, 12), std::string("JFIF\0\1\1\1\1\x2C\1\x2C", 12));
        if (lastSize)
            EXPECT_LT(file.size(), lastSize) << c.Quality;
        lastSize = file.size();
    }
}

TEST_F(JpegWriter, TheProfileIsSplitIntoNumberedChunks)
{
    // A chunk holds at most 65519 bytes: 65535 minus the 2 length bytes and the 14-byte header.
    // 65520 bytes need 2 chunks, 65519 × 3 + 10 need 4, and one byte more than 255 chunks gives 0
    // because the count byte stops at 255.
    struct Case {
        std::size_t Size;
        int Chunks;
    } cases[] = {
        {3, 1}, {65519, 1}, {65520, 2}, {65519 * 3 + 10, 4}, {65519 * 255, 255}, {65519 * 255 + 1, 0}};
    for (const Case& c : cases) {
        const auto source = Source(c.Size, 0);
        ASSERT_TRUE(Save("p.jpg", *Picture(16, 16), source.get())) << c.Size;
        const std::vector<TMarker> markers = Markers(ReadBytes(PathOf("p.jpg")));
        std::vector<const TMarker*> chunks;
        for (const TMarker& m : markers)
            if (m.Code == 0xE2 && m.Data.rfind(std::string("ICC_PROFILE\0", 12), 0) == 0)
                chunks.push_back(&m);
        ASSERT_EQ(static_cast<int>(chunks.size()), c.Chunks) << c.Size;
        for (int k = 0; k < c.Chunks; ++k) {
            // Byte 12 is the 1-based sequence number and byte 13 is the total, right after
            // "ICC_PROFILE\0".
            EXPECT_EQ(static_cast<std::uint8_t>(chunks[k]->Data[12]), k + 1);
            EXPECT_EQ(static_cast<std::uint8_t>(chunks[k]->Data[13]), c.Chunks);
            // Every chunk before the last is full, and the last holds the remainder: 65519 × 3 +
            // 10 leaves 10 bytes, so its Data is 24 bytes long.
            const std::size_t expected =
                k + 1 < c.Chunks ? 65519 : c.Size - 65519 * static_cast<std::size_t>(k);
            EXPECT_EQ(chunks[k]->Data.size(), 14 + expected) << c.Size << " chunk " << k;
        }
        // A profile too large for 255 markers is left out; the reader puts the others together.
        ASSERT_TRUE(Load(PathOf("p.jpg")));
        if (c.Chunks == 0) {
            EXPECT_EQ(Image->IccProfile, nullptr);
            continue;
        }
        ASSERT_EQ(Image->IccProfileSize, c.Size);
        EXPECT_EQ(std::memcmp(Image->IccProfile.get(), source->IccProfile.get(), c.Size), 0) << c.Size;
    }
}

TEST_F(JpegWriter, TheExifBlockGoesIntoOneMarkerOnlyWhenAskedAndWhenItFits)
{
    struct Case {
        bool Asked;
        std::size_t Size;
        bool Written;
    } cases[] = {{false, 100, false}, {true, 100, true}, {true, 65527, true}, {true, 65528, false}};
    // Without this flag, the reader would drop the EXIF block on reading it back.
    Settings.KeepExif = true;
    for (const Case& c : cases) {
        Settings.ImgOpts.SetWriteExif(c.Asked ? 1 : 0);
        const auto source = Source(40, c.Size);
        ASSERT_TRUE(Save("e.jpg", *Picture(16, 8), source.get())) << c.Size;
        const std::vector<TMarker> markers = Markers(ReadBytes(PathOf("e.jpg")));
        EXPECT_EQ(Count(markers, 0xE1, "Exif"), c.Written ? 1 : 0) << c.Size;
        // The 40-byte profile is written in every case, whether or not the EXIF block is.
        EXPECT_EQ(Count(markers, 0xE2, "ICC_PROFILE"), 1) << c.Size;
        ASSERT_TRUE(Load(PathOf("e.jpg")));
        EXPECT_EQ(Image->IccProfileSize, 40u);
        if (!c.Written) {
            EXPECT_EQ(Image->Exif, nullptr) << c.Size;
            continue;
        }
        ASSERT_EQ(Image->ExifSize, c.Size);
        EXPECT_EQ(std::memcmp(Image->Exif.get(), source->Exif.get(), c.Size), 0);
    }
}
