#pragma once
// The save dialog for pictures: the file dialog with a panel above its list where the user picks
// the format (the picture's own or a default one), the JPEG quality and the TIFF compression and,
// in a wider panel, whether and where a remake script goes with the picture. The choices are kept
// in the image options, which the picture writers read.
#include "imgutil/dialogs/FileDialogs.h"

#include <QPointer>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace GrlImgUt {

class TSvImgDlg : public TOpSvDlg {
public:
    // The panel's controls, by the ids of the panel's layout.
    enum : int {
        IdCompressionText = 50,
        IdCompression = 51,
        IdQualityText = 60,
        IdQuality = 61,
        IdQualityRange = 62,   // wider panel only
        IdOwnFormat = 71,
        IdUseFormat = 72,
        IdFormats = 73,
        IdFormatBox = 77,
        IdBackdrop = 88,
        IdSaveScript = 101,   // wider panel only, as are the three below
        IdScriptText = 103,
        IdScriptPlace = 104,
        IdScriptBox = 111,
    };

    // The TIFF compressions offered, in the list's order, with the code that each stands for.
    struct TCompression {
        std::string_view Name;
        std::int32_t Code;
    };
    static constexpr std::array<TCompression, 6> Compressions{{
        {"None", 1},
        {"Deflate", 32946},
        {"JPEG", 7},
        {"Packbits", 32773},
        {"PixarLog", 32909},
        {"LZW", 5},
    }};
    // Where a remake script goes, by its index.
    static constexpr std::array<std::string_view, 3> ScriptPlaces{"Save With Image", "Prompt For Name",
                                                                  "In Remake Directory"};

    char FilterMode = 0;                // the filter letter of the last Execute
    std::string DefaultExtension;       // what the dialog appends to a name typed without one (no dot)
    std::string FormatExtension;        // the picture's own format (no dot)
    std::string SaveExtension;          // the chosen default format (no dot)
    bool WithScript = false;            // the wider panel, with the script's choices
    bool UseFormat = false;             // save in SaveExtension rather than in the picture's own format
    bool Accepted = false;              // the last Execute ended with a file
    std::uint8_t SaveScript = 0;        // "Save Remake Script"
    std::uint8_t ScriptPlace = 0;       // an index of ScriptPlaces
    std::int32_t JpegQuality = 0;       // 1 to 100
    std::int32_t TiffCompression = 0;   // a TIFF compression code

    // The choices start from the settings' image options.
    TSvImgDlg(QWidget* owner, TImgSettings* settings, bool withScript);
    // Stores the choices in the image options when they differ from them, even after a cancel;
    // the default format only after a file was chosen.
    ~TSvImgDlg();

    // path: the proposed name on entry, the chosen path on true; unchanged on false. The filter is
    // taken from the settings by filterMode ('b' pictures and videos, 'v' videos, any other letter
    // pictures). defaultExtension (no dot) is appended to a name typed without one until the format
    // choice changes it; formatExtension is the picture's own format ("jpg" when empty).
    bool Execute(std::string& path, const std::string& title, const std::string& initialFolder,
                 char filterMode, const std::string& defaultExtension, const std::string& formatExtension);

    void InitDone() override;
    bool CtlColor(QPalette& palette, QWidget* control) override;
    void Command(int id) override;

    // The panel's control of an id while the dialog runs; null otherwise.
    QWidget* Control(int id) const;

private:
    // Builds the panel for dialog, which owns it once it is added.
    QWidget* MakePanel(const QWidget& dialog);
    // After a change of format: the extension the dialog appends and the one of a typed name.
    void UpdateExtension();

    std::map<int, QPointer<QWidget>> Controls;
};

}   // namespace GrlImgUt
