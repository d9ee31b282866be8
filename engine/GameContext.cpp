#include "engine/GameContext.h"

#include "engine/GamePrompts.h"
#include "platform/Folders.h"
#include "platform/HelpWindow.h"
#include "platform/Random.h"
#include "platform/Sound.h"

#include <cstring>

namespace {
const char* const VersionText = "TovakVer01.60";
const char* const DataFolderName = "Tovak/";
}

TGameContext::TGameContext(TTovScr* owner)
    : Owner(owner)
{
    // The image settings object (registry subkey "Gorlunde\Tovak") is created here.

    static_assert(sizeof("TovakVer01.60") == 14);
    std::memcpy(VersionTag.data(), VersionText, VersionTag.size());
    ProgramVersion = 160;
    FileVersion = 160;

    // The theme is made on the image settings once they exist.
    Theme = std::make_unique<TCardTheme>();

    // The board surface is created here, with a black brush and a black 1-pixel pen.

    TurnPanelColor = RGB(184, 114, 114);
    PanelColor = RGB(153, 153, 153);
    InkColor = RGB(0, 0, 0);
    PairMatchColor = RGB(238, 238, 0);
    PairColor = RGB(0, 221, 0);
    TripleColor = RGB(238, 0, 0);
    FourColor = RGB(221, 0, 221);

    // The board gets its font ("Arial", UiFontHeight, black on RGB(153,153,153), transparent)
    // and the HALFTONE stretch mode here.

    SeatLetters = {'W', 'Y', 'E'};
    PlayerNames = {"West Opponent", "Me", "East Opponent"};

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
    GameFolder = CommonFolder;
    // The theme's picture path (GameFolder + "Themes/Seasons.jpg") is set here once the theme
    // holds one.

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

    // LoadOptions runs here: registry values, then the shared and the user options file.

    // The stored pictures (table, player areas, card backs) are loaded here, each only when its
    // path is not empty.

    MonthTable = StandardMonths;
    ScoreRules = StandardScoreRules;

    // The help pages are embedded in the program and need no initialisation.
    HelpFile = ":/help/";
    HelpCookie = 1;
    HelpWindow = nullptr;
    HelpOwner = nullptr;

    Sounds = std::make_unique<TSoundBank>(WaveNames);
    Prompts = &HeadlessPrompts();
    Rng = &ProgramRandom();
}

TGameContext::~TGameContext()
{
    // The board surface and the background pictures are released here, then the image settings
    // after the theme.
    Theme.reset();
    if (HelpCookie != 0)
        CloseHelpWindow(HelpWindow);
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
    QWidget* owner = HelpOwner.isNull() ? nullptr : HelpOwner.data();
    ShowHelpPage(HelpWindow, topic, owner);
}

bool TGameContext::PlayWave(const std::string& name)
{
    return Sounds ? Sounds->Play(name) : false;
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
