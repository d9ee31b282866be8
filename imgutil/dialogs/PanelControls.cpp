#include "imgutil/dialogs/PanelControls.h"

#include "platform/widgets/ScreenFit.h"

#include <QComboBox>
#include <QFontInfo>
#include <algorithm>

namespace GrlImgUt {

namespace {

// What the dialog's font is larger by than the panels' own.
double FontScale(const QWidget& dialog)
{
    return std::max(1.0, double(QFontInfo(dialog.font()).pixelSize()) / PanelFontPixels);
}

// Room on the dialog's screen, less what its frame and title take; empty without a screen.
QSize ScreenRoom(const QWidget& dialog)
{
    const QRect area = ScreenArea(dialog);
    return area.isValid() ? area.size() - FrameAllowance : QSize();
}

// The share of the screen's height that a panel may take.
constexpr double PanelShare = 0.4;

bool FitsIn(QSize size, QSize room) { return size.width() <= room.width() && size.height() <= room.height(); }

}   // namespace

QRect ScreenArea(const QWidget& dialog) { return WorkAreaOf(dialog); }

TPanelUnits PanelUnitsFor(const QWidget& dialog, int width, int height)
{
    TPanelUnits units{FontScale(dialog)};
    const QSize room = ScreenRoom(dialog);
    if (room.isValid() && width > 0 && height > 0) {
        const TPanelUnits one;
        const double most =
            std::min(room.width() / double(one.Across(width)), room.height() * PanelShare / one.Down(height));
        units.Scale = std::max(1.0, std::min(units.Scale, most));
    }
    return units;
}

QWidget* NewPanel(const TPanelUnits& units, int width, int height)
{
    auto* panel = new QWidget;
    panel->setFixedSize(units.Across(width), units.Down(height));
    QFont font = panel->font();
    font.setPixelSize(units.FontPixels());
    panel->setFont(font);
    return panel;
}

void SizeForFont(QWidget& dialog, QSize normal)
{
    const double scale = FontScale(dialog);
    QSize size(int(normal.width() * scale), int(normal.height() * scale));
    const QSize room = ScreenRoom(dialog);
    if (room.isValid())
        size = size.boundedTo(room);
    dialog.resize(size);
}

void FitOnScreen(QWidget& dialog)
{
    const QSize room = ScreenRoom(dialog);
    if (!room.isValid())
        return;
    QFont font = dialog.font();
    for (int pixels = QFontInfo(font).pixelSize();
         !FitsIn(dialog.minimumSizeHint(), room) && pixels > PanelFontPixels;) {
        font.setPixelSize(--pixels);
        dialog.setFont(font);
    }
    dialog.resize(dialog.size().expandedTo(dialog.minimumSizeHint()).boundedTo(room));
}

namespace {

// How much wider the panel's controls must become for every text to show whole: 1 when they fit.
double TextWidening(const QWidget& panel)
{
    double factor = 1.0;
    for (const QWidget* control : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool hasText = qobject_cast<const QLabel*>(control)
            || qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QGroupBox*>(control)
            || qobject_cast<const QComboBox*>(control);
        if (!hasText || control->width() <= 0)
            continue;
        // A list keeps its smallest size from its first font; its size hint follows the font.
        const int needed = qobject_cast<const QComboBox*>(control)
            ? control->sizeHint().width()
            : std::max(control->sizeHint().width(), control->minimumSizeHint().width());
        factor = std::max(factor, double(needed) / control->width());
    }
    return factor;
}

}   // namespace

void FitTextsAcross(QWidget& panel, const QWidget& dialog)
{
    double factor = TextWidening(panel);
    const int room = ScreenRoom(dialog).width();
    // Too wide for the screen: the panel, its font included, becomes smaller, down to the panels'
    // own size at most, and is fitted again. Not all of a control shrinks with its font (a box's
    // mark does not), so this may take a few rounds.
    for (int round = 0; round < 4 && room > 0 && panel.width() * factor > room; ++round) {
        const int fontPixels = QFontInfo(panel.font()).pixelSize();
        if (fontPixels <= PanelFontPixels)
            break;
        const double r = std::max(double(PanelFontPixels) / fontPixels, room / (panel.width() * factor));
        const auto smaller = [r](int v) { return int(v * r); };
        for (QWidget* control : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = control->geometry();
            control->setGeometry(smaller(g.x()), smaller(g.y()), smaller(g.width()), smaller(g.height()));
        }
        panel.setFixedSize(smaller(panel.width()), smaller(panel.height()));
        QFont font = panel.font();
        font.setPixelSize(std::max(PanelFontPixels, int(fontPixels * r + 0.5)));
        panel.setFont(font);
        factor = TextWidening(panel);
    }
    if (factor <= 1.0)
        return;
    const auto wider = [factor](int v) { return int(v * factor + 0.999); };
    for (QWidget* control : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = control->geometry();
        control->setGeometry(wider(g.x()), g.y(), wider(g.width()), g.height());
    }
    panel.setFixedWidth(wider(panel.width()));
}

TCellLabel::TCellLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TCellLabel::paintEvent(QPaintEvent* event)
{
    if (!text().isEmpty()) {
        QPainter p(this);
        const QRect cell = fontMetrics().boundingRect(contentsRect(), int(alignment()), text());
        p.fillRect(cell, palette().color(QPalette::AlternateBase));
    }
    QLabel::paintEvent(event);
}

TCellGroup::TCellGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
    setAlignment(Qt::AlignHCenter);
}

void TCellGroup::paintEvent(QPaintEvent* event)
{
    QGroupBox::paintEvent(event);
    if (title().isEmpty())
        return;
    // Over the frame: the title's cell, then the title again on it.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    QPainter p(this);
    p.fillRect(label, palette().color(QPalette::AlternateBase));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}   // namespace GrlImgUt
