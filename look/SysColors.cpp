/*
 * Keeps one process-wide table of the standard colours, indexed by KpSysColor and starting from
 * built-in defaults. Every read and write goes through the same function-local table. ChReset
 * copies the defaults back, and ChFinish copies chosen entries into the application palette. The
 * palette therefore changes only at ChFinish, so writers call ChReset, then SetSColor for the
 * entries they change, then ChFinish.
 */
#include "look/SysColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace {

// One entry per KpSysColor in enum order, since the enum value is the index; the array length
// comes from Count.
constexpr std::array<COLORREF, static_cast<size_t>(KpSysColor::Count)> Defaults = {
    RGB(255, 255, 255),   // Paper
    RGB(255, 255, 255),   // Light
    RGB(240, 240, 240),   // Face
    RGB(49, 106, 197),    // Highlight
    RGB(255, 255, 255),   // HighlightText
    RGB(0, 0, 0),         // Label
    RGB(0, 0, 0),         // Text
    RGB(128, 128, 128),   // Disabled
    RGB(120, 120, 120),   // Shadow
};

std::array<COLORREF, static_cast<size_t>(KpSysColor::Count)>& Table()
{
    // A function-local static is built on first use, so the table already holds the defaults even
    // when another file's static initialisation reads a colour first.
    static auto table = Defaults;
    return table;
}

}

// at() throws std::out_of_range for Count or any cast value outside the enum instead of reading
// past the table.
COLORREF SColor(KpSysColor which) { return Table().at(static_cast<size_t>(which)); }

void SetSColor(KpSysColor which, COLORREF color) { Table().at(static_cast<size_t>(which)) = color; }

void ChReset() { Table() = Defaults; }

void ChFinish()
{
    // Palette calls need a QGuiApplication; with none, or only a QCoreApplication, the table keeps
    // its values but the palette is left alone.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QPalette p = QGuiApplication::palette();
    const auto set = [&p](QPalette::ColorRole role, KpSysColor which) {
        p.setColor(role, ToQColor(SColor(which)));
    };
    set(QPalette::Window, KpSysColor::Face);
    set(QPalette::Button, KpSysColor::Face);
    set(QPalette::AlternateBase, KpSysColor::Face);
    set(QPalette::Base, KpSysColor::Paper);
    set(QPalette::Light, KpSysColor::Light);
    set(QPalette::Midlight, KpSysColor::Light);
    set(QPalette::Mid, KpSysColor::Shadow);
    set(QPalette::Dark, KpSysColor::Shadow);
    set(QPalette::WindowText, KpSysColor::Label);
    set(QPalette::ButtonText, KpSysColor::Label);
    set(QPalette::Text, KpSysColor::Text);
    set(QPalette::Highlight, KpSysColor::Highlight);
    set(QPalette::HighlightedText, KpSysColor::HighlightText);
    // This must follow the set calls above, which set every colour group; it overrides only the
    // Disabled group of the three text roles.
    const QColor disabled = ToQColor(SColorDisabled());
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    QGuiApplication::setPalette(p);
}
