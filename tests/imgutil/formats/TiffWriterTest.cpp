// The TIFF and DNG writer: pixels back through our reader, the file's directory read byte by
// byte, and the Exif directory it appends checked with the distribution's tiffdump.
#include "imgutil/formats/ByteOrder.h"
#include "support/HangLimit.h"
#include "support/PeakMemory.h"
#include "support/PictureFixture.h"
#include "support/WriterFixture.h"

#include <QProcess>
#include <QStandardPaths>

#include <bit>
#include <cstring>
#include <map>

using GrlImgUt::Get16;
using GrlImgUt::Get32;
using PictureFixture::TBytes;
using PictureFixture::TTag;

namespace {

// One directory entry as read from the file: its type, count and raw four-byte value field, which
// holds the value itself when it fits and otherwise the offset of the data; At lets a test read
// inline data straight from the file at At + 8.
struct TEntry {
    std::uint16_t Type = 0;
    std::uint32_t Count = 0;
    std::uint32_t Value = 0;   // the value field as a little-endian number
    std::size_t At = 0;        // where the entry lies in the file
};
using TDirectory = std::map<std::uint16_t, TEntry>;

// The directory at `offset` of a little-endian TIFF file, by tag.
TDirectory DirectoryAt(const TBytes& file, std::size_t offset)
{
    // An offset with no room for the two-byte entry count gives an empty map instead of reading
    // past the end.
    TDirectory entries;
    if (offset + 2 > file.size())
        return entries;
    const std::size_t count = Get16(&file[offset], false);
    // Entry i spans offset + 2 + 12i to offset + 14 + 12i, and the loop stops at the first entry
    // that would not fit whole: a claimed count of 200 at offset 8 in a 100-byte file reads
    // entries 0 to 6, the last ending at 94.
    for (std::size_t i = 0; i < count && offset + 14 + 12 * i <= file.size(); ++i) {
        const std::uint8_t* e = &file[offset + 2 + 12 * i];
        // A tag listed twice keeps its last entry, since the map slot is overwritten.
        entries[Get16(e, false)] = {Get16(e + 2, false), Get32(e + 4, false), Get32(e + 8, false),
                                    offset + 2 + 12 * i};
    }
    return entries;
}

// Every written file must start with the little-endian "II" header whatever byte order the Exif
// block had; the first directory's offset is the four bytes at 4, and a file under 8 bytes yields
// an empty directory.
TDirectory FirstDirectory(const TBytes& file)
{
    EXPECT_GE(file.size(), 8u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), std::string("II*\0", 4));
    return file.size() < 8 ? TDirectory() : DirectoryAt(file, Get32(&file[4], false));
}

std::string TextAt(const TBytes& file, const TEntry& e)
{
    // Text of four bytes or fewer lies in the value field itself, longer text at the offset held
    // in Value.
    const std::size_t at = e.Count > 4 ? e.Value : e.At + 8;
    std::string text(file.begin() + static_cast<std::ptrdiff_t>(at),
                     file.begin() + static_cast<std::ptrdiff_t>(at + e.Count));
    // Cutting at the first zero turns the stored "Ab\0cd" (count 5, so out of line) into "Ab".
    return text.substr(0, text.find('\0'));
}

// DoubleHigh and DoubleLow split a double's 64-bit pattern into its upper and lower 32-bit words,
// so a test can hand a DOUBLE to TiffStructure as two 32-bit numbers in the order of either byte
// order.
std::uint32_t DoubleHigh(double value)
{
    return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value) >> 32);
}
std::uint32_t DoubleLow(double value)
{
    return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value));
}

// Adds to WriterFixture a metadata image carrying an Exif block, and a wrapper around the tiffdump
// tool for checking the written directories independently of our reader.
class TiffWriter : public WriterFixture {
protected:
    // An EXIF block: a TIFF structure with the given first and Exif directories.
    void SetExif(const TBytes& block)
    {
        // Each call replaces Metadata with a fresh image, so anything else set on it, such as an
        // ICC profile, must be set after SetExif.
        Metadata = std::make_unique<GrlImgUt::TDibImage>();
        Metadata->Exif = GrlImgUt::NewBlock(block.size());
        std::memcpy(Metadata->Exif.get(), block.data(), block.size());
        Metadata->ExifSize = static_cast<std::uint32_t>(block.size());
        // Every test that calls SetExif therefore writes the Exif tags unless it turns the option
        // off afterwards.
        Settings.ImgOpts.SetWriteExif(1);
    }
    // tiffdump's listing of the directory at `offset` (the first one when 0).
    QString Dump(const std::string& path, std::uint32_t offset = 0)
    {
        const QString tool = QStandardPaths::findExecutable("tiffdump");
        // A missing tool is reported as a test failure and an empty listing is returned.
        if (tool.isEmpty()) {
            ADD_FAILURE() << "tiffdump is missing: scripts/install-deps.sh installs libtiff-tools";
            return {};
        }
        QStringList arguments;
        // With -o, tiffdump lists the directory at that offset instead of starting from the
        // header.
        if (offset)
            arguments << "-o" << QString::number(offset);
        arguments << QString::fromStdString(path);
        QProcess dump;
        dump.start(tool, arguments);
        // A tiffdump that hangs fails the expectation after the hang limit; whatever it printed so
        // far is still returned.
        EXPECT_TRUE(dump.waitForFinished(TestSupport::HangMs));
        return QString::fromUtf8(dump.readAllStandardOutput());
    }

    std::unique_ptr<GrlImgUt::TDibImage> Metadata;
};

}

TEST_F(TiffWriter, CompressionsRoundTripExactlyInStripsOfEightRows)
{
    const auto picture = Picture(37, 29, 150);
    for (const int compression : {1, 5, 8, 32946}) {
        Settings.ImgOpts.SetTiffCompression(compression);
        // The saved file is 10 by 20 pixels (tags 256 and 257), and Difference is given the same 3
        // and 4 as the save.
        ASSERT_TRUE(Save("p.tif", *picture, nullptr, 3, 4, 10, 20)) << compression;
        const TBytes file = ReadBytes(PathOf("p.tif"));
        const TDirectory ifd = FirstDirectory(file);
        // A SHORT sits in the low 16 bits of the little-endian value field, hence the mask; tag
        // 259 must hold exactly the compression code that was set.
        EXPECT_EQ(ifd.at(259).Value & 0xFFFF, static_cast<std::uint32_t>(compression));
        EXPECT_EQ(ifd.at(256).Value, 10u);
        EXPECT_EQ(ifd.at(257).Value, 20u);
        EXPECT_EQ(ifd.at(278).Value, 8u);
        // With 8 rows a strip, 20 rows need ceil(20 / 8) = 3 strips.
        EXPECT_EQ(ifd.at(273).Count, 3u);   // three strips
        EXPECT_EQ(ifd.at(274).Value & 0xFFFF, 1u);
        EXPECT_EQ(ifd.at(296).Value & 0xFFFF, 2u);
        const std::uint32_t resolution = ifd.at(282).Value;
        // The resolution is a rational stored at an offset; numerator divided by denominator as
        // integers must give the 150 passed to Picture.
        EXPECT_EQ(Get32(&file[resolution], false) / Get32(&file[resolution + 4], false), 150u);
        // No metadata was given, so no Exif directory pointer may appear.
        EXPECT_EQ(ifd.count(34665), 0u);
        ASSERT_TRUE(Load(PathOf("p.tif")));
        EXPECT_EQ(Image->DpiX, 150);
        EXPECT_EQ(Difference(*picture, 3, 4), 0) << compression;
    }
    // A compression the library cannot write fails instead of passing for a save.
    Settings.ImgOpts.SetTiffCompression(12345);
    // The unknown code must make Save report failure and leave no file behind.
    EXPECT_FALSE(Save("q.tif", *picture));
    EXPECT_FALSE(Settings.FileExists(PathOf("q.tif")));
}

TEST_F(TiffWriter, DngIsJpegCompressedWhateverTheOptionsSay)
{
    const auto picture = Picture(64, 40);
    Settings.ImgOpts.SetTiffCompression(1);
    // Both the lower- and upper-case extension must take the DNG path, which overrides the
    // compression option of 1 set above with 7.
    for (const char* name : {"p.dng", "P.DNG"}) {
        ASSERT_TRUE(Save(name, *picture)) << name;
        EXPECT_EQ(FirstDirectory(ReadBytes(PathOf(name))).at(259).Value & 0xFFFF, 7u) << name;
        ASSERT_TRUE(Load(PathOf(name)));
        // The JPEG round trip is lossy, so a difference up to 12 is allowed instead of 0.
        EXPECT_LE(Difference(*picture), 12) << name;
    }
}

TEST_F(TiffWriter, TheProfileGoesInAndTheExifTagsOnlyWhenAsked)
{
    // The block's first directory holds tag 271 with "Mk" and its zero, its Exif directory one
    // rational.
    SetExif(
        PictureFixture::TiffStructure(false, {{271, 2, {}, std::string("Mk", 3)}}, {{33434, 5, {1, 100}}}));
    // Set after SetExif, which would otherwise discard the profile.
    Metadata->IccProfile = GrlImgUt::NewBlock(40);
    std::memset(Metadata->IccProfile.get(), 0x11, 40);
    Metadata->IccProfileSize = 40;
    const auto picture = Picture(8, 8);
    // With Exif writing off the profile is still written (tag 34675, 40 bytes of 0x11), but
    // neither the block's tag 271 nor an Exif pointer.
    Settings.ImgOpts.SetWriteExif(0);
    ASSERT_TRUE(Save("p.tif", *picture, Metadata.get()));
    TBytes file = ReadBytes(PathOf("p.tif"));
    TDirectory ifd = FirstDirectory(file);
    ASSERT_EQ(ifd.count(34675), 1u);
    EXPECT_EQ(ifd.at(34675).Count, 40u);
    EXPECT_EQ(file[ifd.at(34675).Value], 0x11);
    EXPECT_EQ(ifd.count(271), 0u);
    EXPECT_EQ(ifd.count(34665), 0u);

    // Turned on, tag 271 is copied with its text and the Exif pointer appears.
    Settings.ImgOpts.SetWriteExif(1);
    ASSERT_TRUE(Save("p.tif", *picture, Metadata.get()));
    file = ReadBytes(PathOf("p.tif"));
    ifd = FirstDirectory(file);
    ASSERT_EQ(ifd.count(271), 1u);
    EXPECT_EQ(TextAt(file, ifd.at(271)), "Mk");
    EXPECT_EQ(ifd.count(34665), 1u);
}

TEST_F(TiffWriter, DescriptiveTagsAreCutAtTheirZeroAndTheOrientationIsTakenOver)
{
    for (const bool big : {false, true}) {
        // The same tags are built in both byte orders; the written file is little-endian both
        // times, so the text and the orientation must come out the same.
        SetExif(PictureFixture::TiffStructure(big,
                                              {
                                                  {271, 2, {}, std::string("Can", 4)},     // inline
                                                  {272, 2, {}, "Model of twenty bytes"},   // out of line
                                                  {270, 7, {}, std::string("Ab\0cd", 5)},
                                                  {305, 2, {}, "xyz", 70000},   // past the block
                                                  {274, 3, {6}},
                                                  {306, 9, {5}},   // not text: left out
                                              }));
        ASSERT_TRUE(Save("p.tif", *Picture(4, 4), Metadata.get()));
        const TBytes file = ReadBytes(PathOf("p.tif"));
        const TDirectory ifd = FirstDirectory(file);
        ASSERT_EQ(ifd.count(271), 1u) << big;
        EXPECT_EQ(TextAt(file, ifd.at(271)), "Can");
        EXPECT_EQ(TextAt(file, ifd.at(272)), "Model of twenty bytes");
        EXPECT_EQ(TextAt(file, ifd.at(270)), "Ab");
        // Tag 305's data lie at 70000, outside the block, so the tag is dropped rather than read
        // from beyond it.
        EXPECT_EQ(ifd.count(305), 0u);
        EXPECT_EQ(ifd.count(306), 0u);
        // The orientation 6 from the block replaces the writer's own.
        EXPECT_EQ(ifd.at(274).Value & 0xFFFF, 6u) << big;
        // No Exif directory in the block: no pointer.
        EXPECT_EQ(ifd.count(34665), 0u);
    }
}

TEST_F(TiffWriter, TheExifDirectoryIsAppendedInLittleEndianOrderAsTiffdumpReadsIt)
{
    const double aperture = 2.8;
    for (const bool big : {false, true}) {
        SetExif(PictureFixture::TiffStructure(
            big, {{271, 2, {}, std::string("Mk", 3)}},
            {
                {33434, 5, {1, 100}},
                {37386, 5, {7, 2, 9, 4, 11, 8}},   // three rationals
                {36864, 7, {}, "0230"},
                {37510, 7, {}, "user", 5000},   // its data are not there
                {37500, 16, {5}},               // a type of no size
                {41728, 12,
                 big ? std::vector<std::uint32_t>{DoubleHigh(aperture), DoubleLow(aperture)}
                     : std::vector<std::uint32_t>{DoubleLow(aperture), DoubleHigh(aperture)}},
                {34855, 3, {400, 800, 1600}},
            },
            {{1, 2, {}, std::string("R98", 4)}}));
        ASSERT_TRUE(Save("e.tif", *Picture(5, 5), Metadata.get()));
        const TBytes file = ReadBytes(PathOf("e.tif"));
        const TDirectory ifd = FirstDirectory(file);
        ASSERT_EQ(ifd.count(34665), 1u);
        const std::uint32_t at = ifd.at(34665).Value;
        // The appended directory must start on an even offset, as TIFF places values on word
        // boundaries.
        EXPECT_EQ(at % 2, 0u);
        const TDirectory exif = DirectoryAt(file, at);
        // The interoperability pointer is left out: it would point into the block.
        ASSERT_EQ(exif.size(), 7u) << big;
        EXPECT_EQ(exif.count(40965), 0u);
        // Two count bytes plus 7 entries of 12 bytes bring the next-directory pointer to at + 86.
        EXPECT_EQ(Get32(&file[at + 2 + 12 * 7], false), 0u);   // no next directory
        // The values follow the directory in the order of the entries.
        const std::uint32_t values = at + 2 + 12 * 7 + 4;
        // Values start at at + 90: the exposure rational takes 8 bytes, the three ISO shorts 6
        // (values + 8), the three rationals 24 (values + 14), then the double at values + 38;
        // "0230" fits its value field and takes no room.
        EXPECT_EQ(exif.at(33434).Value, values);
        EXPECT_EQ(Get32(&file[values + 4], false), 100u);
        const TEntry& iso = exif.at(34855);
        EXPECT_EQ(iso.Value, values + 8);
        // The third short at + 4 must read 1600 from either input byte order, proving the values
        // were swapped into little-endian.
        EXPECT_EQ(Get16(&file[iso.Value + 4], false), 1600) << big;
        const TEntry& rationals = exif.at(37386);
        EXPECT_EQ(rationals.Value, values + 14);
        const std::uint32_t numbers[] = {7, 2, 9, 4, 11, 8};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Get32(&file[rationals.Value + 4 * i], false), numbers[i]);
        const std::size_t version = exif.at(36864).At + 8;
        EXPECT_EQ(std::string(file.begin() + version, file.begin() + version + 4), "0230");
        const TEntry& user = exif.at(37510);
        // The user comment whose data lie beyond the block is kept as a single LONG, type 4.
        EXPECT_EQ(user.Type, 4);
        EXPECT_EQ(user.Count, 1u);
        const TEntry& unknown = exif.at(37500);
        // The entry of unknown type 16 likewise becomes a LONG holding its 5.
        EXPECT_EQ(unknown.Type, 4);
        EXPECT_EQ(unknown.Value, 5u);
        EXPECT_EQ(exif.at(41728).Value, values + 38);
        double stored = 0;
        std::memcpy(&stored, &file[exif.at(41728).Value], 8);
        // Equal only if the two halves of the double landed in little-endian order, whichever
        // order they were given in.
        EXPECT_EQ(stored, aperture) << big;

        const QString listing = Dump(PathOf("e.tif"), at);
        EXPECT_TRUE(listing.contains("33434")) << listing.toStdString();
        // tiffdump divides each rational itself: 7/2 = 3.5, 9/4 = 2.25, 11/8 = 1.375.
        EXPECT_TRUE(listing.contains("37386 (0x920a) RATIONAL (5) 3<3.5 2.25 1.375>"))
            << listing.toStdString();
        EXPECT_TRUE(listing.contains("34855 (0x8827) SHORT (3) 3<400 800 1600>")) << listing.toStdString();
        EXPECT_TRUE(listing.contains("41728 (0xa300) DOUBLE (12) 1<2.8>")) << listing.toStdString();
        EXPECT_FALSE(listing.contains("40965")) << listing.toStdString();
        // The first directory must show 34665 as an IFD pointing, in hex, at the same offset the
        // test found.
        EXPECT_TRUE(Dump(PathOf("e.tif")).contains(QString("34665 (0x8769) IFD (13) 1<0x%1>").arg(at, 0, 16)))
            << Dump(PathOf("e.tif")).toStdString();

        // Our reader finds it again.
        Settings.KeepExif = true;
        // KeepExif makes the reader return the Exif block it finds, so the appended directory can
        // be looked for in it.
        ASSERT_TRUE(Load(PathOf("e.tif")));
        EXPECT_EQ(Difference(*Picture(5, 5)), 0);
        ASSERT_NE(Image->Exif, nullptr);
        EXPECT_NE(std::string(reinterpret_cast<const char*>(Image->Exif.get()), Image->ExifSize).find("0230"),
                  std::string::npos);
        // Reset so that the next pass and later loads run with the setting off again.
        Settings.KeepExif = false;
    }
}

TEST_F(TiffWriter, AnExifDirectoryThatDoesNotFitItsBlockBecomesAnEmptyOne)
{
    TBytes block = PictureFixture::TiffStructure(false, {}, {{33434, 5, {1, 100}}, {33437, 5, {28, 10}}});
    // Two entries claimed, room for one.
    const TDirectory ifd0 = DirectoryAt(block, 8);
    const std::uint32_t exifAt = ifd0.at(34665).Value;
    // Writes 200 into the low byte of the Exif directory's little-endian entry count, far more
    // entries than the block holds.
    block[exifAt] = 200;
    SetExif(block);
    ASSERT_TRUE(Save("e.tif", *Picture(3, 3), Metadata.get()));
    const TBytes file = ReadBytes(PathOf("e.tif"));
    const std::uint32_t at = FirstDirectory(file).at(34665).Value;
    // The writer then appends only a zero entry count and a zero next pointer, six bytes that end
    // the file.
    ASSERT_EQ(file.size(), at + 6u);
    EXPECT_EQ(Get16(&file[at], false), 0);
    EXPECT_EQ(Get32(&file[at + 2], false), 0u);
}

TEST_F(TiffWriter, ALargeSaveGoesToTheFileAsItIsMadeNotThroughMemory)
{
    // 2000 x 1500 pixels, 9 MB uncompressed. The first save loads the TIFF module, whose code
    // counts no more than the pixels.
    const auto picture = Picture(2000, 1500);
    ASSERT_TRUE(Save("small.tif", *Picture(8, 8)));
    // Without a reset the peak would still include earlier allocations and the growth could not be
    // measured.
    if (!PeakMemory::Reset())
        GTEST_SKIP() << "this system cannot set the peak of resident memory back";
    const double before = PeakMemory::Peak();
    ASSERT_TRUE(Save("large.tif", *picture));
    // Growth is measured against the peak just reset, so only the large save counts.
    const double grown = PeakMemory::Peak() - before;
    // A few strips and the library's own needs; the whole file would be 9 MB.
    EXPECT_LT(grown, 2.0 * 1024 * 1024) << grown;
    ASSERT_TRUE(Load(PathOf("large.tif")));
    EXPECT_EQ(Difference(*picture), 0);
}
