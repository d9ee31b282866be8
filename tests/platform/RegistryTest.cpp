/*
 * Tests RegKey, which keeps each registry key of a hive as one text file under a root folder per
 * hive, one "Name=type:data" line per value with bytes escaped as %XX. The fixture points both
 * hives at fresh temporary folders before each test and clears them afterwards, which brings back
 * the default roots. Every write goes through TSafeFile, so the tests also check that a failed
 * write, a failed flush or a size limit leaves the old file as it was. Most tests write through
 * one key and read back through a second Open, so what they check is the file and not only the
 * key's memory.
 */
#include "platform/Registry.h"

#include "platform/SafeFile.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Each int is cut to its low 8 bits, so 0xFF stays 255 and callers can pass i % 256 as it is.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> list)
{
    std::vector<std::uint8_t> out;
    for (int b : list)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one.
QByteArray ReadAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parent folders are made first because a fresh root has no hive subfolders yet. The ASSERTs
// only leave this helper, not the calling test.
void WriteAll(const std::string& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new folder per test keeps key files from one test out of the next.
        User = TestSupport::NewTempDir().toStdString();
        Machine = TestSupport::NewTempDir().toStdString();
        RegKey::SetRootFolder(HKey::CurrentUser, User);
        RegKey::SetRootFolder(HKey::LocalMachine, Machine);
    }
    void TearDown() override
    {
        // An empty root means the default folder again, as DefaultRootsAreTheConfigFolders shows,
        // so nothing keeps using a temporary folder after the test.
        RegKey::SetRootFolder(HKey::CurrentUser, "");
        RegKey::SetRootFolder(HKey::LocalMachine, "");
    }
    std::string User, Machine;
};

}

TEST_F(Registry, KeyPathsMapToFilesUnderEachRoot)
{
    // The leading "software" part is dropped whatever its case, and the rest is joined with "/"
    // plus ".reg": "software\\Gorlunde\\Tovak" becomes User + "/Gorlunde/Tovak.reg".
    EXPECT_EQ(RegKey::KeyFile(HKey::CurrentUser, "software\\Gorlunde\\Tovak"), User + "/Gorlunde/Tovak.reg");
    EXPECT_EQ(RegKey::KeyFile(HKey::CurrentUser, "SOFTWARE\\Gorlunde\\Jaxelund"),
              User + "/Gorlunde/Jaxelund.reg");
    EXPECT_EQ(RegKey::KeyFile(HKey::LocalMachine, "software\\Gorlunde\\Tovak"),
              Machine + "/Gorlunde/Tovak.reg");
    // Nothing may lead out of the root.
    for (const char* bad :
         {"software\\..\\x", "software\\a/b\\c", "software\\", "software\\a\\\\b", "", "software\\.\\x"})
        EXPECT_EQ(RegKey::KeyFile(HKey::CurrentUser, bad), "") << bad;
    // A path that KeyFile rejects makes Create return nullptr instead of making a file anywhere.
    EXPECT_EQ(RegKey::Create(HKey::CurrentUser, "software\\..\\evil"), nullptr);
}

TEST_F(Registry, DefaultRootsAreTheConfigFolders)
{
    // Cleared here, before TearDown, so the defaults can be read.
    RegKey::SetRootFolder(HKey::CurrentUser, "");
    RegKey::SetRootFolder(HKey::LocalMachine, "");
    // This relies on XDG_CONFIG_HOME being set in the environment the tests run in.
    EXPECT_EQ(RegKey::RootFolder(HKey::CurrentUser), std::string(std::getenv("XDG_CONFIG_HOME")));
    EXPECT_EQ(RegKey::RootFolder(HKey::LocalMachine), "/etc/xdg");
}

TEST_F(Registry, ValuesRoundTripWithTypeAndExactBytes)
{
    // The blobs cover an empty value, runs of zero bytes, every byte that matters to the line
    // format ('%', '=', newline, CR, space, '#') along with high bytes, and longer lengths of 36
    // and 300.
    const std::vector<std::vector<std::uint8_t>> blobs = {{},
                                                          Bytes({0}),
                                                          Bytes({0, 0, 0}),
                                                          Bytes({'%', '=', '\n', '\r', ' ', 0xFF, 0x80, '#'}),
                                                          std::vector<std::uint8_t>(36, 0),
                                                          std::vector<std::uint8_t>(300, 0xA5)};
    {
        // The inner scope ends this key before the second Open, so the reads below come from the
        // file.
        auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
        ASSERT_NE(key, nullptr);
        for (std::size_t i = 0; i < blobs.size(); ++i)
            ASSERT_TRUE(key->SetBinary("Blob" + std::to_string(i), blobs[i]));
        ASSERT_TRUE(key->SetString("TovOpts", "/home/u/Tovak Opts/é.tov"));
        ASSERT_TRUE(key->SetString("Empty", ""));
        // SetValue stores the bytes as given, with the type passed in, so REG_EXPAND_SZ comes back
        // as its own type.
        ASSERT_TRUE(key->SetValue("Expand", REG_EXPAND_SZ, Bytes({'a', 0})));
        // A '=' or '%' in a name must not break the line, so names are escaped as well as data.
        ASSERT_TRUE(key->SetString("Odd=Name%", "v"));
        // A name that starts with '#' must still be read, even though the key file's comment lines
        // also start with '#'.
        ASSERT_TRUE(key->SetString("#Hash", "h"));   // not a comment line
        ASSERT_TRUE(key->SetBinary("#", Bytes({'#'})));
    }
    auto key = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_NE(key, nullptr);
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        const auto value = key->Query("Blob" + std::to_string(i));
        ASSERT_TRUE(value);
        EXPECT_EQ(value->Type, REG_BINARY);
        EXPECT_EQ(value->Data, blobs[i]) << i;
    }
    // The lookup finds "TovOpts" under "tovopts".
    const auto path = key->Query("tovopts");   // names ignore case
    ASSERT_TRUE(path);
    EXPECT_EQ(path->Type, REG_SZ);
    const std::string text = "/home/u/Tovak Opts/é.tov";
    // SetString adds a closing NUL, so the size is one more than the text. "é" is two UTF-8 bytes,
    // and text.size() counts bytes.
    EXPECT_EQ(path->Data.size(), text.size() + 1);
    EXPECT_EQ(std::string(path->Data.begin(), path->Data.end() - 1), text);
    EXPECT_EQ(path->Data.back(), 0);
    // An empty string is stored as the single NUL byte.
    EXPECT_EQ(key->Query("EMPTY")->Data, Bytes({0}));
    EXPECT_EQ(key->Query("Expand")->Type, REG_EXPAND_SZ);
    EXPECT_EQ(key->Query("odd=name%")->Data, Bytes({'v', 0}));
    ASSERT_TRUE(key->Query("#hash"));
    EXPECT_EQ(key->Query("#hash")->Data, Bytes({'h', 0}));
    ASSERT_TRUE(key->Query("#"));
    EXPECT_EQ(key->Query("#")->Data, Bytes({'#'}));
    // A name that was never set gives an empty result, not a value of zero length.
    EXPECT_FALSE(key->Query("Missing"));
}

TEST_F(Registry, ReadFailsForMissingOrLargerValues)
{
    auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_TRUE(key->SetBinary("TovOps", std::vector<std::uint8_t>(28, 7)));
    ASSERT_TRUE(key->SetBinary("Short", std::vector<std::uint8_t>(20, 9)));
    std::uint8_t buffer[28] = {};
    // size goes in as the buffer's room and comes back as the value's length.
    std::uint32_t size = 27, type = 0;
    // The buffer is one byte short of the 28-byte value, so Read fails and writes nothing into it,
    // not even a part.
    EXPECT_FALSE(key->Read("TovOps", buffer, size));
    EXPECT_EQ(buffer[0], 0);
    size = 28;
    EXPECT_TRUE(key->Read("TovOps", buffer, size, &type));
    EXPECT_EQ(size, 28u);
    EXPECT_EQ(type, REG_BINARY);
    size = 28;
    // A value shorter than the buffer fits: the name matches in any case, and size drops from 28
    // to 20.
    EXPECT_TRUE(key->Read("short", buffer, size));
    EXPECT_EQ(size, 20u);
    size = 28;
    EXPECT_FALSE(key->Read("Nothing", buffer, size));
}

TEST_F(Registry, ReplacingAndDeletingKeepOneValuePerName)
{
    auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_TRUE(key->SetString("TovSet", "x"));
    // Setting "TOVSET" replaces "TovSet" instead of adding a second entry, and the type becomes
    // that of the last write.
    ASSERT_TRUE(key->SetBinary("TOVSET", Bytes({1})));
    auto read = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    EXPECT_EQ(read->Query("TovSet")->Data, Bytes({1}));
    EXPECT_EQ(read->Query("TovSet")->Type, REG_BINARY);
    EXPECT_TRUE(key->DeleteValue("tovset"));
    // The delete reached the file, since a fresh Open no longer finds the value.
    EXPECT_FALSE(RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak")->Query("TovSet"));
    // Deleting a name that is already gone reports false.
    EXPECT_FALSE(key->DeleteValue("tovset"));
}

TEST_F(Registry, MachineKeysAreReadOnly)
{
    // A machine key with no file is not opened, and Create is refused for the machine hive.
    EXPECT_EQ(RegKey::Open(HKey::LocalMachine, "software\\Gorlunde\\Tovak"), nullptr);
    EXPECT_EQ(RegKey::Create(HKey::LocalMachine, "software\\Gorlunde\\Tovak"), nullptr);
    QDir().mkpath(QString::fromStdString(Machine + "/Gorlunde"));
    QFile file(QString::fromStdString(Machine + "/Gorlunde/Tovak.reg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written by hand: type 1, the text, and a closing NUL escaped as %00.
    file.write("TovOptn=1:/etc/tovak/shared.tov%00\n");
    file.close();
    auto key = RegKey::Open(HKey::LocalMachine, "software\\Gorlunde\\Tovak");
    ASSERT_NE(key, nullptr);
    const auto value = key->Query("TovOptn");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Type, REG_SZ);
    // The 22 bytes are the 21-character path plus its NUL.
    EXPECT_EQ(std::string(value->Data.begin(), value->Data.end()),
              std::string("/etc/tovak/shared.tov\0", 22));
    // A machine key can be read, but writes to it are refused.
    EXPECT_FALSE(key->SetString("TovOptn", "x"));
}

TEST_F(Registry, DamagedLinesArePassedOverAndOthersStillCount)
{
    QDir().mkpath(QString::fromStdString(User + "/Gorlunde"));
    QFile file(QString::fromStdString(User + "/Gorlunde/Tovak.reg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The damaged lines are: one with no '=', a type that is not a number, a bad escape "%G1", a
    // line with no ':', and a type number too large to hold. "Good" ends in CRLF and must still be
    // read, and the blank line and the '#' line are passed over.
    file.write(
        "garbage line\nBad=x:00\nHex=3:%G1\nNoColon=3\nGood=3:%01%02\r\nHuge=99999999999:00\n\n# note\n");
    file.close();
    auto key = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Query("Good")->Data, Bytes({1, 2}));
    EXPECT_FALSE(key->Query("Bad"));
    EXPECT_FALSE(key->Query("Hex"));
    EXPECT_FALSE(key->Query("NoColon"));
    EXPECT_FALSE(key->Query("Huge"));
}

TEST_F(Registry, AKeyThatIsNoFileCannotBeOpened)
{
    // A folder takes the key file's place.
    QDir().mkpath(QString::fromStdString(User + "/Gorlunde/Tovak.reg"));
    EXPECT_EQ(RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak"), nullptr);
    EXPECT_EQ(RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak"), nullptr);
}

TEST_F(Registry, AFailedWriteIsReportedAndChangesNothing)
{
    auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_TRUE(key->SetBinary("Small", Bytes({1})));
    // A file size limit makes the next rewrite fail, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    // 100 bytes holds the small file but not 200 escaped bytes, so the rewrite fails.
    tight.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = key->SetBinary("Large", std::vector<std::uint8_t>(200, 0xEE));
    // The limit is put back before the checks, so a failed EXPECT cannot leave it in place for
    // later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    // The key's own view does not keep the value it failed to write.
    EXPECT_FALSE(key->Query("Large"));
    auto read = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Query("Small")->Data, Bytes({1}));
    EXPECT_FALSE(read->Query("Large"));
}

TEST_F(Registry, AFailedFlushToDiskIsReportedAndChangesNothing)
{
    auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_TRUE(key->SetBinary("Small", Bytes({1})));
    // The flush of the new file fails, so the commit is refused.
    TSafeFile::FailSyncs(true);
    const bool written = key->SetBinary("Other", Bytes({2}));
    TSafeFile::FailSyncs(false);
    EXPECT_FALSE(written);
    auto read = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->Query("Other"));
    // No temporary file is left beside the key file.
    EXPECT_EQ(QDir(QString::fromStdString(User + "/Gorlunde")).entryList(QDir::Files),
              QStringList{"Tovak.reg"});
}

TEST_F(Registry, AKeyFileBehindALinkIsWrittenThroughIt)
{
    const std::string folder = User + "/Gorlunde/";
    QDir().mkpath(QString::fromStdString(folder));
    const std::string real = TestSupport::NewTempDir().toStdString() + "/Tovak.reg";
    QFile file(QString::fromStdString(real));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Kept=3:%01\n");
    file.close();
    // The key file is a link to a file in another folder.
    ASSERT_EQ(::symlink(real.c_str(), (folder + "Tovak.reg").c_str()), 0);
    {
        auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->SetBinary("New", Bytes({2})));
    }
    // The link stays a link, and the write goes to its target.
    EXPECT_EQ(TestSupport::KindAt(folder + "Tovak.reg"), 'l');
    auto key = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_NE(key, nullptr);
    // The value that was there before the link was followed is kept.
    EXPECT_EQ(key->Query("Kept")->Data, Bytes({1}));
    EXPECT_EQ(key->Query("New")->Data, Bytes({2}));

    // A link to a device is no key file: nothing opens it and nothing is written to its place.
    ::unlink((folder + "Tovak.reg").c_str());
    const std::string node = folder + "node";
    // Only runs where a character device can be made.
    if (TestSupport::MakeSpecial(TestSupport::TSpecial::CharDevice, node)) {
        ASSERT_EQ(::symlink(node.c_str(), (folder + "Tovak.reg").c_str()), 0);
        EXPECT_EQ(RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak"), nullptr);
        EXPECT_EQ(RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak"), nullptr);
        // The device node is left as it was.
        EXPECT_EQ(TestSupport::KindAt(node), 'c');
    }
}

TEST_F(Registry, TheMostTheProgramWritesReadsBackAndNoMoreIsWritten)
{
    // Five paths of the longest a path can be, each byte one that is escaped, and the blocks.
    std::vector<std::uint8_t> path(4095);
    // Each byte runs from 0x80 to 0xFF and then starts over (i = 127 gives 0xFF, i = 128 gives
    // 0x80 again), so every byte of the text is escaped.
    for (std::size_t i = 0; i < path.size(); ++i)
        path[i] = static_cast<std::uint8_t>(0x80 + i % 0x80);
    const std::string text(path.begin(), path.end());
    const char* texts[] = {"SaveDir", "SavePrfx", "ScrptDir", "SelProf", "TovOpts"};
    const std::pair<const char*, std::size_t> blocks[] = {
        {"ImgOpts", 36}, {"ColOpts", 60}, {"TovOps", 28}, {"TovSet", 1}};
    {
        auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
        for (const char* name : texts)
            ASSERT_TRUE(key->SetString(name, text)) << name;
        for (const auto& [name, size] : blocks)
            ASSERT_TRUE(key->SetBinary(name, std::vector<std::uint8_t>(size, 0xFF))) << name;
    }
    const std::string file = User + "/Gorlunde/Tovak.reg";
    // A snapshot of the largest file the program writes, to show later that a refused write leaves
    // it byte for byte.
    const QByteArray written = ReadAll(file);
    {
        auto key = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
        ASSERT_NE(key, nullptr);
        for (const char* name : texts)
            EXPECT_EQ(key->Query(name)->Data.size(), text.size() + 1) << name;
        EXPECT_EQ(key->Query("TovOps")->Data, std::vector<std::uint8_t>(28, 0xFF));
    }

    // A value that would take the file past what it can read is not written: nothing changes.
    auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_NE(key, nullptr);
    // 2000 more escaped bytes would take the file past what Open accepts, so the write is refused.
    EXPECT_FALSE(key->SetBinary("More", std::vector<std::uint8_t>(2000, 0xFF)));
    EXPECT_FALSE(key->Query("More"));
    EXPECT_EQ(ReadAll(file), written);
}

TEST_F(Registry, AFileLargerThanTheProgramWritesIsNeitherReadNorWritten)
{
    const std::string file = User + "/Gorlunde/Tovak.reg";
    for (const std::int64_t size : {RegKey::MaxFileSize, RegKey::MaxFileSize + 1}) {
        SCOPED_TRACE(size);
        QByteArray bytes = "Kept=3:%01\n";
        // The 11-byte "Kept" line, then size − 12 '#' bytes and a newline, gives a file of exactly
        // size bytes.
        bytes.append(QByteArray(size - bytes.size() - 1, '#')).append('\n');
        WriteAll(file, bytes);
        const bool readable = size <= RegKey::MaxFileSize;
        EXPECT_EQ(RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak") != nullptr, readable);
        EXPECT_EQ(RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak") != nullptr, readable);
        // Neither Open nor Create changes the file, whether it was accepted or not.
        EXPECT_EQ(ReadAll(file), bytes);
    }
}

TEST_F(Registry, ManyNamesEachFoundWhateverTheCase)
{
    // A name met twice keeps its first place and its last value; a removed one leaves the others
    // where they are found.
    const std::string file = User + "/Gorlunde/Tovak.reg";
    constexpr int count = 4000;
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes +=
            "Name" + QByteArray::number(i) + "=3:%" + QByteArray::number(0x100 + i % 256, 16).mid(1) + "\n";
    // A second "Name7" line in another case, with type 1, must replace the first value.
    bytes += "NAME7=1:again\n";
    WriteAll(file, bytes);

    auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_NE(key, nullptr);
    // Every 97th name, looked up in mixed case, keeps its own byte.
    for (int i = 0; i < count; i += 97)
        EXPECT_EQ(key->Query("nAmE" + std::to_string(i))->Data, Bytes({i % 256})) << i;
    // The last line for a name gives its value.
    EXPECT_EQ(key->Query("name7")->Data, Bytes({'a', 'g', 'a', 'i', 'n'}));
    ASSERT_TRUE(key->DeleteValue("name0"));
    EXPECT_FALSE(key->Query("Name0"));
    EXPECT_EQ(key->Query("name3999")->Data, Bytes({3999 % 256}));
    // This write saves the whole key again, with "Name0" gone and "Name7" stored once.
    ASSERT_TRUE(key->SetBinary("name3999", Bytes({1})));

    auto read = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    EXPECT_EQ(read->Query("NAME3999")->Data, Bytes({1}));
    EXPECT_EQ(read->Query("Name7")->Type, REG_SZ);
    EXPECT_EQ(read->Query("Name1")->Data, Bytes({1}));
    EXPECT_FALSE(read->Query("Name0"));
    const QByteArray saved = ReadAll(file);
    // The merged "Name7" stays where it was first found, ahead of "Name8".
    EXPECT_LT(saved.indexOf("Name7="), saved.indexOf("Name8="));
    EXPECT_EQ(saved.count("Name7="), 1);
}
