#pragma once
// A context whose registry roots and data folders lie in a fresh temporary folder, a builder for
// options-file bytes, and a recorder for the OK prompt.
#include "engine/GameContext.h"
#include "platform/Prompt.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Options-file bytes, field by field.
class TOptBytes {
public:
    TOptBytes& Tag(const char* text = "TovakVer01.60");
    TOptBytes& Int(std::int32_t v);
    TOptBytes& Byte(std::uint8_t v);
    TOptBytes& Str(const std::string& s);
    TOptBytes& Raw(const QByteArray& bytes);
    // Records the current size as the end of a field.
    TOptBytes& Mark();

    QByteArray Data;
    std::vector<int> FieldEnds;
};

struct TOptValues {
    std::string Theme, Table, Player, Back;
    std::array<char, 3> Letters{'W', 'Y', 'E'};
    std::array<std::string, 3> Names{"West Opponent", "Me", "East Opponent"};
    std::int32_t Intelligence = 1, Speed = 1, Money = 30;
    std::int32_t HeroCount = 10;
    std::vector<std::int32_t> Amounts = std::vector<std::int32_t>(10, 0);
    std::vector<std::string> HeroNames = std::vector<std::string>(10);
    std::vector<std::int32_t> Kinds = std::vector<std::int32_t>(10, 0);
    const char* Tag = "TovakVer01.60";
    bool WithKinds = true;
};

// A whole options file as the program writes it, with every field end marked.
TOptBytes OptionsFile(const TOptValues& v);

// An entry as the hand end or the High Hands dialog makes it: into the place of the smallest.
void Enter(TGameContext& c, int amount, const std::string& name, int kind = HeroHuman);

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A context constructed, then pointed at this test's folders and loaded again.
    std::unique_ptr<TGameContext> Load();
    // A context constructed and pointed at this test's folders, without loading.
    std::unique_ptr<TGameContext> Fresh();

    static void WriteFile(const std::string& path, const QByteArray& data);
    static QByteArray ReadFile(const std::string& path);
    // Sets a file's modification time this many seconds from now.
    static void SetAge(const std::string& path, int secondsFromNow);

    std::string Root, Common, User, Machine, Config;
    std::vector<std::string> Prompts;
    TPromptHook OldHook;
};
