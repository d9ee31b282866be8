#include "engine/GameContext.h"

#include "engine/GameHelp.h"
#include "engine/GamePrompts.h"
#include "engine/PictureLoad.h"
#include "look/UiGlobals.h"
#include "platform/Folders.h"
#include "platform/Random.h"
#include "platform/Sound.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
const char* const VersionText = "TovakVer01.60";
const char* const DataFolderName = "Tovak/";

// Where a picture of the start goes, and the path that names it now.
std::unique_ptr<GrlImgUt::TDibImage>& PictureSlot(TGameContext& c, TStartPicture which)
{
    return which == StartTable ? c.TablePicture : which == StartPlayer ? c.PlayerPicture : c.Theme->BackPicture;
}

// The reads of the start go once every picture of them has been taken.
void ForgetReadsOnceAllTaken(TGameContext& c)
{
    if (std::find(c.StartPending.begin(), c.StartPending.end(), true) == c.StartPending.end())
        c.StartReads.reset();
}

const std::string& PicturePathOf(const TGameContext& c, TStartPicture which)
{
    switch (which) {
    case StartTheme:
        return c.Theme->PicturePath;
    case StartTable:
        return c.TablePicturePath;
    case StartPlayer:
        return c.PlayerPicturePath;
    default:
        return c.CardBackPath;
    }
}
}

int GamePeriodFor(int speed) { return 750 - 150 * std::clamp(speed, 0, 4); }

TGameContext::TGameContext(TTovScr* owner, TPictureStart start)
    : Owner(owner)
    , PictureStart(start)
{
    ImgSettings = std::make_unique<GrlImgUt::TImgSettings>("Gorlunde\\Tovak");

    static_assert(sizeof("TovakVer01.60") == 14);
    GrlImgUt::TImgSettings::CopyStr(VersionText, VersionTag.data(), VersionTag.size());
    ProgramVersion = 160;
    FileVersion = 160;

    Theme = std::make_unique<TCardTheme>(ImgSettings.get());

    Board = std::make_unique<GrlImgUt::TDibImage>();
    Board->SetBrush(RGB(0, 0, 0));
    Board->SetPen(RGB(0, 0, 0), 1);

    TurnPanelColor = RGB(184, 114, 114);
    PanelColor = RGB(153, 153, 153);
    InkColor = RGB(0, 0, 0);
    PairMatchColor = RGB(238, 238, 0);
    PairColor = RGB(0, 221, 0);
    TripleColor = RGB(238, 0, 0);
    FourColor = RGB(221, 0, 221);

    Board->SetFont("Arial", static_cast<std::int16_t>(UiFontHeight), 400, 0, 0, RGB(0, 0, 0),
                   RGB(153, 153, 153), true);
    if (Board->DC()->GetStretchBltMode() != HALFTONE)
        Board->DC()->SetStretchBltMode(HALFTONE);

    SeatLetters = {'W', 'Y', 'E'};
    PlayerNames = DefaultPlayerNames;

    Intelligence = 1;
    Speed = 1;
    InitialMoney = 30;
    WaitForKey = false;
    ComputerHeroes = true;

    TableColor = RGB(81, 40, 0);
    TablePicturePath.clear();
    UseTablePicture = false;
    PlayerColor = RGB(81, 40, 0);
    PlayerPicturePath.clear();
    UsePlayerPicture = false;
    SoundOn = true;
    BorderColor = RGB(153, 0, 0);

    IntSize = 4;
    BoolSize = 1;
    CharSize = 1;
    ColorSize = 4;
    CardRecSize = 32;

    FindDataFolders();
    // Saved games are the player's own data: they go beside the options, not into the shared
    // (possibly read-only) data folder.
    GameFolder = UserFolder;
    Theme->PicturePath = CommonFolder + "Themes/Seasons.jpg";

    HeroAmounts.fill(0);
    HeroKinds.fill(0);
    HeroNames.clear();

    CardBackPath.clear();
    OptionsDirty = false;

    // Until the options are loaded the interface block holds its defaults.
    RegOptions = TRegOptions{};
    RegOptions.Version = static_cast<std::int16_t>(ProgramVersion);
    RegOptions.StyleLetter = 'W';
    RegOptions.SizeLetter = 'n';

    // Registry values, then the shared and the user options file.
    LoadOptions();

    // The stored pictures are read off this thread, each with settings of its own; only those
    // with a path.
    const auto read = [this](const std::string& path, std::vector<std::string> folders = {}) {
        return path.empty() ? TPictureLoad::TRead{}
                            : TPictureLoad::ReadPicture(*ImgSettings, path, std::move(folders));
    };
    std::vector<TPictureLoad::TRead> reads(StartPictureCount);
    if (start == TPictureStart::Later)
        reads[StartTheme] = read(Theme->PicturePath, TCardTheme::SearchFolders(CommonFolder, UserFolder));
    reads[StartTable] = read(TablePicturePath);
    reads[StartPlayer] = read(PlayerPicturePath);
    reads[StartCardBack] = read(CardBackPath);
    for (int i = 0; i < StartPictureCount; ++i)
        StartPaths[i] = PicturePathOf(*this, static_cast<TStartPicture>(i));
    StartPending.fill(true);
    StartPending[StartTheme] = start == TPictureStart::Later;
    StartReads = std::make_unique<TPictureLoad>(std::move(reads));
    if (start == TPictureStart::Wait)
        TakeStartPictures(std::nullopt);

    MonthTable = StandardMonths;
    ScoreRules = StandardScoreRules;

    // The help pages are embedded in the program and need no initialisation.
    HelpFile = ":/help/";
    HelpCookie = 1;

    Sounds = std::make_unique<TSoundBank>(WaveNames);
    Help = std::make_unique<TGameHelp>();
    Prompts = &HeadlessPrompts();
    Rng = &ProgramRandom();
}

bool TGameContext::TakeStartPictures(std::optional<std::chrono::steady_clock::time_point> deadline)
{
    if (!StartReads || StartTaken)
        return true;
    StartTaken = true;
    bool themeOk = true;
    for (int i = 0; i < StartPictureCount; ++i) {
        const auto which = static_cast<TStartPicture>(i);
        if (!StartPending[which])
            continue;
        std::optional<TLoadedPicture> picture = StartReads->Take(which, deadline);
        if (!picture) {
            // Still being read, and so are those after it: the stand-in shows meanwhile, without
            // a word, for a theme that may yet come; the other pictures are drawn as their colours.
            if (which == StartTheme)
                Theme->TakePicture({});
            break;
        }
        StartPending[which] = false;
        // The loader's answer does not matter for the others: the slot holds what the reader
        // left, which is nothing for a missing file, and then the colour is drawn instead.
        if (which == StartTheme)
            themeOk = Theme->TakePicture(std::move(*picture));
        else
            PictureSlot(*this, which) = std::move(picture->Picture);
    }
    ForgetReadsOnceAllTaken(*this);
    return themeOk;
}

bool TGameContext::StartPicturePending(TStartPicture which) const { return StartPending[which]; }

void TGameContext::WhenStartPictureRead(std::function<void()> notify)
{
    if (StartReads)
        StartReads->WhenRead(std::move(notify));
}

std::vector<TLatePicture> TGameContext::TakeLatePictures()
{
    std::vector<TLatePicture> taken;
    // Before the first take, that take has them.
    if (!StartReads || !StartTaken)
        return taken;
    for (int i = 0; i < StartPictureCount; ++i) {
        const auto which = static_cast<TStartPicture>(i);
        if (!StartPending[which])
            continue;
        // They come in their order: one not read yet is taken, with those after it, at its news.
        std::optional<TLoadedPicture> picture = StartReads->Take(which, std::chrono::steady_clock::now());
        if (!picture)
            break;
        StartPending[which] = false;
        if (PicturePathOf(*this, which) != StartPaths[which])
            continue;
        if (which == StartTheme) {
            taken.push_back({which, Theme->TakePicture(std::move(*picture))});
        } else if (picture->Picture) {
            PictureSlot(*this, which) = std::move(picture->Picture);
            taken.push_back({which, picture->Read});
        }
    }
    ForgetReadsOnceAllTaken(*this);
    if (WhenLatePicture)
        for (const TLatePicture& late : taken)
            WhenLatePicture(late);
    return taken;
}

TLatePictureWatch::TLatePictureWatch(TGameContext& context, std::function<void(const TLatePicture&)> listener)
    : Context(context)
    , Previous(std::exchange(context.WhenLatePicture, std::move(listener)))
{
}

TLatePictureWatch::~TLatePictureWatch() { Context.WhenLatePicture = std::move(Previous); }

TGameContext::~TGameContext()
{
    // A read still going is left to end on its own; its news reach nobody from here on.
    StartReads.reset();
    // The theme and the surfaces go before the image settings, which write their options back.
    Board.reset();
    TablePicture.reset();
    PlayerPicture.reset();
    Theme.reset();
    ImgSettings.reset();
    if (HelpCookie != 0 && Help)
        Help->Close();
}

std::string TGameContext::DataFolderFrom(const std::string& systemFolder)
{
    if (systemFolder.empty())
        return ProgramFolder() + DataFolderName;
    return WithTrailingSeparator(systemFolder) + DataFolderName;
}

void TGameContext::FindDataFolders()
{
    CommonFolder = DataFolderFrom(CommonDataFolder());
    UserFolder = DataFolderFrom(UserDataFolder());
}

void TGameContext::ShowHelpTopic(const std::string& topic)
{
    if (Help)
        Help->ShowTopic(topic);
}

bool TGameContext::PlayWave(const std::string& name) { return Sounds ? Sounds->Play(name) : false; }

void TGameContext::PreloadSounds()
{
    if (Sounds)
        Sounds->Preload();
}

THighHandEntry TGameContext::HeroEntry(int i) const
{
    THighHandEntry entry;
    if (i < 0 || i >= HeroCount)
        return entry;
    entry.Amount = HeroAmounts[i];
    entry.Kind = HeroKinds[i];
    if (static_cast<std::size_t>(i) < HeroNames.size())
        entry.Name = HeroNames[i];
    return entry;
}
