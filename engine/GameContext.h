#pragma once
// The program's one settings-and-resources object: seat letters and names, game options,
// colours, picture paths, data folders, the month, scoring and card tables, the hall of fame,
// help state and the interface-size block. The main window makes it once and keeps it for the
// whole run.
#include "engine/CardTheme.h"
#include "engine/Cards.h"
#include "platform/Color.h"
#include "platform/Font.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFile;
class QIODevice;
class TSafeFile;
class TTovScr;
class TGameHelp;
class TGamePrompts;
class TPictureLoad;
class TRandomSource;
class TSoundPlayer;

constexpr int HeroCount = 10;
constexpr std::int32_t HeroHuman = 111;
constexpr std::int32_t HeroMachine = 222;

// The 28-byte interface size and look block, stored as one registry value.
struct TRegOptions {
    std::int16_t Version = 0;         // ProgramVersion whenever the block is written
    std::uint8_t AltButtonLook = 0;   // 0 or 1
    std::uint8_t Reserved1 = 0;
    char StyleLetter = 0;   // 'W' normally
    char SizeLetter = 0;    // n, l, j, h, e, g, c or s
    std::array<std::uint8_t, 22> Reserved2{};
};
static_assert(sizeof(TRegOptions) == 28);

// One hall-of-fame entry, as the three parallel arrays of the context hold it.
struct THighHandEntry {
    std::int32_t Amount = 0;   // below 1: empty
    std::string Name;
    std::int32_t Kind = 0;   // HeroHuman or HeroMachine

    bool operator==(const THighHandEntry&) const = default;
};

// Who saves the options, and so what the save may change in the user file when another running
// copy of the game has saved its settings there since this copy last did.
enum class TOptionsSave {
    // The Save of Options or Themes: the settings this copy changed since it last read or wrote
    // the file; every other one as the file holds it now, which this copy then takes over.
    ByPlayer,
    // The Save of High Hands: only the hall of fame; the settings stay as the file holds them.
    HallOfFameByPlayer,
    // The game itself (the hand end, the start-up): only the hall of fame, as above; and it never
    // writes over a user file that could not be read, where the player's saves keep that aside.
    Automatic,
};

// How the constructor loads the pictures. Wait: it reads the table, player and card-back pictures
// and waits for them; the theme picture is loaded later (TCardTheme::LoadPicture). Later: it starts
// reading the theme picture and those three, one after another off this thread, for
// TakeStartPictures and TakeLatePictures to take: the main window, which must not wait long.
enum class TPictureStart { Wait, Later };

// The pictures of the start, in the order they are read: the theme first, for the first frame.
enum TStartPicture { StartTheme, StartTable, StartPlayer, StartCardBack, StartPictureCount };

// A picture of the start taken after the first take (TGameContext::TakeLatePictures).
struct TLatePicture {
    TStartPicture Which = StartTheme;
    bool Read = false;   // a usable picture came; a theme not read has its stand-in
};

// The game timer's period in a game: 750 ms at speed 0 down to 150 ms at speed 4. Speeds outside
// 0 to 4 (from a damaged options file) count as the nearest of them, so the period stays positive.
int GamePeriodFor(int speed);

// The program's sounds, each a WAV file of that name.
inline const std::vector<std::string> WaveNames{"CALLGO",   "CARDDOWN", "COLLTRIP", "COMPWON", "CONGRATS",
                                                "DRUMROLL", "MADETRIP", "PULLPLNS", "WONHAND"};

// The seats' names until the player gives others.
inline const std::array<std::string, SeatCount> DefaultPlayerNames{"West Opponent", "Me", "East Opponent"};

class TGameContext {
public:
    explicit TGameContext(TTovScr* owner, TPictureStart start = TPictureStart::Wait);
    ~TGameContext();
    TGameContext(const TGameContext&) = delete;
    TGameContext& operator=(const TGameContext&) = delete;

    // Takes the pictures whose reads the constructor started, waiting for them until `deadline` at
    // most (with none, as long as they take): the table, player and card-back pictures into their
    // slots, and after a Later start the theme picture into the theme (TCardTheme::TakePicture).
    // A picture whose read did not end by then (even one that ended while an earlier picture was
    // being taken) is left to its read: TakeLatePictures takes it once it is ready; meanwhile the
    // colour is drawn for it, and a theme has its stand-in. False only when the theme picture was
    // read and is unusable: that deserves the warning. Only the first call takes anything.
    bool TakeStartPictures(std::optional<std::chrono::steady_clock::time_point> deadline);
    // Whether a picture of the start is still being read, or waits its turn.
    bool StartPicturePending(TStartPicture which) const;
    // Told, on the reading thread, each time a picture of the start has been read, until the
    // context goes (never after its destructor has begun); it should only pass the news on to
    // the thread that owns the context, which then calls TakeLatePictures.
    void WhenStartPictureRead(std::function<void()> notify);
    // Takes the pictures of the start read since the last take, in their order, on the thread that
    // owns the context. One whose place the player has filled since (its path is no longer the one the
    // read started with) is dropped: the player's choice stands. Answers those taken; a table,
    // player or card-back picture that could not be read changes nothing and is not answered.
    // WhenLatePicture hears of each answered one after it is in place.
    std::vector<TLatePicture> TakeLatePictures();
    // Whoever shows the pictures besides the board (an open dialog); empty when nobody.
    std::function<void(const TLatePicture&)> WhenLatePicture;

    // Sets CommonFolder and UserFolder, each ending in "Tovak/".
    void FindDataFolders();
    // The data folder below a system folder: `systemFolder` + "Tovak/", or the program folder +
    // "Tovak/" when the system folder could not be found (empty).
    static std::string DataFolderFrom(const std::string& systemFolder);

    // Opens the help at a topic page ("TovGoS.htm", ...); an empty topic opens the contents.
    // Only one help window is open at a time.
    void ShowHelpTopic(const std::string& topic);

    // Starts one of the program's sounds (WaveNames) without waiting. Callers test SoundOn first.
    bool PlayWave(const std::string& name);
    // Readies the sounds so that the first one plays without delay; the main window calls it once
    // its first frame is on screen.
    void PreloadSounds();

    // Entry i of the hall of fame; a missing name counts as empty.
    THighHandEntry HeroEntry(int i) const;

    // Interface scale, fonts and text utilities.
    // Applies an interface size (n, l, j, h, e, g, c or s; any other letter sizes as n) and a
    // look to the interface globals, the application font and the standard colours.
    void SetUiScale(char styleLetter, char sizeLetter, bool altButtonLook);
    // The card width for a board size; with apply, the theme's card and token sizes too.
    int FitCardSize(int boardWidth, int boardHeight, bool apply);
    // Selects the "Arial" board font into Board.
    void SelectBoardFont(int points, COLORREF textColor, bool bold, bool transparent, COLORREF backColor);
    // The text shortened to fit `maxWidth` pixels in `font`: its first three characters, "..."
    // and the longest end that fits.
    static std::string ShortenText(const std::string& text, int maxWidth, const TFont& font);
    // Local date and time as 14 digits, yyyymmddhhmmss.
    static std::string MakeTimeStamp();
    static std::string MakeTimeStamp(const std::tm& at);

    // ---- Options storage and saved-game files (OptionsStore.cpp, SavedGame.cpp) ----
    // Reads the registry values and the options files; the constructor runs it once.
    void LoadOptions();
    // Writes the user options file and records it in the registry; says so when it cannot.
    void SaveOptions(TOptionsSave by = TOptionsSave::ByPlayer);
    // The end of a hand: `enter` decides whether the hand enters the hall of fame, and makes a
    // computer's entry, on the hall as the user file holds it now (merged in under the lock the
    // save takes), so that room another running copy made counts. When it answers true, the hall
    // is saved, as the game saves it, in the same turn.
    void EnterHallOfFame(const std::function<bool()>& enter);
    // Stores RegOptions in the registry.
    void WriteRegOptions();
    bool ReadOptionsFile(const std::string& path, bool user);
    // The tag, then the fields, from an open file.
    bool ReadOptionsFrom(QIODevice& file, bool user);
    bool ReadOptionFields(QIODevice& file, bool user);
    bool ReadString(std::string& target, QIODevice& file);
    // The hall of fame of an options file, leaving every setting of the context alone. With
    // settingEnds, also where each setting ends: the settings are the bytes from the tag's end
    // to the last of them.
    bool ReadStoredHallOfFame(QIODevice& file, std::vector<THighHandEntry>& entries,
                              std::vector<std::int64_t>* settingEnds = nullptr);
    // Writes the tag and every field; false when any write was incomplete.
    bool WriteOptionFields(QIODevice& file);
    // The two parts of the fields after the tag: the settings, then the hall of fame.
    bool WriteOptionSettings(QIODevice& file);
    bool WriteHallOfFame(QIODevice& file);
    bool WriteString(const std::string& text, QIODevice& file);
    // True when the path is empty or names a picture file, possibly after moving it into
    // subFolder ("Themes/") of a data folder.
    bool ResolvePicturePath(std::string& path, const std::string& subFolder);
    // The saved-game header: a new file to write the body into, or an open file read past it.
    std::unique_ptr<TSafeFile> CreateGameFile(const std::string& path);
    std::unique_ptr<QFile> OpenGameFile(const std::string& path);
    // The user options file could not be read at start-up: it is not written over unseen, and the
    // next save keeps it aside as "<name>.bad" (or ".bad.1" ..., beside those kept before).
    bool UserOptionsUnreadable = false;
    // The user options file (links followed) that this run read whole or wrote, and the one it
    // could not read: the only files that stand already which a save may replace.
    std::string KnownOptionsFile;
    std::string UnreadableOptionsFile;
    // Where this run looked for the user file at start and found none: a file that another
    // running copy made there since may be replaced too, once it reads whole.
    std::vector<std::string> AbsentOptionsFiles;
    // The hall of fame as this run last read or wrote it in KnownOptionsFile; what another running
    // copy changed there since is merged in at the next save.
    std::vector<THighHandEntry> StoredHeroes;
    // A digest of the settings that the user file holds as this run last read them there or wrote
    // them from its own values; empty while the file holds another copy's. As long as the file
    // still holds them, no other copy has saved settings since, and a save of the hall of fame
    // alone writes this run's values, as when it runs alone.
    std::string OwnSettingsDigest;
    // The settings' bytes as this run last read them in the user file or wrote them there (its
    // own values at start when it read none): a setting that differs from them is one this run
    // changed, which the player's save writes; the others it takes from the file.
    std::string StoredSettings;
    // ---- end of options storage and saved-game files ----

    TTovScr* Owner = nullptr;
    std::unique_ptr<TCardTheme> Theme;
    std::array<char, 14> VersionTag{};
    std::array<char, SeatCount> SeatLetters{'W', 'Y', 'E'};
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
    std::int32_t ProgramVersion = 160;
    std::int32_t FileVersion = 160;
    std::int32_t BoardWidth = 0;
    std::int32_t BoardHeight = 0;
    std::int32_t Intelligence = 1;   // 0 Stupid, 1 Average, 2 Sharp
    std::int32_t Speed = 1;          // 0 to 4
    std::int32_t InitialMoney = 30;
    std::int32_t IntSize = 4;
    std::int32_t BoolSize = 1;
    std::int32_t CharSize = 1;
    std::int32_t ColorSize = 4;
    std::int32_t CardRecSize = 32;
    std::unique_ptr<GrlImgUt::TImgSettings> ImgSettings;
    std::string CommonFolder;      // the shared data beside the program (or installed), read only
    std::string UserFolder;        // the player's data: options, hall of fame, saved games
    std::string UserOptionsPath;   // the user options file; saves go here, in UserFolder
    std::string SharedOptionsPath;
    std::string GameFolder;   // where the saved-game dialogs open; UserFolder at first
    std::array<std::string, SeatCount> PlayerNames = DefaultPlayerNames;
    bool InputEnabled = false;   // the main window sets it once it stands
    bool OptionsDirty = false;
    bool WaitForKey = false;
    bool ComputerHeroes = true;
    bool UseTablePicture = false;
    bool UsePlayerPicture = false;
    bool SoundOn = true;
    COLORREF BorderColor = RGB(153, 0, 0);
    COLORREF TableColor = RGB(81, 40, 0);
    COLORREF PlayerColor = RGB(81, 40, 0);
    COLORREF InkColor = RGB(0, 0, 0);
    COLORREF TurnPanelColor = RGB(184, 114, 114);
    COLORREF PanelColor = RGB(153, 153, 153);
    COLORREF PairMatchColor = RGB(238, 238, 0);
    COLORREF PairColor = RGB(0, 221, 0);
    COLORREF TripleColor = RGB(238, 0, 0);
    COLORREF FourColor = RGB(221, 0, 221);
    std::string TablePicturePath;
    std::string PlayerPicturePath;
    std::string CardBackPath;
    std::unique_ptr<GrlImgUt::TDibImage> Board;
    std::unique_ptr<GrlImgUt::TDibImage> TablePicture;
    std::unique_ptr<GrlImgUt::TDibImage> PlayerPicture;
    // The reads of the start (TPictureStart) until every picture is taken, with the path each
    // read started with and whether it is still to be taken.
    TPictureStart PictureStart = TPictureStart::Wait;
    std::unique_ptr<TPictureLoad> StartReads;
    std::array<std::string, StartPictureCount> StartPaths;
    std::array<bool, StartPictureCount> StartPending{};
    bool StartTaken = false;   // TakeStartPictures has run
    std::array<TMonthDef, MonthCount> MonthTable{};
    std::array<TScoreRule, ScoreRuleCount> ScoreRules{};
    std::array<TCardInfo, CardCount> Cards{};
    std::array<std::int32_t, HeroCount> HeroAmounts{};
    std::array<std::int32_t, HeroCount> HeroKinds{};
    std::vector<std::string> HeroNames;
    std::string HelpFile;           // where the help pages live
    std::uint32_t HelpCookie = 0;   // not 0 once the help is ready
    TRegOptions RegOptions;

    // Where the engine's sounds, help, modal windows and random draws go; the main window and
    // tests replace them.
    std::unique_ptr<TSoundPlayer> Sounds;
    std::unique_ptr<TGameHelp> Help;   // the help window and its owner
    TGamePrompts* Prompts = nullptr;   // not owned
    TRandomSource* Rng = nullptr;      // not owned
};

// Gives TGameContext::WhenLatePicture to a listener for as long as it lives, then back to the one
// that had it: a dialog that shows pictures of the context watches for those that come late.
class TLatePictureWatch {
public:
    TLatePictureWatch(TGameContext& context, std::function<void(const TLatePicture&)> listener);
    ~TLatePictureWatch();
    TLatePictureWatch(const TLatePictureWatch&) = delete;
    TLatePictureWatch& operator=(const TLatePictureWatch&) = delete;

private:
    TGameContext& Context;
    std::function<void(const TLatePicture&)> Previous;
};
