// The loader: the slot it fills and the reader it chooses by the file's extension.
#include "support/JpegFixture.h"

#include "imgutil/ImgSettings.h"
#include "platform/Registry.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <stop_token>
#include <sys/stat.h>

using GrlImgUt::TDibImage;
using GrlImgUt::TImgSettings;

namespace {

// Each test gets its own temporary registry root and its own folder, so options written by one
// test cannot be read by the next; TearDown points the root back at an empty path.
class ImgLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegKey::SetRootFolder(HKey::CurrentUser, TestSupport::NewTempDir().toStdString());
        Folder = TestSupport::NewTempDir().toStdString();
    }
    void TearDown() override { RegKey::SetRootFolder(HKey::CurrentUser, ""); }

    // Writes a 24 by 8 JPEG into the test's folder; the width of 24 is what later checks compare
    // against to show that the JPEG reader decoded the file.
    std::string MakeJpeg(const std::string& name)
    {
        JpegFixture::TPicture picture;
        picture.Width = 24;
        picture.Height = 8;
        const std::string path = Folder + "/" + name;
        EXPECT_TRUE(JpegFixture::Write(path, picture));
        return path;
    }
    // Reads into the Image slot with the settings' reader; the tests expect Settings.Target to
    // point at that same object afterwards, whether the read succeeded or not.
    bool Load(const std::string& path) { return Settings.ReadImageFile(path, Image, 0, 0, false); }

    std::string Folder;
    TImgSettings Settings{"Gorlunde\\LoadTest"};
    std::unique_ptr<TDibImage> Image;
};

}

// The expected codes show that the extension is taken only from the text after the last dot of the
// file name. So "h.x/y.Dng" takes its code from "y.Dng", "dir.v/noext" and "i.jpg/y" have none,
// and ".jpe" and ".gif" are not known.
TEST_F(ImgLoad, TheReaderIsChosenByTheLowerCasedExtension)
{
    const QString jpeg = QString::fromStdString(MakeJpeg("pic.jpg"));
    struct Case {
        const char* Name;
        int Code;
    } cases[] = {
        {"a.JPG", GrlImgUt::ImgJpeg},
        {"b.jpeg", GrlImgUt::ImgJpeg},
        {"c.JpEg", GrlImgUt::ImgJpeg},
        {"d.jpe", 0},
        {"e.gif", 0},
        {"f.png", GrlImgUt::ImgPng},
        {"g.TIF", GrlImgUt::ImgTiff},
        {"h.x/y.Dng", GrlImgUt::ImgDng},
        {"noext", 0},
        {"dir.v/noext", 0},
        {"i.jpg/y", 0},
    };
    // These folders hold the cases whose names contain a slash, so that the copy below can create
    // those files.
    for (const char* folder : {"/dir.v", "/h.x", "/i.jpg"})
        QDir().mkpath(QString::fromStdString(Folder + folder));
    for (const Case& c : cases) {
        const std::string path = Folder + "/" + c.Name;
        EXPECT_EQ(Settings.TypeOfPath(path), c.Code) << c.Name;
        // Every file holds the same JPEG picture: only the JPEG reader must take it.
        ASSERT_TRUE(QFile::copy(jpeg, QString::fromStdString(path)));
        // A file under a non-JPEG code goes to another reader or to none, so only the JPEG cases
        // must load; every case must still leave an image in the slot.
        const bool loaded = Load(path);
        ASSERT_NE(Image, nullptr);
        EXPECT_EQ(Settings.Target, Image.get());
        if (c.Code == GrlImgUt::ImgJpeg) {
            EXPECT_TRUE(loaded) << c.Name;
            EXPECT_EQ(Image->Width, 24) << c.Name;
        }
    }
}

// A missing file empties the slot, but a folder leaves a one-pixel-wide image in it. The named
// FIFO has no writer, so opening it for reading would block until one appeared; the call must
// instead return false.
TEST_F(ImgLoad, TheSlotIsLeftEmptyForAMissingFileAndNonFilesAreRefused)
{
    ASSERT_TRUE(Load(MakeJpeg("one.jpg")));
    ASSERT_NE(Image, nullptr);
    EXPECT_FALSE(Load(Folder + "/missing.jpg"));
    EXPECT_EQ(Image, nullptr);

    // A folder exists but is no picture; a FIFO must not block the reader.
    QDir().mkpath(QString::fromStdString(Folder + "/folder.jpg"));
    EXPECT_FALSE(Load(Folder + "/folder.jpg"));
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->Width, 1);
    const std::string fifo = Folder + "/pipe.jpg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(Load(fifo));
}

// The copy keeps the added ".jfif" extension and the KeepComments flag. A requested stop makes
// only the copy's read fail; the original still reads, and the copy reads again once its token is
// cleared.
TEST_F(ImgLoad, AReaderCopyReadsAsTheSettingsDoWithStateOfItsOwn)
{
    const std::string path = MakeJpeg("copy.jpg");
    Settings.Extensions.push_back(".jfif");
    Settings.TypeCodes.push_back(GrlImgUt::ImgJpeg);
    Settings.KeepComments = true;
    ASSERT_TRUE(Load(path));
    TDibImage* const target = Settings.Target;
    {
        const std::unique_ptr<TImgSettings> copy = Settings.ReaderCopy();
        EXPECT_EQ(copy->TypeOfPath("a.jfif"), GrlImgUt::ImgJpeg);
        EXPECT_TRUE(copy->KeepComments);
        // Stopped, it fails; the settings it came from read on, their target untouched.
        std::stop_source stop;
        copy->StopReading = stop.get_token();
        stop.request_stop();
        std::unique_ptr<TDibImage> image;
        EXPECT_FALSE(copy->ReadImageFile(path, image, 0, 0, false));
        // Even a stopped read points the copy's Target at the slot it was given.
        EXPECT_EQ(copy->Target, image.get());
        EXPECT_EQ(Settings.Target, target);
        EXPECT_TRUE(Load(path));
        copy->StopReading = {};
        EXPECT_TRUE(copy->ReadImageFile(path, image, 0, 0, false));
        EXPECT_EQ(image->Width, 24);
    }
    // The copy wrote no options of its own (the settings have none stored yet).
    EXPECT_EQ(RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\LoadTest"), nullptr);
}
