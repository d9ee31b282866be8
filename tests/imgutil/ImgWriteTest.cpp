// The writer dispatch: the format by the extension, the crop rectangle, and what a save that
// cannot be made leaves behind (every format alike: nothing but the old file).
#include "platform/SafeFile.h"
#include "support/PictureFixture.h"
#include "support/ReadOnlyFolder.h"
#include "support/SpecialFiles.h"
#include "support/WriterFixture.h"

#include <QDir>

#include <cctype>

using namespace PixelProbe;

namespace {

// Turns off the file layer's injected faults before the base teardown, so a test that stops early
// leaves no failing writes or syncs for the next one; a write limit of -1 means no limit.
class ImgWrite : public WriterFixture {
protected:
    void TearDown() override
    {
        TSafeFile::FailWritesAfter(-1);
        TSafeFile::FailSyncs(false);
        WriterFixture::TearDown();
    }
    // What the test's folder holds besides the named files.
    QStringList Others(const QStringList& expected) const
    {
        // Hidden and system entries are listed too, so a leftover temporary file with a hidden
        // name is still found.
        QStringList names =
            QDir(QString::fromStdString(Folder))
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : expected)
            names.removeAll(name);
        return names;
    }
};

// Every extension the settings know, with the reader that reads the result back.
const char* const Extensions[] = {".bmp", ".jpg", ".jpeg", ".tif", ".tiff", ".png", ".ppm",
                                  ".tga", ".j2k", ".jp2",  ".jpc", ".ras",  ".psd", ".dng"};

// The content of the file that exists before each failed save; afterwards the file must hold
// exactly these bytes.
const std::vector<std::uint8_t> OldBytes = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};

}

// Each extension must save a 24 by 16 picture that reads back at that size, under both a
// lower-case and an upper-case name. An unknown or missing extension, a null picture and an
// emptied extension table are all refused, the last without creating a file.
TEST_F(ImgWrite, EveryKnownExtensionIsWrittenAndReadsBack)
{
    const auto picture = Picture(24, 16);
    for (const char* ext : Extensions) {
        const std::string name = std::string("p") + ext;
        ASSERT_TRUE(Save(name, *picture)) << ext;
        ASSERT_TRUE(Load(PathOf(name))) << ext;
        EXPECT_EQ(Image->Width, 24) << ext;
        EXPECT_EQ(Image->Height, 16) << ext;
        // Capitals name the same format.
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(Save(upper, *picture)) << upper;
    }
    EXPECT_FALSE(Save("p.gif", *picture));
    EXPECT_FALSE(Save("noextension", *picture));
    EXPECT_FALSE(Settings.WriteImageFile(PathOf("p.bmp"), nullptr, nullptr, 0, 0, 0, 0, false, 0));
    // Without an extension table nothing has a format.
    Settings.Extensions.clear();
    EXPECT_FALSE(Save("q.bmp", *picture));
    EXPECT_EQ(Others({}).filter("q.bmp").size(), 0);
}

// Each case pairs an asked rectangle with the one the writer is expected to use. A side of zero, a
// negative side or one larger than the picture becomes the whole side. An offset that would push
// the side past the edge falls back to 0, since 90 plus 20 columns would reach 110 of 100, and
// negative offsets become 0.
TEST_F(ImgWrite, CropKeepsWhatFitsTheRequestAndTheWholeSideOtherwise)
{
    const auto picture = Picture(100, 50);
    struct Case {
        int X, Y, Width, Height;
        int CropX, CropY, CropWidth, CropHeight;
    } cases[] = {
        {10, 10, 0, 0, 0, 0, 100, 50},      // no size: the whole picture
        {90, 0, 20, 0, 0, 0, 20, 50},       // the offset does not leave room: the leftmost columns
        {10, 5, 20, 10, 10, 5, 20, 10},     // inside
        {80, 40, 20, 10, 80, 40, 20, 10},   // flush with the far edges
        {-5, -5, 20, 10, 0, 0, 20, 10},     // negative offsets stay at 0
        {0, 0, 100, 50, 0, 0, 100, 50},     // the whole size
        {5, 5, 120, -3, 0, 0, 100, 50},     // larger or negative sizes: the whole side
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Save("c.tga", *picture, nullptr, c.X, c.Y, c.Width, c.Height)) << c.X << "," << c.Y;
        EXPECT_EQ(Settings.CropX, c.CropX);
        EXPECT_EQ(Settings.CropY, c.CropY);
        EXPECT_EQ(Settings.CropWidth, c.CropWidth);
        EXPECT_EQ(Settings.CropHeight, c.CropHeight);
        ASSERT_TRUE(Load(PathOf("c.tga")));
        ASSERT_EQ(Image->Width, c.CropWidth);
        // The picture read back must match the source from the crop's corner onward.
        EXPECT_EQ(Difference(*picture, c.CropX, c.CropY), 0) << c.X << "," << c.Y;
    }
}

// For BMP the first picture row is 50 − (10 + 20) = 20, counted from the bottom. For the other
// formats the asked rows 10 to 29 are the picture's own rows 10 to 29.
TEST_F(ImgWrite, BmpCountsTheCropFromTheBottomAndEveryOtherFormatFromTheTop)
{
    const auto picture = Picture(100, 50);
    ASSERT_TRUE(Save("r.bmp", *picture, nullptr, 0, 10, 100, 20));
    ASSERT_TRUE(Load(PathOf("r.bmp")));
    EXPECT_EQ(Difference(*picture, 0, 20), 0);   // memory rows 10 to 29: picture rows 20 to 39
    for (const char* name : {"r.tga", "r.png", "r.psd", "r.ppm", "r.tif", "r.jp2"}) {
        ASSERT_TRUE(Save(name, *picture, nullptr, 0, 10, 100, 20)) << name;
        ASSERT_TRUE(Load(PathOf(name))) << name;
        EXPECT_EQ(Difference(*picture, 0, 10), 0) << name;
    }
}

// Each extension meets both faults in turn. names collects every file made so far, since earlier
// ones stay in the folder, so any other entry would be a temporary file left behind.
TEST_F(ImgWrite, AFailedWriteOrFlushLeavesTheOldFileWholeAndNoTemporary)
{
    const auto picture = Picture(64, 48);
    QStringList names;
    for (const char* ext : Extensions) {
        const std::string name = std::string("p") + ext;
        const std::string path = WriteFile(name, OldBytes);
        names << QString::fromStdString(name);
        // A full disk after the first hundred bytes, then a disk that cannot flush.
        TSafeFile::FailWritesAfter(100);
        EXPECT_FALSE(Save(name, *picture)) << ext;
        TSafeFile::FailWritesAfter(-1);
        EXPECT_EQ(ReadBytes(path), OldBytes) << ext;
        TSafeFile::FailSyncs(true);
        EXPECT_FALSE(Save(name, *picture)) << ext;
        TSafeFile::FailSyncs(false);
        EXPECT_EQ(ReadBytes(path), OldBytes) << ext;
        EXPECT_EQ(Others(names), QStringList()) << ext;
    }
}

TEST_F(ImgWrite, AWriteThatFailsPartWayLeavesTheOldFileWholeAndNoTemporary)
{
    // The TIFF and JPEG 2000 libraries write into the new file as they go and seek back in it to
    // finish their headers; the TIFF writer then reads its directory back to append the Exif one.
    GrlImgUt::TDibImage source;
    // A small Exif TIFF structure is attached to the source and Exif writing is switched on, so
    // the TIFF writers also take the path that appends an Exif directory.
    const PictureFixture::TBytes exif =
        PictureFixture::TiffStructure(false, {{271, 2, {}, std::string("Mk", 3)}}, {{33434, 5, {1, 100}}});
    source.Exif = GrlImgUt::NewBlock(exif.size());
    std::copy(exif.begin(), exif.end(), source.Exif.get());
    source.ExifSize = static_cast<std::uint32_t>(exif.size());
    Settings.ImgOpts.SetWriteExif(1);
    const auto picture = Picture(120, 90);
    for (const char* name : {"p.tif", "p.dng", "p.jp2", "p.jpc"}) {
        ASSERT_TRUE(Save(name, *picture, &source)) << name;
        const auto size = static_cast<qint64>(ReadBytes(PathOf(name)).size());
        const std::string path = WriteFile(name, OldBytes);
        // A first full save gives the size. Limits of 0, half and all but the last byte then stop
        // the writer before, during and at the very end of the file, and each time the old bytes
        // must survive.
        for (const qint64 limit : {qint64{0}, size / 2, size - 1}) {
            TSafeFile::FailWritesAfter(limit);
            EXPECT_FALSE(Save(name, *picture, &source)) << name << " " << limit;
            TSafeFile::FailWritesAfter(-1);
            EXPECT_EQ(ReadBytes(path), OldBytes) << name << " " << limit;
            EXPECT_EQ(Others({QString::fromStdString(name)}), QStringList()) << name;
        }
        // Removed so that the next name's check finds only its own file.
        QDir(QString::fromStdString(Folder)).remove(QString::fromStdString(name));
    }
}

TEST_F(ImgWrite, AReadOnlyFolderRefusesTheSaveAndKeepsTheOldFile)
{
    const auto picture = Picture(16, 8);
    for (const char* ext : Extensions)
        WriteFile(std::string("p") + ext, OldBytes);
    TestSupport::TReadOnlyFolder readOnly(Folder);
    // Where the folder still accepts files, the test cannot show anything and is skipped.
    if (!readOnly.Refuses())
        GTEST_SKIP() << "this system cannot make a folder refuse files";
    for (const char* ext : Extensions) {
        const std::string name = std::string("p") + ext;
        EXPECT_FALSE(Save(name, *picture)) << ext;
        EXPECT_EQ(ReadBytes(PathOf(name)), OldBytes) << ext;
    }
}

// Each special kind the system can make is put where the save would go; the save must fail and
// leave an entry of the same kind. Kinds that cannot be made are skipped, and a folder needs rmdir
// because QDir::remove deletes only files.
TEST_F(ImgWrite, WhatIsNoRegularFileIsLeftAlone)
{
    const auto picture = Picture(8, 8);
    for (const TestSupport::TSpecialCase& kind : TestSupport::SpecialKinds())
        for (const char* ext : {".bmp", ".png", ".tif", ".jp2"}) {
            const std::string path = PathOf(std::string("special") + ext);
            if (!TestSupport::MakeSpecial(kind.Kind, path))
                continue;
            const char before = TestSupport::KindAt(path);
            EXPECT_FALSE(Save(std::string("special") + ext, *picture)) << kind.Name << ext;
            EXPECT_EQ(TestSupport::KindAt(path), before) << kind.Name << ext;
            QDir(QString::fromStdString(Folder)).remove(QString::fromStdString(std::string("special") + ext));
            if (kind.Kind == TestSupport::TSpecial::Folder)
                QDir(QString::fromStdString(Folder))
                    .rmdir(QString::fromStdString(std::string("special") + ext));
        }
}

// The writers take the crop fields as given. A zero width or height, a side of 11 in a picture of
// 10, a negative offset, or an offset of 6 plus a side of 5 past the edge must all be refused, and
// no file may be created.
TEST_F(ImgWrite, WritersCalledDirectlyRefuseACropOutsideThePicture)
{
    const auto picture = Picture(10, 10);
    struct Case {
        int X, Y, Width, Height;
    } cases[] = {{0, 0, 0, 10}, {0, 0, 11, 10}, {-1, 0, 5, 5}, {6, 0, 5, 5}, {0, 6, 5, 5}, {0, 0, 10, 0}};
    for (const Case& c : cases) {
        Settings.CropX = c.X;
        Settings.CropY = c.Y;
        Settings.CropWidth = c.Width;
        Settings.CropHeight = c.Height;
        EXPECT_FALSE(Settings.WriteBmp(PathOf("d.bmp"), *picture)) << c.X << "," << c.Width;
        EXPECT_FALSE(Settings.WriteTga(PathOf("d.tga"), *picture));
        EXPECT_FALSE(Settings.WritePsd(PathOf("d.psd"), *picture, nullptr));
        EXPECT_FALSE(Settings.WritePng(PathOf("d.png"), *picture, nullptr, false, 0));
        EXPECT_FALSE(Settings.WriteJpeg(PathOf("d.jpg"), *picture, nullptr));
        EXPECT_FALSE(Settings.WriteTiff(PathOf("d.tif"), *picture, nullptr));
        EXPECT_FALSE(Settings.WriteJasperImage(PathOf("d.jp2"), *picture, GrlImgUt::ImgJp2));
        EXPECT_FALSE(Settings.WriteJasperImage(PathOf("d.ppm"), *picture, GrlImgUt::ImgPnm));
    }
    EXPECT_EQ(Others({}), QStringList());
}
