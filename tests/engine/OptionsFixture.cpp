/*
 * Builds the test fixture: each test gets its own temporary folder with common, user,
 * machine-registry and user-registry roots, and its prompts are recorded instead of shown.
 * TOptBytes appends options-file fields in little-endian form and records where each field ends.
 * OptionsFile drives it to lay out a whole file from a TOptValues, and Enter places a hall-of-fame
 * entry the way the game does. Fresh builds a context against empty registry stores before
 * pointing it at the test folders, and Load then runs LoadOptions on it.
 */
#include "OptionsFixture.h"

#include "platform/FileLock.h"
#include "platform/Registry.h"
#include "platform/SafeFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <filesystem>

// Always 14 bytes. Text longer than 13 characters is cut to 13, and shorter text is padded with
// zero bytes.
TOptBytes& TOptBytes::Tag(const char* text)
{
    QByteArray tag(14, '\0');
    std::memcpy(tag.data(), text, std::min<std::size_t>(std::strlen(text), 13));
    Data += tag;
    return Mark();
}

// Two's-complement little-endian. For example, -1 gives ff ff ff ff and 16 gives 10 00 00 00.
TOptBytes& TOptBytes::Int(std::int32_t v)
{
    const auto bits = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        Data += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return Mark();
}

TOptBytes& TOptBytes::Byte(std::uint8_t v)
{
    Data += static_cast<char>(v);
    return Mark();
}

// Removes the mark the length field made, so the length and the text end as one field.
TOptBytes& TOptBytes::Str(const std::string& s)
{
    Int(static_cast<std::int32_t>(s.size()));
    FieldEnds.pop_back();
    Data += QByteArray(s.data(), static_cast<qsizetype>(s.size()));
    return Mark();
}

// Records no field end, so raw bytes join the field that follows them.
TOptBytes& TOptBytes::Raw(const QByteArray& bytes)
{
    Data += bytes;
    return *this;
}

TOptBytes& TOptBytes::Mark()
{
    FieldEnds.push_back(static_cast<int>(Data.size()));
    return *this;
}

// The colours, flags and the fixed ints are written as constants. Only the fields TOptValues holds
// vary.
TOptBytes OptionsFile(const TOptValues& v)
{
    TOptBytes b;
    b.Tag(v.Tag).Str(v.Theme).Int(1);
    for (int seat = 0; seat < 3; ++seat)
        b.Byte(static_cast<std::uint8_t>(v.Letters[seat])).Str(v.Names[seat]);
    b.Int(v.Intelligence).Int(v.Speed).Int(v.Money).Byte(0).Byte(1);
    b.Int(0x000099).Int(0x002851).Str(v.Table).Byte(0);
    b.Int(0x002851).Str(v.Player).Byte(0);
    b.Int(0).Int(0x997700).Str(v.Back).Byte(0);
    // The count is written as given, but the number of entries follows Amounts' size. A test can
    // therefore make them disagree, as long as HeroNames and Kinds are at least as long.
    b.Int(1).Int(v.HeroCount);
    for (std::size_t i = 0; i < v.Amounts.size(); ++i) {
        b.Int(v.Amounts[i]).Str(v.HeroNames[i]);
        if (v.WithKinds)
            b.Int(v.Kinds[i]);
    }
    return b;
}

// Takes the smallest amount, and on a tie the last such index, because of <=. For example, with
// amounts 5, 3, 3 the entry goes to index 2. The name list grows to reach that index.
void Enter(TGameContext& c, int amount, const std::string& name, int kind)
{
    int index = 0;
    for (int i = 0; i < HeroCount; ++i)
        if (c.HeroAmounts[i] <= c.HeroAmounts[index])
            index = i;
    c.HeroAmounts[index] = amount;
    if (c.HeroNames.size() <= static_cast<std::size_t>(index))
        c.HeroNames.resize(static_cast<std::size_t>(index) + 1);
    c.HeroNames[index] = name;
    c.HeroKinds[index] = kind;
}

// Registry reads and writes go to files under Machine and Config. The prompt hook records each
// text in Prompts, and the old hook is kept for TearDown.
void OptionsTest::SetUp()
{
    Root = TestSupport::NewTempDir().toStdString() + "/";
    Common = Root + "common/Tovak/";
    User = Root + "user/Tovak/";
    Machine = Root + "machine";
    Config = Root + "config";
    QDir().mkpath(QString::fromStdString(Machine + "/Gorlunde"));
    RegKey::SetRootFolder(HKey::LocalMachine, Machine);
    RegKey::SetRootFolder(HKey::CurrentUser, Config);
    OldHook = SetPromptHook([this](const std::string& text) { Prompts.push_back(text); });
    TSafeFile::FailWritesAfter(-1);
}

// Resets the failure switches a test may have set and puts the prompt hook and registry roots
// back.
void OptionsTest::TearDown()
{
    TSafeFile::FailWritesAfter(-1);
    TSafeFile::FailSyncs(false);
    TSafeFile::FailFolderSyncs(false);
    FailFileLocks(false);
    SetPromptHook(OldHook);
    RegKey::SetRootFolder(HKey::LocalMachine, "");
    RegKey::SetRootFolder(HKey::CurrentUser, "");
}

std::unique_ptr<TGameContext> OptionsTest::Fresh()
{
    // The constructor loads the options too: from empty stores, so that it neither reads nor
    // writes anything of this test's (or the build tree's).
    RegKey::SetRootFolder(HKey::LocalMachine, Root + "no-registry");
    RegKey::SetRootFolder(HKey::CurrentUser, Root + "no-registry");
    auto c = std::make_unique<TGameContext>(nullptr);
    RegKey::SetRootFolder(HKey::LocalMachine, Machine);
    RegKey::SetRootFolder(HKey::CurrentUser, Config);
    EXPECT_FALSE(c->OptionsDirty);
    // No theme path: the files then have the bare layout's sizes.
    c->Theme->PicturePath.clear();
    c->CommonFolder = Common;
    c->UserFolder = User;
    c->GameFolder = Common;
    // Cleared again after the folders are changed, so each test starts from a clean state.
    c->OptionsDirty = false;
    return c;
}

std::unique_ptr<TGameContext> OptionsTest::Load()
{
    auto c = Fresh();
    c->LoadOptions();
    return c;
}

// Creates the parent folders first. A failed ASSERT only leaves this helper, and the calling test
// then goes on.
void OptionsTest::WriteFile(const std::string& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// A missing or unopenable file reads as an empty array, the same as an empty file.
QByteArray OptionsTest::ReadFile(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void OptionsTest::SetAge(const std::string& path, int secondsFromNow)
{
    namespace fs = std::filesystem;
    // Negative values put the time in the past, which makes a file older than one set at 0.
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(secondsFromNow));
}
