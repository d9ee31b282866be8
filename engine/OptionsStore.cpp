// Options storage: the registry values and the two options files.
#include "engine/OptionsStore.h"

#include "engine/FileIo.h"
#include "imgutil/ImgSettings.h"
#include "look/UiSizes.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

using GrlImgUt::TImgSettings;

constexpr int StringPiece = 259;

// A path value: a text value loses its terminating zero; a value of another type is taken as
// its raw bytes.
std::string ReadPathValue(const RegKey& key, const char* name)
{
    const std::optional<RegValue> value = key.Query(name);
    if (!value)
        return {};
    std::vector<std::uint8_t> data = value->Data;
    if (!data.empty() && (value->Type == REG_SZ || value->Type == REG_EXPAND_SZ))
        data.pop_back();
    return std::string(data.begin(), data.end());
}

// A file or folder of that path exists. A zero byte inside a path would cut it short.
bool Exists(const std::string& path)
{
    return path.find('\0') == std::string::npos && TImgSettings::PathExists(path);
}

std::string FirstExisting(std::initializer_list<std::string> paths)
{
    for (const std::string& path : paths)
        if (Exists(path))
            return path;
    return {};
}

bool MakeFolder(const std::string& folder)
{
    return TImgSettings::IsDirectory(folder) || QDir().mkpath(QString::fromStdString(folder));
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Seat letters mark the dealt cards, and 'Y' turns the human's face up: three distinct letters
// with 'Y' for seat 1, else the standard ones.
void CheckSeatLetters(std::array<char, SeatCount>& letters)
{
    const bool valid = IsLetter(letters[0]) && IsLetter(letters[2]) && letters[1] == 'Y'
        && letters[0] != letters[1] && letters[0] != letters[2] && letters[1] != letters[2];
    if (!valid)
        letters = {'W', 'Y', 'E'};
}

enum class TSaveOutcome { Written, NotCreated, Failed };

}

std::array<std::uint8_t, RegOptionsSize> PackRegOptions(const TRegOptions& options)
{
    std::array<std::uint8_t, RegOptionsSize> bytes{};
    const auto version = static_cast<std::uint16_t>(options.Version);
    bytes[0] = static_cast<std::uint8_t>(version & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(version >> 8);
    bytes[2] = options.AltButtonLook;
    bytes[3] = options.Reserved1;
    bytes[4] = static_cast<std::uint8_t>(options.StyleLetter);
    bytes[5] = static_cast<std::uint8_t>(options.SizeLetter);
    std::copy(options.Reserved2.begin(), options.Reserved2.end(), bytes.begin() + 6);
    return bytes;
}

TRegOptions UnpackRegOptions(const std::array<std::uint8_t, RegOptionsSize>& bytes)
{
    TRegOptions options;
    options.Version = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
    options.AltButtonLook = bytes[2];
    options.Reserved1 = bytes[3];
    options.StyleLetter = static_cast<char>(bytes[4]);
    options.SizeLetter = static_cast<char>(bytes[5]);
    std::copy(bytes.begin() + 6, bytes.end(), options.Reserved2.begin());
    return options;
}

void TGameContext::LoadOptions()
{
    UserOptionsPath.clear();
    SharedOptionsPath.clear();
    UserOptionsUnreadable = false;
    std::uint8_t savedFlag = 0;
    bool regOptionsValid = false;

    if (const std::unique_ptr<RegKey> key = RegKey::Open(HKey::LocalMachine, OptionsKeyPath)) {
        SharedOptionsPath = ReadPathValue(*key, SharedPathValue);
        if (!Exists(SharedOptionsPath))
            SharedOptionsPath.clear();
    }

    if (const std::unique_ptr<RegKey> key = RegKey::Open(HKey::CurrentUser, OptionsKeyPath)) {
        UserOptionsPath = ReadPathValue(*key, UserPathValue);
        if (!Exists(UserOptionsPath))
            UserOptionsPath.clear();
        std::uint32_t size = 1;
        std::uint8_t flag = 0;
        if (key->Read(SavedFlagValue, &flag, size) && size == 1)
            savedFlag = flag;
        std::array<std::uint8_t, RegOptionsSize> block{};
        size = RegOptionsSize;
        if (key->Read(RegOptionsValue, block.data(), size) && size == RegOptionsSize) {
            RegOptions = UnpackRegOptions(block);
            regOptionsValid = true;
        }
    }

    const std::string programFolder = ProgramFolder();
    if (UserOptionsPath.empty())
        UserOptionsPath = FirstExisting(
            {UserFolder + UserOptionsName, CommonFolder + UserOptionsName, programFolder + UserOptionsName});

    if (!UserOptionsPath.empty() && savedFlag != 0)
        SharedOptionsPath.clear();
    else if (SharedOptionsPath.empty())
        SharedOptionsPath = FirstExisting({UserFolder + SharedOptionsName, CommonFolder + SharedOptionsName,
                                           programFolder + SharedOptionsName});

    if (!UserOptionsPath.empty() && !SharedOptionsPath.empty()) {
        const QDateTime shared = QFileInfo(QString::fromStdString(SharedOptionsPath)).lastModified();
        const QDateTime user = QFileInfo(QString::fromStdString(UserOptionsPath)).lastModified();
        if (shared < user)
            SharedOptionsPath.clear();
    }

    if (!SharedOptionsPath.empty()) {
        ReadOptionsFile(SharedOptionsPath, false);
        OptionsDirty = true;
    }

    // Values read so far stay, whatever the answer; but a user file that did not read whole is
    // not written over until the player saves, and then it is kept aside.
    if (!UserOptionsPath.empty() && !ReadOptionsFile(UserOptionsPath, true))
        UserOptionsUnreadable = true;

    if (!regOptionsValid) {
        RegOptions = TRegOptions{};
        RegOptions.Version = static_cast<std::int16_t>(ProgramVersion);
        RegOptions.StyleLetter = 'W';
        RegOptions.SizeLetter = SizeLetterForScreen();
        RegOptions.AltButtonLook = 0;
    }

    if (OptionsDirty && !UserOptionsUnreadable)
        SaveOptions();
}

bool TGameContext::ReadOptionsFile(const std::string& path, bool user)
{
    FileVersion = 0;
    const std::unique_ptr<QFile> file = OpenRegularFile(path);
    if (!file)
        return false;
    return ReadOptionsFrom(*file, user);
}

bool TGameContext::ReadOptionsFrom(QIODevice& file, bool user)
{
    FileVersion = 0;
    char tag[OptionsTagSize];
    if (!ReadBytes(file, tag, OptionsTagSize))
        return false;
    // Only the digits of bytes 8 to 12 count: "TovakVer01.60" is version 160.
    for (int i = 8; i <= 12; ++i)
        if (tag[i] >= '0' && tag[i] <= '9')
            FileVersion = FileVersion * 10 + (tag[i] - '0');
    return ReadOptionFields(file, user);
}

bool TGameContext::ReadOptionFields(QIODevice& file, bool user)
{
    const bool ok = [&] {
        const auto readPath = [&](std::string& stored, const char* subFolder) {
            std::string path;
            if (!ReadString(path, file))
                return false;
            if (!path.empty() && ResolvePicturePath(path, subFolder))
                stored = path;
            return true;
        };
        const auto readColor = [&](COLORREF& color) {
            std::uint32_t value = 0;
            if (!ReadUInt32(file, value))
                return false;
            color = value;
            return true;
        };
        const auto readClamped = [&](std::int32_t& target, std::int32_t low, std::int32_t high) {
            std::int32_t value = 0;
            if (!ReadInt32(file, value))
                return false;
            target = std::clamp(value, low, high);
            return true;
        };

        std::int32_t constant = 0;
        if (!readPath(Theme->PicturePath, "Themes/") || !ReadInt32(file, constant))
            return false;
        for (int seat = 0; seat < SeatCount; ++seat)
            if (!ReadChar(file, SeatLetters[seat]) || !ReadString(PlayerNames[seat], file))
                return false;
        if (!readClamped(Intelligence, 0, MaxIntelligence) || !readClamped(Speed, 0, MaxSpeed)
            || !readClamped(InitialMoney, MinInitialMoney, MaxInitialMoney))
            return false;
        if (!ReadBool(file, WaitForKey) || !ReadBool(file, ComputerHeroes))
            return false;
        if (!readColor(BorderColor) || !readColor(TableColor) || !readPath(TablePicturePath, "Patterns/")
            || !ReadBool(file, UseTablePicture))
            return false;
        if (!readColor(PlayerColor) || !readPath(PlayerPicturePath, "Patterns/")
            || !ReadBool(file, UsePlayerPicture))
            return false;
        if (!readColor(Theme->BorderColor) || !readColor(Theme->BackColor)
            || !readPath(CardBackPath, "CardBacks/") || !ReadBool(file, Theme->UseBackPicture))
            return false;
        std::int32_t count = 0;
        if (!ReadInt32(file, constant) || !ReadInt32(file, count))
            return false;
        // The shared file's hall of fame is never taken over.
        if (!user)
            return true;

        HeroNames.clear();
        // The hall of fame has ten places; a larger count reads those and stops.
        const int entries = std::min<std::int32_t>(count, StoredHeroCount);
        for (int i = 0; i < entries; ++i) {
            if (!ReadInt32(file, HeroAmounts[i]))
                return false;
            std::string name;
            if (!ReadString(name, file))
                name.clear();
            HeroNames.push_back(name);
            if (FileVersion > 100) {
                if (!ReadInt32(file, HeroKinds[i]))
                    return false;
            } else {
                HeroKinds[i] = 0;
            }
        }
        return true;
    }();
    // Letters are checked as a set, also after a read that stopped half-way through them.
    CheckSeatLetters(SeatLetters);
    return ok;
}

bool TGameContext::ReadString(std::string& target, QIODevice& file)
{
    target.clear();
    std::int32_t length = 0;
    if (!ReadInt32(file, length))
        return false;
    char buffer[StringPiece + 1];
    while (length > 0) {
        const int piece = std::min(length, StringPiece);
        length -= piece;
        if (!ReadBytes(file, buffer, piece))
            return false;
        buffer[piece] = '\0';
        // A zero byte ends the text of its piece.
        target.append(buffer, std::strlen(buffer));
    }
    return true;
}

bool TGameContext::WriteString(const std::string& text, QIODevice& file)
{
    return WriteInt32(file, static_cast<std::int32_t>(text.size()))
        && WriteBytes(file, text.data(), text.size());
}

bool TGameContext::WriteOptionFields(QIODevice& file)
{
    bool ok = WriteBytes(file, VersionTag.data(), OptionsTagSize) && WriteString(Theme->PicturePath, file)
        && WriteInt32(file, 1);
    for (int seat = 0; ok && seat < SeatCount; ++seat)
        ok = WriteChar(file, SeatLetters[seat]) && WriteString(PlayerNames[seat], file);
    ok = ok && WriteInt32(file, Intelligence) && WriteInt32(file, Speed) && WriteInt32(file, InitialMoney)
        && WriteBool(file, WaitForKey) && WriteBool(file, ComputerHeroes) && WriteUInt32(file, BorderColor)
        && WriteUInt32(file, TableColor) && WriteString(TablePicturePath, file)
        && WriteBool(file, UseTablePicture) && WriteUInt32(file, PlayerColor)
        && WriteString(PlayerPicturePath, file) && WriteBool(file, UsePlayerPicture)
        && WriteUInt32(file, Theme->BorderColor) && WriteUInt32(file, Theme->BackColor)
        && WriteString(CardBackPath, file) && WriteBool(file, Theme->UseBackPicture) && WriteInt32(file, 1)
        && WriteInt32(file, StoredHeroCount);
    for (int i = 0; ok && i < StoredHeroCount; ++i) {
        const std::string& name =
            static_cast<std::size_t>(i) < HeroNames.size() ? HeroNames[i] : std::string();
        // An incomplete name is an incomplete file as well: the save must not replace the old one.
        ok = WriteInt32(file, HeroAmounts[i]) && WriteString(name, file) && WriteInt32(file, HeroKinds[i]);
    }
    return ok;
}

bool TGameContext::ResolvePicturePath(std::string& path, const std::string& subFolder)
{
    if (path.empty())
        return true;
    if (IsRegularFile(path))
        return true;
    const std::string name = FileNameOfPath(path);
    if (name.empty())
        return false;
    for (const std::string& folder : {UserFolder, CommonFolder, ProgramFolder()}) {
        const std::string candidate = folder + subFolder + name;
        if (IsRegularFile(candidate)) {
            path = candidate;
            OptionsDirty = true;
            return true;
        }
    }
    return false;
}

void TGameContext::SaveOptions()
{
    if (UserOptionsPath.empty()) {
        MakeFolder(CommonFolder);
        UserOptionsPath = CommonFolder + UserOptionsName;
    }

    const auto saveTo = [this](const std::string& path) {
        TSafeFile file(path);
        if (!file.Open())
            return TSaveOutcome::NotCreated;
        if (!WriteOptionFields(file))
            return TSaveOutcome::Failed;
        // The file that could not be read at start-up is kept beside the new one.
        if (UserOptionsUnreadable && IsRegularFile(path)) {
            const QString bad = QString::fromStdString(path + BadOptionsSuffix);
            if (QFileInfo::exists(bad))
                QFile::remove(bad);
            if (!QFile::copy(QString::fromStdString(path), bad))
                return TSaveOutcome::Failed;
        }
        return file.Commit() ? TSaveOutcome::Written : TSaveOutcome::Failed;
    };

    TSaveOutcome outcome = saveTo(UserOptionsPath);
    if (outcome == TSaveOutcome::NotCreated) {
        MakeFolder(UserFolder);
        UserOptionsPath = UserFolder + UserOptionsName;
        outcome = saveTo(UserOptionsPath);
    }
    if (outcome != TSaveOutcome::Written) {
        PromptOK("Save Options failure! - " + DeQtf(UserOptionsPath));
        return;
    }
    UserOptionsUnreadable = false;

    if (const std::unique_ptr<RegKey> key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath)) {
        key->SetString(UserPathValue, UserOptionsPath);
        const std::uint8_t one = 1;
        key->SetBinary(SavedFlagValue, std::span<const std::uint8_t>(&one, 1));
    }
}

void TGameContext::WriteRegOptions()
{
    RegOptions.Version = static_cast<std::int16_t>(ProgramVersion);
    if (const std::unique_ptr<RegKey> key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath)) {
        const std::array<std::uint8_t, RegOptionsSize> bytes = PackRegOptions(RegOptions);
        key->SetBinary(RegOptionsValue, bytes);
    }
}
