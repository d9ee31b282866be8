// Options storage: the registry values and the two options files.
#include "engine/OptionsStore.h"

#include "engine/FileIo.h"
#include "engine/HallOfFame.h"
#include "imgutil/ImgSettings.h"
#include "look/UiSizes.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using GrlImgUt::TImgSettings;

constexpr int StringPiece = 259;

// How long a save waits for another running copy's save to finish.
constexpr std::chrono::milliseconds OptionsLockWait{5000};
constexpr const char* LockSuffix = ".lock";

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

// An options path counts only when it names a regular file (or a link to one): a folder, a
// device or a FIFO in its place (a registry file cut short can leave such a path) is no options
// file, and the file is then looked for in its usual places.
std::string FirstRegularFile(std::initializer_list<std::string> paths)
{
    for (const std::string& path : paths)
        if (IsRegularFile(path))
            return path;
    return {};
}

std::optional<QByteArray> ReadOptionsBytes(const std::string& path)
{
    return ReadRegularFile(path, MaxOptionsFileSize);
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

// Only the digits of bytes 8 to 12 count: "TovakVer01.60" is version 160.
std::int32_t VersionOfTag(const char (&tag)[OptionsTagSize])
{
    std::int32_t version = 0;
    for (int i = 8; i <= 12; ++i)
        if (tag[i] >= '0' && tag[i] <= '9')
            version = version * 10 + (tag[i] - '0');
    return version;
}

bool ReadOptionsData(TGameContext& c, const QByteArray& bytes, bool user)
{
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    return c.ReadOptionsFrom(file, user);
}

std::string DigestOf(const QByteArray& bytes)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return std::string(digest.begin(), digest.end());
}

// What a save needs of the options file on disk: its hall of fame, the bytes of its settings
// and those of each setting.
struct TStoredOptions {
    std::vector<THighHandEntry> Heroes;
    QByteArray Settings;
    std::vector<QByteArray> Fields;
};

std::optional<TStoredOptions> ReadStoredOptions(TGameContext& c, const QByteArray& bytes)
{
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    TStoredOptions stored;
    std::vector<std::int64_t> ends;
    if (!c.ReadStoredHallOfFame(file, stored.Heroes, &ends) || ends.empty())
        return std::nullopt;
    std::int64_t start = OptionsTagSize;
    for (const std::int64_t end : ends) {
        stored.Fields.push_back(bytes.mid(start, end - start));
        start = end;
    }
    stored.Settings = bytes.mid(OptionsTagSize, ends.back() - OptionsTagSize);
    return stored;
}

// A tag and an empty hall of fame around settings bytes: what the readers take.
QByteArray FileAround(const QByteArray& settings)
{
    QByteArray bytes(OptionsTagSize, '\0');
    bytes += settings;
    const std::int32_t emptyHall[] = {1, 0};
    bytes += QByteArray(reinterpret_cast<const char*>(emptyHall), sizeof emptyHall);
    return bytes;
}

std::vector<QByteArray> SettingFields(TGameContext& c, const QByteArray& settings)
{
    const std::optional<TStoredOptions> stored = ReadStoredOptions(c, FileAround(settings));
    return stored ? stored->Fields : std::vector<QByteArray>();
}

QByteArray SettingsOf(TGameContext& c)
{
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    c.WriteOptionSettings(file);
    return bytes;
}

// The player's save: each setting as this copy changed it since it last read or wrote the file
// (`base`), every other one as the file holds it now, which another running copy may have saved.
QByteArray MergedSettings(TGameContext& c, const QByteArray& own, const std::vector<QByteArray>& onDisk)
{
    const std::vector<QByteArray> base = SettingFields(c, QByteArray::fromStdString(c.StoredSettings));
    const std::vector<QByteArray> mine = SettingFields(c, own);
    if (base.size() != mine.size() || onDisk.size() != mine.size())
        return own;
    QByteArray merged;
    for (std::size_t i = 0; i < mine.size(); ++i)
        merged += mine[i] == base[i] ? onDisk[i] : mine[i];
    return merged;
}

// This copy takes over settings another copy saved: the values, and the pictures of paths that
// changed.
void TakeSettings(TGameContext& c, const QByteArray& settings)
{
    const std::array<std::string, 4> paths{c.Theme->PicturePath, c.TablePicturePath, c.PlayerPicturePath,
                                           c.CardBackPath};
    QBuffer file;
    file.setData(FileAround(settings));
    file.open(QIODevice::ReadOnly);
    file.seek(OptionsTagSize);
    c.ReadOptionFields(file, false);
    GrlImgUt::TImgSettings& reader = *c.ImgSettings;
    const auto reread = [&](const std::string& was, const std::string& path,
                            std::unique_ptr<GrlImgUt::TDibImage>& picture) {
        if (path == was)
            return;
        picture.reset();
        if (!path.empty())
            reader.ReadImageFile(path, picture, 0, 0, false);
    };
    reread(paths[1], c.TablePicturePath, c.TablePicture);
    reread(paths[2], c.PlayerPicturePath, c.PlayerPicture);
    reread(paths[3], c.CardBackPath, c.Theme->BackPicture);
    if (c.Theme->PicturePath != paths[0])
        c.Theme->LoadPicture(c.CommonFolder, c.UserFolder);
}

enum class TSaveOutcome { Written, Unchanged, NotCreated, Failed, Refused };

// One save of the user file at `path`, under a lock beside it, so that running copies of the
// game save one after the other.
TSaveOutcome SaveOptionsTo(TGameContext& c, const std::string& path, TOptionsSave by,
                           const std::function<bool()>& change)
{
    const std::optional<std::string> target = SaveTargetOf(path);
    if (!target)
        return TSaveOutcome::NotCreated;
    TFileLock lock(*target + LockSuffix);
    if (!lock.Acquire(OptionsLockWait))
        return TSaveOutcome::Failed;

    // A file that stands there already is replaced only when it is the one this run read whole
    // or wrote, or one that another running copy made where this run found none at start (their
    // hall of fame is merged in), or the user file that could not be read, which only the
    // player's own saves replace, keeping it aside first; an automatic save leaves it, silently.
    // A save of the hall of fame alone keeps the settings that another copy saved there since;
    // the player's save keeps those that this copy has not changed.
    bool keepAside = false;
    std::optional<QByteArray> othersSettings;
    std::optional<QByteArray> merged;
    const bool exists = IsRegularFile(*target);
    if (exists) {
        const bool known = *target == c.KnownOptionsFile;
        const bool unreadable = *target == c.UnreadableOptionsFile;
        const bool madeSince = std::find(c.AbsentOptionsFiles.begin(), c.AbsentOptionsFiles.end(), *target)
            != c.AbsentOptionsFiles.end();
        if (!known && !unreadable && !madeSince)
            return TSaveOutcome::Failed;
        const std::optional<QByteArray> bytes = ReadOptionsBytes(*target);
        const std::optional<TStoredOptions> stored = bytes ? ReadStoredOptions(c, *bytes) : std::nullopt;
        if (stored) {
            // This copy's hall now holds what the file holds: a save that fails after this must
            // not take those entries for this copy's own at the next one.
            MergeHallOfFame(c, c.StoredHeroes, stored->Heroes);
            c.StoredHeroes = stored->Heroes;
            if (by != TOptionsSave::ByPlayer && DigestOf(stored->Settings) != c.OwnSettingsDigest)
                othersSettings = stored->Settings;
            if (by == TOptionsSave::ByPlayer)
                merged = MergedSettings(c, SettingsOf(c), stored->Fields);
        } else if ((known || unreadable) && by != TOptionsSave::Automatic) {
            keepAside = true;
        } else if (unreadable) {
            return TSaveOutcome::Refused;
        } else {
            return TSaveOutcome::Failed;
        }
    }

    if (change && !change())
        return TSaveOutcome::Unchanged;

    const QByteArray own = SettingsOf(c);
    const QByteArray settings = othersSettings ? *othersSettings : merged ? *merged : own;
    TSafeFile file(*target, exists ? TReplace::Allowed : TReplace::Never);
    if (!file.Open())
        return TSaveOutcome::NotCreated;
    if (!WriteBytes(file, c.VersionTag.data(), OptionsTagSize)
        || !WriteBytes(file, settings.data(), settings.size()) || !c.WriteHallOfFame(file))
        return TSaveOutcome::Failed;
    // The file kept aside is renamed, not copied: whatever its size, it costs no time and no
    // room. It takes a name of its own beside those kept before ("TovOpts.tov.bad", then
    // ".bad.1" ...). Should the new file not take its place, it goes back, unless something
    // took its old name meanwhile; then it stays kept aside.
    std::optional<std::string> aside;
    if (keepAside) {
        aside = MoveAside(*target, BadOptionsSuffix);
        if (!aside)
            return TSaveOutcome::Failed;
    }
    if (!file.Commit()) {
        if (aside)
            RenameNoReplace(*aside, *target);
        return TSaveOutcome::Failed;
    }
    c.KnownOptionsFile = *target;
    c.UnreadableOptionsFile.clear();
    c.StoredHeroes = HallOfFameEntries(c);
    c.OwnSettingsDigest = othersSettings ? std::string() : DigestOf(settings);
    if (!othersSettings)
        c.StoredSettings = settings.toStdString();
    if (settings != own && !othersSettings)
        TakeSettings(c, settings);
    return TSaveOutcome::Written;
}

// A save of the user file, the player told when it fails. `change`, when given, runs under the
// save's lock once the stored hall of fame is merged in, and the save goes on only when it
// answers true; when the file could not be consulted, it runs on this copy's own list.
void SaveOptionsWith(TGameContext& c, TOptionsSave by, const std::function<bool()>& change)
{
    if (c.UserOptionsPath.empty())
        c.UserOptionsPath = c.UserFolder + UserOptionsName;
    MakeFolder(FolderOfPath(c.UserOptionsPath));

    bool changed = false;
    std::function<bool()> noted;
    if (change)
        noted = [&] {
            changed = true;
            return change();
        };
    const TSaveOutcome outcome = SaveOptionsTo(c, c.UserOptionsPath, by, noted);
    if (outcome == TSaveOutcome::Unchanged || (change && !changed && !change()))
        return;
    // The user file that could not be read at start waits, unchanged, for the player's own save.
    if (outcome == TSaveOutcome::Refused)
        return;
    if (outcome != TSaveOutcome::Written) {
        PromptOK("Save Options failure! - " + DeQtf(c.UserOptionsPath));
        return;
    }
    c.UserOptionsUnreadable = false;

    if (const std::unique_ptr<RegKey> key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath)) {
        key->SetString(UserPathValue, c.UserOptionsPath);
        const std::uint8_t one = 1;
        key->SetBinary(SavedFlagValue, std::span<const std::uint8_t>(&one, 1));
    }
}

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
    KnownOptionsFile.clear();
    UnreadableOptionsFile.clear();
    AbsentOptionsFiles.clear();
    StoredHeroes.clear();
    OwnSettingsDigest.clear();
    StoredSettings.clear();
    std::uint8_t savedFlag = 0;
    bool regOptionsValid = false;

    if (const std::unique_ptr<RegKey> key = RegKey::Open(HKey::LocalMachine, OptionsKeyPath)) {
        SharedOptionsPath = ReadPathValue(*key, SharedPathValue);
        if (!IsRegularFile(SharedOptionsPath))
            SharedOptionsPath.clear();
    }

    // Saves of the registry file that were cut short left their temporary files beside it.
    RemoveStaleTemporaries(RegKey::KeyFile(HKey::CurrentUser, OptionsKeyPath));
    if (const std::unique_ptr<RegKey> key = RegKey::Open(HKey::CurrentUser, OptionsKeyPath)) {
        UserOptionsPath = ReadPathValue(*key, UserPathValue);
        if (!IsRegularFile(UserOptionsPath))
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

    // The user's options live in the user's data folder, whether the program is installed or
    // run from its build. A file that only stands where earlier versions saved it (the path in
    // the registry, the common data folder or the program's folder) is read from there and,
    // when it reads whole, carried over into the user's data folder by the save at the end.
    const std::string programFolder = ProgramFolder();
    const std::string userFile = UserFolder + UserOptionsName;
    std::string readFrom;
    if (IsRegularFile(userFile)) {
        readFrom = userFile;
    } else {
        readFrom = UserOptionsPath.empty()
            ? FirstRegularFile({CommonFolder + UserOptionsName, programFolder + UserOptionsName})
            : UserOptionsPath;
        AbsentOptionsFiles = {userFile};
    }
    UserOptionsPath = readFrom.empty() ? std::string() : userFile;

    if (!readFrom.empty() && savedFlag != 0)
        SharedOptionsPath.clear();
    else if (SharedOptionsPath.empty())
        SharedOptionsPath =
            FirstRegularFile({UserFolder + SharedOptionsName, CommonFolder + SharedOptionsName,
                              programFolder + SharedOptionsName});

    if (!readFrom.empty() && !SharedOptionsPath.empty()) {
        const QDateTime shared = QFileInfo(QString::fromStdString(SharedOptionsPath)).lastModified();
        const QDateTime user = QFileInfo(QString::fromStdString(readFrom)).lastModified();
        if (shared < user)
            SharedOptionsPath.clear();
    }

    if (!SharedOptionsPath.empty()) {
        ReadOptionsFile(SharedOptionsPath, false);
        OptionsDirty = true;
    }

    // Values read so far stay, whatever the answer; but a user file that did not read whole is
    // not written over until the player saves, and then it is kept aside. Only the file read
    // whole may be replaced by a later save. A file in an old place is never written: one that
    // did not read whole stays there as it is.
    if (readFrom == userFile) {
        RemoveStaleTemporaries(userFile);
        const std::string file = SaveTargetOf(userFile).value_or(std::string());
        FileVersion = 0;
        const std::optional<QByteArray> bytes = ReadOptionsBytes(userFile);
        if (bytes && ReadOptionsData(*this, *bytes, true)) {
            KnownOptionsFile = file;
            StoredHeroes = HallOfFameEntries(*this);
            if (const std::optional<TStoredOptions> stored = ReadStoredOptions(*this, *bytes)) {
                OwnSettingsDigest = DigestOf(stored->Settings);
                StoredSettings = stored->Settings.toStdString();
            }
        } else {
            UserOptionsUnreadable = true;
            UnreadableOptionsFile = file;
        }
    } else if (!readFrom.empty() && ReadOptionsFile(readFrom, true)) {
        OptionsDirty = true;
    }

    if (!regOptionsValid) {
        RegOptions = TRegOptions{};
        RegOptions.Version = static_cast<std::int16_t>(ProgramVersion);
        RegOptions.StyleLetter = 'W';
        RegOptions.SizeLetter = SizeLetterForScreen();
        RegOptions.AltButtonLook = 0;
    }

    // With no file read whole, this copy's settings count as read: a player's save of some then
    // keeps the others that another copy saved meanwhile.
    if (StoredSettings.empty())
        StoredSettings = SettingsOf(*this).toStdString();

    if (OptionsDirty)
        SaveOptions(TOptionsSave::Automatic);
}

bool TGameContext::ReadOptionsFile(const std::string& path, bool user)
{
    FileVersion = 0;
    const std::optional<QByteArray> bytes = ReadOptionsBytes(path);
    return bytes && ReadOptionsData(*this, *bytes, user);
}

bool TGameContext::ReadOptionsFrom(QIODevice& file, bool user)
{
    FileVersion = 0;
    char tag[OptionsTagSize];
    if (!ReadBytes(file, tag, OptionsTagSize))
        return false;
    FileVersion = VersionOfTag(tag);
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

bool TGameContext::ReadStoredHallOfFame(QIODevice& file, std::vector<THighHandEntry>& entries,
                                        std::vector<std::int64_t>* settingEnds)
{
    entries.clear();
    char tag[OptionsTagSize];
    if (!ReadBytes(file, tag, OptionsTagSize))
        return false;
    const std::int32_t version = VersionOfTag(tag);
    // The settings are passed over in the order ReadOptionFields reads them, each end noted.
    std::string text;
    std::int32_t number = 0;
    std::uint32_t color = 0;
    char letter = 0;
    bool flag = false;
    if (settingEnds)
        settingEnds->clear();
    const auto noted = [&](bool read) {
        if (read && settingEnds)
            settingEnds->push_back(file.pos());
        return read;
    };
    const auto string = [&] { return noted(ReadString(text, file)); };
    const auto int32 = [&] { return noted(ReadInt32(file, number)); };
    const auto uint32 = [&] { return noted(ReadUInt32(file, color)); };
    const auto boolean = [&] { return noted(ReadBool(file, flag)); };
    if (!string() || !int32())
        return false;
    for (int seat = 0; seat < SeatCount; ++seat)
        if (!noted(ReadChar(file, letter)) || !string())
            return false;
    if (!int32() || !int32() || !int32() || !boolean() || !boolean())
        return false;
    if (!uint32() || !uint32() || !string() || !boolean())
        return false;
    if (!uint32() || !string() || !boolean())
        return false;
    if (!uint32() || !uint32() || !string() || !boolean())
        return false;
    std::int32_t count = 0;
    if (!ReadInt32(file, number) || !ReadInt32(file, count))
        return false;
    const int stored = std::min<std::int32_t>(count, StoredHeroCount);
    for (int i = 0; i < stored; ++i) {
        THighHandEntry entry;
        if (!ReadInt32(file, entry.Amount))
            return false;
        if (!ReadString(entry.Name, file))
            entry.Name.clear();
        if (version > 100 && !ReadInt32(file, entry.Kind))
            return false;
        entries.push_back(entry);
    }
    return true;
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
    return WriteBytes(file, VersionTag.data(), OptionsTagSize) && WriteOptionSettings(file)
        && WriteHallOfFame(file);
}

bool TGameContext::WriteOptionSettings(QIODevice& file)
{
    bool ok = WriteString(Theme->PicturePath, file) && WriteInt32(file, 1);
    for (int seat = 0; ok && seat < SeatCount; ++seat)
        ok = WriteChar(file, SeatLetters[seat]) && WriteString(PlayerNames[seat], file);
    ok = ok && WriteInt32(file, Intelligence) && WriteInt32(file, Speed) && WriteInt32(file, InitialMoney)
        && WriteBool(file, WaitForKey) && WriteBool(file, ComputerHeroes) && WriteUInt32(file, BorderColor)
        && WriteUInt32(file, TableColor) && WriteString(TablePicturePath, file)
        && WriteBool(file, UseTablePicture) && WriteUInt32(file, PlayerColor)
        && WriteString(PlayerPicturePath, file) && WriteBool(file, UsePlayerPicture)
        && WriteUInt32(file, Theme->BorderColor) && WriteUInt32(file, Theme->BackColor)
        && WriteString(CardBackPath, file) && WriteBool(file, Theme->UseBackPicture);
    return ok;
}

bool TGameContext::WriteHallOfFame(QIODevice& file)
{
    bool ok = WriteInt32(file, 1) && WriteInt32(file, StoredHeroCount);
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

void TGameContext::SaveOptions(TOptionsSave by) { SaveOptionsWith(*this, by, {}); }

void TGameContext::EnterHallOfFame(const std::function<bool()>& enter)
{
    // Without a file there is no stored hall to consult: this copy's list decides.
    if (!IsRegularFile(UserOptionsPath.empty() ? UserFolder + UserOptionsName : UserOptionsPath)) {
        if (enter())
            SaveOptions(TOptionsSave::Automatic);
        return;
    }
    SaveOptionsWith(*this, TOptionsSave::Automatic, enter);
}

void TGameContext::WriteRegOptions()
{
    RegOptions.Version = static_cast<std::int16_t>(ProgramVersion);
    if (const std::unique_ptr<RegKey> key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath)) {
        const std::array<std::uint8_t, RegOptionsSize> bytes = PackRegOptions(RegOptions);
        key->SetBinary(RegOptionsValue, bytes);
    }
}
