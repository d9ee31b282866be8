/*
 * Checks how TImgSettings takes its options from values under a registry subkey, falls back to
 * defaults when they are missing or malformed, and writes them back from its destructor or from
 * WriteOptions according to its two dirty flags. Each test points the current-user root at a new
 * temporary folder. It also deletes the home Pictures folder before and after, so the test itself
 * decides whether that fallback save folder exists. Values are planted through Write before a
 * TImgSettings is constructed, since the constructor reads them, and checked through Read after
 * destruction, since a dirty object writes them then.
 */
#include "imgutil/ImgSettings.h"
#include "platform/Registry.h"

#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using GrlImgUt::TImgSettings;

namespace {

// The full key for the subkey Gorlunde\Tovak that the tests pass to the constructor; the software
// prefix is added by the settings, not by the tests.
constexpr const char* Key = "software\\Gorlunde\\Tovak";

class ImgSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegKey::SetRootFolder(HKey::CurrentUser, TestSupport::NewTempDir().toStdString());
        Pictures = TestSupport::HomeDir().toStdString() + "/Pictures";
        QDir(QString::fromStdString(Pictures)).removeRecursively();
    }
    void TearDown() override
    {
        RegKey::SetRootFolder(HKey::CurrentUser, "");
        QDir(QString::fromStdString(Pictures)).removeRecursively();
    }
    // Create makes the key if needed so values can be planted; Open returns null when the key does
    // not exist, so a test can prove nothing was written.
    static std::unique_ptr<RegKey> Write() { return RegKey::Create(HKey::CurrentUser, Key); }
    static std::unique_ptr<RegKey> Read() { return RegKey::Open(HKey::CurrentUser, Key); }
    std::string Pictures;
};

// A stored block in the settings' own layout. Its quality of 80 differs from the default of 92, so
// a test can tell a block that was taken from one replaced by defaults.
std::vector<std::uint8_t> StoredImgOpts(std::uint8_t version, const char* format)
{
    GrlImgUt::TImgOpts opts;
    opts.SetSaveFormat(format);
    opts.SetVersion(version);
    opts.SetJpegQuality(80);
    return {opts.Bytes().begin(), opts.Bytes().end()};
}

}

// Label and patterns list the same fourteen image extensions in the same order, and TypeCodes runs
// parallel to them: .jpg and .jpeg share 2, .tif and .tiff share 3, and .j2k and .jp2 share 7. An
// empty subkey falls back to a fixed default.
TEST_F(ImgSettings, FilterStringsListEveryExtension)
{
    TImgSettings settings("Gorlunde\\Tovak");
    EXPECT_EQ(settings.ImageFilterLabel,
              "Image Files (.jpg,.jpeg,.tif,.tiff,.bmp,.png,.ppm,.tga,.j2k,.jp2,.jpc,.ras,.psd,.dng)");
    const std::string images =
        "*.jpg;*.jpeg;*.tif;*.tiff;*.bmp;*.png;*.ppm;*.tga;*.j2k;*.jp2;*.jpc;*.ras;*.psd;*.dng";
    const std::string videos =
        "*.avi;*.wmv;*.asf;*.qt;*.mov;*.mpg;*.mpeg;*.mp2;*.mp4;*.mts;*.m2ts;*.flv;*.3gp;*.3g2;*.m1v;*.vob";
    EXPECT_EQ(settings.ImageFilterPatterns, images);
    EXPECT_EQ(
        settings.VideoFilterLabel,
        "Video Files (.avi,.wmv,.asf,.qt,.mov,.mpg,.mpeg,.mp2,.mp4,.mts,.m2ts,.flv,.3gp,.3g2,.m1v,.vob)");
    EXPECT_EQ(settings.VideoFilterPatterns, videos);
    EXPECT_EQ(settings.CombinedFilterLabel, "Image and Video Files");
    EXPECT_EQ(settings.CombinedFilterPatterns, images + ";" + videos);
    EXPECT_EQ(settings.TypeCodes, (std::vector<int>{2, 2, 3, 3, 1, 4, 5, 6, 7, 7, 8, 9, 10, 11}));
    EXPECT_EQ(TImgSettings("").RegistrySubkey, "Gorlunde\\Jaxelund");
}

TEST_F(ImgSettings, NoKeyGivesDefaultsAndTheDestructorWritesThem)
{
    QDir().mkpath(QString::fromStdString(Pictures));
    {
        TImgSettings settings("Gorlunde\\Tovak");
        // With no key at all the options count as changed, so the destructor stores them. The
        // colour flag stays clear, which is why ColOpts and SelProf are absent afterwards.
        EXPECT_TRUE(settings.OptionsDirty);
        EXPECT_FALSE(settings.ColorOptionsDirty);
        EXPECT_EQ(settings.SaveDir, Pictures);
        EXPECT_EQ(settings.SavePrfx, "Sav");
        EXPECT_EQ(settings.SaveExtension, "jpg");
        GrlImgUt::TImgOpts defaults;
        defaults.SetDefaults();
        EXPECT_EQ(settings.ImgOpts.Bytes(), defaults.Bytes());
        EXPECT_EQ(settings.ImgOpts.JpegQuality(), 92);
        EXPECT_EQ(settings.ImgOpts.ShowPreview(), 1);
        EXPECT_EQ(settings.ImgOpts.WriteExif(), 0);
        GrlImgUt::TColOpts colDefaults;
        colDefaults.SetDefaults();
        EXPECT_EQ(settings.ColOpts.Bytes(), colDefaults.Bytes());
        EXPECT_FALSE(settings.NoMetadata || settings.KeepIptc || settings.KeepXmp || settings.KeepExif
                     || settings.KeepComments);
    }
    auto key = Read();
    ASSERT_NE(key, nullptr);
    const auto opts = key->Query("ImgOpts");
    ASSERT_TRUE(opts);
    EXPECT_EQ(opts->Type, REG_BINARY);
    // The block is stored as 36 raw bytes, and its version field also reads 36.
    ASSERT_EQ(opts->Data.size(), 36u);
    GrlImgUt::TImgOpts stored;
    std::copy(opts->Data.begin(), opts->Data.end(), stored.Bytes().begin());
    EXPECT_EQ(stored.Version(), 36);
    EXPECT_EQ(stored.SaveFormat(), "jpg");
    // Text values are stored with their terminating zero: SaveDir is one byte longer than the
    // path, and the empty ScrptDir is a single zero byte.
    EXPECT_EQ(key->Query("SaveDir")->Data.size(), Pictures.size() + 1);
    EXPECT_EQ(key->Query("SavePrfx")->Data, (std::vector<std::uint8_t>{'S', 'a', 'v', 0}));
    EXPECT_EQ(key->Query("ScrptDir")->Data, (std::vector<std::uint8_t>{0}));
    EXPECT_FALSE(key->Query("ColOpts"));
    EXPECT_FALSE(key->Query("SelProf"));
}

// Blocks one byte short and four bytes too long are both rejected. The settings keep their
// defaults (jpg, quality 92) and mark the options dirty, as if nothing had been stored.
TEST_F(ImgSettings, ImgOptsOfTheWrongSizeCountsAsMissing)
{
    const std::string saveDir = TestSupport::NewTempDir().toStdString();
    for (std::size_t size : {35u, 40u}) {
        {
            auto key = Write();
            std::vector<std::uint8_t> block = StoredImgOpts(36, "png");
            block.resize(size);
            ASSERT_TRUE(key->SetBinary("ImgOpts", block));
            ASSERT_TRUE(key->SetString("SaveDir", saveDir));
        }
        TImgSettings settings("Gorlunde\\Tovak");
        EXPECT_TRUE(settings.OptionsDirty) << size;
        EXPECT_EQ(settings.SaveExtension, "jpg");
        EXPECT_EQ(settings.ImgOpts.JpegQuality(), 92);
        // Cleared so that the destructor writes nothing back between rounds.
        settings.OptionsDirty = false;
    }
}

// A version 34 block of 36 bytes is accepted, but only four letters of its format name count, so
// abcdef reads as abcd. Paths are taken as stored, even a ScrptDir that names no folder; the one
// exception is SelProf, which reads as empty when its file is missing.
TEST_F(ImgSettings, StoredOptionsAreTakenAsTheyAre)
{
    const std::string saveDir = TestSupport::NewTempDir().toStdString() + "/";
    {
        auto key = Write();
        ASSERT_TRUE(key->SetBinary("ImgOpts", StoredImgOpts(34, "abcdef")));
        ASSERT_TRUE(key->SetString("SaveDir", saveDir));   // exists, with its trailing separator
        ASSERT_TRUE(key->SetString("SavePrfx", "Pic"));
        ASSERT_TRUE(key->SetString("ScrptDir", "/no/such/folder"));
        ASSERT_TRUE(key->SetBinary("ColOpts", std::vector<std::uint8_t>(60, 3)));
        ASSERT_TRUE(key->SetString("SelProf", "/no/such/profile.icc"));
    }
    {
        TImgSettings settings("Gorlunde\\Tovak");
        EXPECT_FALSE(settings.OptionsDirty);
        EXPECT_EQ(settings.SaveExtension, "abcd");   // an old block holds four letters
        EXPECT_EQ(settings.ImgOpts.SaveFormat(), "abcd");
        EXPECT_EQ(settings.ImgOpts.JpegQuality(), 80);
        EXPECT_EQ(settings.SaveDir, saveDir);
        EXPECT_EQ(settings.SavePrfx, "Pic");
        EXPECT_EQ(settings.ScrptDir, "/no/such/folder");
        GrlImgUt::TColOpts::TBytes threes;
        threes.fill(3);
        EXPECT_EQ(settings.ColOpts.Bytes(), threes);
        EXPECT_EQ(settings.SelProf, "");
        // Makes the destructor write the colour options. The stored SelProf length afterwards
        // still matches the old path, so the empty profile name did not replace it.
        settings.ColorOptionsDirty = true;
    }
    // ColOpts was written again; the missing profile path was not.
    auto key = Read();
    EXPECT_EQ(key->Query("ColOpts")->Data.size(), 60u);
    EXPECT_EQ(key->Query("SelProf")->Data.size(), std::strlen("/no/such/profile.icc") + 1);
}

// A stored SaveDir that does not exist is swapped for the Pictures folder and marks the options
// dirty, while the stored png format survives. With Pictures removed too, ReadOptions leaves
// SaveDir empty; setting it to x first shows that the empty value comes from that call.
TEST_F(ImgSettings, AMissingSaveFolderIsReplacedByThePicturesFolder)
{
    QDir().mkpath(QString::fromStdString(Pictures));
    {
        auto key = Write();
        ASSERT_TRUE(key->SetBinary("ImgOpts", StoredImgOpts(36, "png")));
        ASSERT_TRUE(key->SetString("SaveDir", "/no/such/folder"));
    }
    TImgSettings settings("Gorlunde\\Tovak");
    EXPECT_EQ(settings.SaveDir, Pictures);
    EXPECT_TRUE(settings.OptionsDirty);
    EXPECT_EQ(settings.SaveExtension, "png");
    QDir(QString::fromStdString(Pictures)).removeRecursively();
    settings.SaveDir = "x";
    settings.ReadOptions();
    EXPECT_EQ(settings.SaveDir, "");   // no pictures folder either
}

// A file-size limit of 80 bytes makes the value writes fail after the key was created. The flags
// must stay set so that a later call tries again; the second call, with the old limit back, clears
// both.
TEST_F(ImgSettings, FlagsAreClearedOnlyAfterTheirValuesWereWritten)
{
    TImgSettings settings("Gorlunde\\Tovak");
    settings.ColorOptionsDirty = true;
    settings.SelProf = "/some/profile.icc";
    ASSERT_NE(Write(), nullptr);   // the key exists: only the value writes can fail now
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = 80;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = settings.WriteOptions();
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_TRUE(settings.OptionsDirty);
    EXPECT_TRUE(settings.ColorOptionsDirty);

    EXPECT_TRUE(settings.WriteOptions());
    EXPECT_FALSE(settings.OptionsDirty);
    EXPECT_FALSE(settings.ColorOptionsDirty);
    auto key = Read();
    EXPECT_EQ(key->Query("ImgOpts")->Data.size(), 36u);
    EXPECT_EQ(key->Query("SelProf")->Data.size(), std::strlen("/some/profile.icc") + 1);
}

// SaveDir is stored as REG_EXPAND_SZ with a terminator and reads back without it. SavePrfx is
// stored as binary with no terminator and keeps all three letters. Neither counts as a change.
TEST_F(ImgSettings, TextValuesLoseTheirTerminatorAndOtherTypesKeepEveryByte)
{
    const std::string folder = TestSupport::NewTempDir().toStdString();
    {
        auto key = Write();
        ASSERT_TRUE(key->SetBinary("ImgOpts", StoredImgOpts(36, "jpg")));
        std::vector<std::uint8_t> dir(folder.begin(), folder.end());
        dir.push_back(0);
        ASSERT_TRUE(key->SetValue("SaveDir", REG_EXPAND_SZ, dir));
        const std::string prefix = "Pfx";
        ASSERT_TRUE(key->SetBinary("SavePrfx", std::vector<std::uint8_t>(prefix.begin(), prefix.end())));
    }
    TImgSettings settings("Gorlunde\\Tovak");
    EXPECT_EQ(settings.SaveDir, folder);
    EXPECT_EQ(settings.SavePrfx, "Pfx");
    EXPECT_FALSE(settings.OptionsDirty);
}

// CopyStr and CopyWStr return 0 when the text and its terminator fit, and otherwise ERANGE with an
// empty result. hello needs 6 of 6 places while toolong needs 8; abc needs 4 of 4 while abcd needs
// 5.
TEST(ImgUtilities, CheckedCopiesAndFileTests)
{
    char buffer[6];
    EXPECT_EQ(TImgSettings::CopyStr("hello", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(TImgSettings::CopyStr("toolong", buffer, sizeof buffer), ERANGE);
    EXPECT_STREQ(buffer, "");
    char16_t wide[4];
    EXPECT_EQ(TImgSettings::CopyWStr(u"abc", wide, 4), 0);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(TImgSettings::CopyWStr(u"abcd", wide, 4), ERANGE);
    EXPECT_EQ(wide[0], 0);

    const std::string folder = TestSupport::NewTempDir().toStdString();
    // FileExists accepts folders. IsDirectory accepts a trailing separator that FileExists
    // refuses, and an empty path is neither.
    EXPECT_TRUE(TImgSettings::IsDirectory(folder));
    EXPECT_TRUE(TImgSettings::FileExists(folder));   // folders count
    EXPECT_TRUE(TImgSettings::PathExists(folder));
    EXPECT_FALSE(TImgSettings::FileExists(folder + "/none"));
    EXPECT_FALSE(TImgSettings::IsDirectory(""));
    // A path ending in a separator names no entry, though the folder it ends in exists.
    EXPECT_FALSE(TImgSettings::FileExists(folder + "/"));
    EXPECT_FALSE(TImgSettings::FileExists(folder + "\\"));
    EXPECT_FALSE(TImgSettings::FileExists(""));
    EXPECT_TRUE(TImgSettings::IsDirectory(folder + "/"));
}
