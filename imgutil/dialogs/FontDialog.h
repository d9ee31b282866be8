#pragma once
// The image library's font chooser.
#include <cstdint>
#include <string>

class QWidget;

namespace GrlImgUt {

// Shows the font dialog starting from the given font; on true the arguments hold the choice, on
// false (cancelled) they are unchanged. flags are accepted for the callers' sake and have no
// effect here.
bool ChooseFontDlg(QWidget* owner, std::string& face, std::int16_t& points, std::int16_t& weight,
                   std::uint8_t& italic, std::uint8_t& charset, std::uint32_t flags);

}
