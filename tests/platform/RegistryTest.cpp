#include "platform/Registry.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> list)
{
    std::vector<std::uint8_t> out;
    for (int b : list)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        User = TestSupport::NewTempDir().toStdString();
        Machine = TestSupport::NewTempDir().toStdString();
        RegKey::SetRootFolder(HKey::CurrentUser, User);
        RegKey::SetRootFolder(HKey::LocalMachine, Machine);
    }
    void TearDown() override
    {
        RegKey::SetRootFolder(HKey::CurrentUser, "");
        RegKey::SetRootFolder(HKey::LocalMachine, "");
    }
    std::string User, Machine;
};

}

TEST_F(Registry, KeyPathsMapToFilesUnderEachRoot)
{
    EXPECT_EQ(RegKey::KeyFile(HKey::CurrentUser, "software\\Gorlunde\\Tovak"), User + "/Gorlunde/Tovak.reg");
    EXPECT_EQ(RegKey::KeyFile(HKey::CurrentUser, "SOFTWARE\\Gorlunde\\Jaxelund"),
              User + "/Gorlunde/Jaxelund.reg");
    EXPECT_EQ(RegKey::KeyFile(HKey::LocalMachine, "software\\Gorlunde\\Tovak"),
              Machine + "/Gorlunde/Tovak.reg");
    // Nothing may lead out of the root.
    for (const char* bad :
         {"software\\..\\x", "software\\a/b\\c", "software\\", "software\\a\\\\b", "", "software\\.\\x"})
        EXPECT_EQ(RegKey::KeyFile(HKey::CurrentUser, bad), "") << bad;
    EXPECT_EQ(RegKey::Create(HKey::CurrentUser, "software\\..\\evil"), nullptr);
}

TEST_F(Registry, DefaultRootsAreTheConfigFolders)
{
    RegKey::SetRootFolder(HKey::CurrentUser, "");
    RegKey::SetRootFolder(HKey::LocalMachine, "");
    EXPECT_EQ(RegKey::RootFolder(HKey::CurrentUser), std::string(std::getenv("XDG_CONFIG_HOME")));
    EXPECT_EQ(RegKey::RootFolder(HKey::LocalMachine), "/etc/xdg");
}

TEST_F(Registry, ValuesRoundTripWithTypeAndExactBytes)
{
    const std::vector<std::vector<std::uint8_t>> blobs = {{},
                                                          Bytes({0}),
                                                          Bytes({0, 0, 0}),
                                                          Bytes({'%', '=', '\n', '\r', ' ', 0xFF, 0x80, '#'}),
                                                          std::vector<std::uint8_t>(36, 0),
                                                          std::vector<std::uint8_t>(300, 0xA5)};
    {
        auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
        ASSERT_NE(key, nullptr);
        for (std::size_t i = 0; i < blobs.size(); ++i)
            ASSERT_TRUE(key->SetBinary("Blob" + std::to_string(i), blobs[i]));
        ASSERT_TRUE(key->SetString("TovOpts", "/home/u/Tovak Opts/é.tov"));
        ASSERT_TRUE(key->SetString("Empty", ""));
        ASSERT_TRUE(key->SetValue("Expand", REG_EXPAND_SZ, Bytes({'a', 0})));
        ASSERT_TRUE(key->SetString("Odd=Name%", "v"));
    }
    auto key = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_NE(key, nullptr);
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        const auto value = key->Query("Blob" + std::to_string(i));
        ASSERT_TRUE(value);
        EXPECT_EQ(value->Type, REG_BINARY);
        EXPECT_EQ(value->Data, blobs[i]) << i;
    }
    const auto path = key->Query("tovopts");   // names ignore case
    ASSERT_TRUE(path);
    EXPECT_EQ(path->Type, REG_SZ);
    const std::string text = "/home/u/Tovak Opts/é.tov";
    EXPECT_EQ(path->Data.size(), text.size() + 1);
    EXPECT_EQ(std::string(path->Data.begin(), path->Data.end() - 1), text);
    EXPECT_EQ(path->Data.back(), 0);
    EXPECT_EQ(key->Query("EMPTY")->Data, Bytes({0}));
    EXPECT_EQ(key->Query("Expand")->Type, REG_EXPAND_SZ);
    EXPECT_EQ(key->Query("odd=name%")->Data, Bytes({'v', 0}));
    EXPECT_FALSE(key->Query("Missing"));
}

TEST_F(Registry, ReadFailsForMissingOrLargerValues)
{
    auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_TRUE(key->SetBinary("TovOps", std::vector<std::uint8_t>(28, 7)));
    ASSERT_TRUE(key->SetBinary("Short", std::vector<std::uint8_t>(20, 9)));
    std::uint8_t buffer[28] = {};
    std::uint32_t size = 27, type = 0;
    EXPECT_FALSE(key->Read("TovOps", buffer, size));
    EXPECT_EQ(buffer[0], 0);
    size = 28;
    EXPECT_TRUE(key->Read("TovOps", buffer, size, &type));
    EXPECT_EQ(size, 28u);
    EXPECT_EQ(type, REG_BINARY);
    size = 28;
    EXPECT_TRUE(key->Read("short", buffer, size));
    EXPECT_EQ(size, 20u);
    size = 28;
    EXPECT_FALSE(key->Read("Nothing", buffer, size));
}

TEST_F(Registry, ReplacingAndDeletingKeepOneValuePerName)
{
    auto key = RegKey::Create(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_TRUE(key->SetString("TovSet", "x"));
    ASSERT_TRUE(key->SetBinary("TOVSET", Bytes({1})));
    auto read = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    EXPECT_EQ(read->Query("TovSet")->Data, Bytes({1}));
    EXPECT_EQ(read->Query("TovSet")->Type, REG_BINARY);
    EXPECT_TRUE(key->DeleteValue("tovset"));
    EXPECT_FALSE(RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak")->Query("TovSet"));
    EXPECT_FALSE(key->DeleteValue("tovset"));
}

TEST_F(Registry, MachineKeysAreReadOnly)
{
    EXPECT_EQ(RegKey::Open(HKey::LocalMachine, "software\\Gorlunde\\Tovak"), nullptr);
    EXPECT_EQ(RegKey::Create(HKey::LocalMachine, "software\\Gorlunde\\Tovak"), nullptr);
    QDir().mkpath(QString::fromStdString(Machine + "/Gorlunde"));
    QFile file(QString::fromStdString(Machine + "/Gorlunde/Tovak.reg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TovOptn=1:/etc/tovak/shared.tov%00\n");
    file.close();
    auto key = RegKey::Open(HKey::LocalMachine, "software\\Gorlunde\\Tovak");
    ASSERT_NE(key, nullptr);
    const auto value = key->Query("TovOptn");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Type, REG_SZ);
    EXPECT_EQ(std::string(value->Data.begin(), value->Data.end()),
              std::string("/etc/tovak/shared.tov\0", 22));
    EXPECT_FALSE(key->SetString("TovOptn", "x"));
}

TEST_F(Registry, DamagedLinesArePassedOverAndOthersStillCount)
{
    QDir().mkpath(QString::fromStdString(User + "/Gorlunde"));
    QFile file(QString::fromStdString(User + "/Gorlunde/Tovak.reg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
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
    tight.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = key->SetBinary("Large", std::vector<std::uint8_t>(200, 0xEE));
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_FALSE(key->Query("Large"));
    auto read = RegKey::Open(HKey::CurrentUser, "software\\Gorlunde\\Tovak");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Query("Small")->Data, Bytes({1}));
    EXPECT_FALSE(read->Query("Large"));
}
