#include "ui/AboutBox.h"

#include "engine/GameContext.h"
#include "imgutil/ImgSettings.h"
#include "kit/KpGeometry.h"
#include "kit/KpScreenFit.h"
#include "look/GrlPix.h"
#include "look/UiGlobals.h"

#include <QBuffer>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int KeyEnter = 13;
constexpr int PinchCursor = 46;   // "HndPinch"
constexpr int AnimationPeriod = 100;
// After this many steps in all the animation stops and the picture gets its own colours back.
constexpr int FullRun = 384;

constexpr COLORREF LabelInk = RGB(192, 192, 192);
constexpr COLORREF TextInk = RGB(187, 187, 187);
constexpr COLORREF FaceColor = RGB(111, 44, 44);
constexpr COLORREF HotColor = RGB(33, 66, 101);

// Our own picture is small; anything far larger is not it.
constexpr int PictureLimit = 4096;
constexpr qint64 ResourceLimit = 8 * 1024 * 1024;

void SetUpLabel(KpText& label, const char* text, int x, int y, int cx, int cy, const TFont& font,
                COLORREF ink, Qt::Alignment alignment)
{
    label.SetBaseRect(x, y, cx, cy);
    label.setText(text);
    label.setFont(ToQFont(font));
    label.DefaultInk = ink;
    label.SetInk(ink);
    label.setAlignment(alignment | Qt::AlignVCenter);
}

// The interface face is a little wider than the layout was drawn for: a text wider than its label
// widens the label away from the side the text is aligned to, so that the text keeps its place and
// shows whole.
void WidenToText(KpText& label)
{
    const int extra =
        QFontMetrics(label.font()).horizontalAdvance(label.text()) - label.contentsRect().width();
    if (extra <= 0)
        return;
    const QRect r = label.geometry();
    const int left = (label.alignment() & Qt::AlignRight) ? extra
        : (label.alignment() & Qt::AlignHCenter)          ? extra / 2
                                                          : 0;
    label.setGeometry(r.x() - left, r.y(), r.width() + extra, r.height());
}

// The surface's bottom-up BGR rows from a picture.
std::unique_ptr<GrlImgUt::TDibImage> SurfaceFrom(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    auto surface = std::make_unique<GrlImgUt::TDibImage>();
    if (rgb.isNull() || !surface->Create(rgb.width(), rgb.height(), 0, 0) || !surface->Bits)
        return nullptr;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* from = rgb.constScanLine(y);
        std::uint8_t* to = surface->Row(rgb.height() - 1 - y);
        for (int x = 0; x < rgb.width(); ++x) {
            to[3 * x + 0] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x + 0];
        }
    }
    return surface;
}

}   // namespace

// ---------------------------------------------------------------------------------------------

WAImgBox::WAImgBox(QWidget* parent)
    : KpPanel(parent)
{
    Timer.setInterval(AnimationPeriod);
    QObject::connect(&Timer, &QTimer::timeout, this, [this] { AnimateStep(); });
}

void WAImgBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (Image && Context && Context->ImgSettings) {
        Dc dc(p, width(), height());
        const Brush previous = dc.SelectBrush(CreateSolidBrush(BrushColor));
        RECT r{0, 0, width(), height()};
        Context->ImgSettings->DrawImage(dc, Image.get(), r, true, 1, false, true, 0);
        dc.SelectBrush(previous);
        return;
    }
    p.fillRect(rect(), ToQColor(DefaultPanelColor));
}

void WAImgBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        ToggleAnimation();
        update();
    }
    event->accept();
}

void WAImgBox::ToggleAnimation()
{
    if (Animating) {
        // The picture keeps the colours of its last step; the cycle goes on from there next time.
        Timer.stop();
        Animating = false;
        return;
    }
    if (!Image)
        return;
    if (!Source) {
        Source = std::make_unique<GrlImgUt::TDibImage>();
        if (!Source->CopyFrom(*Image)) {
            Source.reset();
            return;
        }
    }
    Timer.start();
    Animating = true;
}

std::array<int, 3> WAImgBox::Offsets(int step, int phaseSteps, const std::array<std::int32_t, 3>& multipliers)
{
    const int n = phaseSteps > 0 ? phaseSteps : 1;
    const int phase = (step - 1) / n;
    const int t = step - phase * n - 1;
    std::array<int, 3> offsets{};
    for (int c = 0; c < 3; ++c) {
        int offset = multipliers[static_cast<std::size_t>((phase + c) % 3)] * t;
        if (offset > 255)
            offset %= 255;
        offsets[static_cast<std::size_t>(c)] = offset;
    }
    return offsets;
}

int WAImgBox::ShiftedChannel(int source, int offset)
{
    int c = source + offset;
    if (c > 255)
        c -= 255;
    return c > 127 ? 289 - c : c + 34;
}

void WAImgBox::AnimateStep()
{
    if (!Image || !Source || !Animating || !Image->Bits || !Source->Bits || Image->Width != Source->Width
        || Image->Height != Source->Height)
        return;
    const int n = PhaseSteps > 0 ? PhaseSteps : 1;
    ++Step;
    if (Step > 3 * n)
        Step = 1;
    if (Step < 1)
        Step = 3 * n;
    const std::array<int, 3> offsets = Offsets(Step, n, Multipliers);

    // One table per channel: every pixel of that channel maps the same way.
    std::array<std::array<std::uint8_t, 256>, 3> shifted{};
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            shifted[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>(ShiftedChannel(v, offsets[static_cast<std::size_t>(c)]));
    for (int r = 0; r < Image->Height; ++r) {
        const std::uint8_t* from = Source->Row(r);
        std::uint8_t* to = Image->Row(r);
        for (int x = 0; x < 3 * Image->Width; ++x)
            to[x] = shifted[static_cast<std::size_t>(x % 3)][from[x]];
    }

    if (++Ticks > FullRun - 1) {
        ToggleAnimation();
        Ticks = 0;
        Image->CopyFrom(*Source);
    }
    update();
    repaint();
}

// ---------------------------------------------------------------------------------------------

QSize TTovAbout::SizeAt(float scaleX, float scaleY) { return {KpScale(293, scaleX), KpScale(210, scaleY)}; }

TTovAbout::TTovAbout(TGameContext* context, QWidget* owner)
    : QDialog(owner)
    , InfoPanel(this)
    , RegPanel(this)
    , DonePanel(this)
    , Picture(&InfoPanel)
    , LinkButton(&InfoPanel)
    , DoneButton(&DonePanel)
    , TitleLabel(&InfoPanel)
    , TmLabel(&InfoPanel)
    , VersionLabel(&InfoPanel)
    , CreditLabel1(&InfoPanel)
    , CreditLabel2(&InfoPanel)
    , WebLabel(&InfoPanel)
    , RegLabel(&RegPanel)
{
    Context = context;
    setWindowTitle("About Tovak");
    BackColor = RGB(36, 36, 36);
    setFixedSize(SizeAt(1, 1));
    KpKeepOnScreen(*this);

    // The upper panel: the picture, the title with its mark, the version, the credits, the link.
    InfoPanel.SetBaseRect(8, 8, 277, 136, true);
    InfoPanel.SetFrame(KpFrameKind::Inset);
    InfoPanel.AddFrame(KpFrameKind::Outset);
    Picture.SetBaseRect(14, 6, 80, 120, true);
    Picture.Context = context;
    Picture.Owner = this;
    const QImage pinch = GrlPix::Get(PinchCursor);
    if (!pinch.isNull()) {
        const QPoint hot = GrlPix::HotSpot(PinchCursor);
        Picture.setCursor(QCursor(QPixmap::fromImage(pinch), hot.x(), hot.y()));
    }
    SetUpLabel(TitleLabel, "Tovak!", 147, 16, 60, 18, UiFont.WithBold().WithHeight(17), LabelInk,
               Qt::AlignRight);
    SetUpLabel(TmLabel, "TM", 209, 15, 16, 14, UiFont.WithBold().WithHeight(UiFontHeight - 3), LabelInk,
               Qt::AlignLeft);
    // The interface face is taller than its pixel size: drawn from the top, the title and its mark
    // lose only the descent, which they do not use, instead of the tops of their letters.
    TitleLabel.setAlignment(Qt::AlignRight | Qt::AlignTop);
    TmLabel.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetUpLabel(VersionLabel, "Version 1.6 (64-Bit)", 128, 28, 126, 15, UiFont, TextInk, Qt::AlignHCenter);
    SetUpLabel(CreditLabel1, "A Gorlunde card game", 119, 58, 128, 15, UiFont, TextInk, Qt::AlignHCenter);
    SetUpLabel(CreditLabel2, "Art made in house", 134, 73, 102, 15, UiFont, TextInk, Qt::AlignHCenter);
    SetUpLabel(WebLabel, "Web Site:", 108, 102, 51, 15, UiFont, TextInk, Qt::AlignLeft);
    LinkButton.SetBaseRect(162, 101, 98, 17);
    LinkButton.setText(MakerWebLabel);
    LinkButton.setFont(ToQFont(UiFont.WithUnderline()));
    LinkButton.SetColors(RGB(102, 136, 221), 0, FaceColor, HotColor);
    QObject::connect(&LinkButton, &QAbstractButton::clicked, this, [this] { OpenWebSite(); });

    // The registration line and "Done".
    RegPanel.SetBaseRect(8, 152, 277, 20, true);
    SetUpLabel(RegLabel, "Registered to:  You!", 0, 0, 277, 20, UiFont, LabelInk, Qt::AlignHCenter);
    RegLabel.SetFrame(KpFrameKind::Inset);
    RegLabel.SetPaper(RGB(0, 0, 0), false);
    DonePanel.SetBaseRect(119, 180, 54, 22, true);
    DoneButton.SetBaseRect(0, 0, 54, 22);
    DoneButton.setText("Done");
    DoneButton.setFont(ToQFont(UiFont.WithBold().WithUnderline()));
    DoneButton.SetColors(RGB(221, 221, 102), 0, FaceColor, HotColor);
    QObject::connect(&DoneButton, &QAbstractButton::clicked, this, [this] { close(); });

    // Any size but Normal scales the box; the title and its mark are then centred together over
    // the first credit line.
    if (UiSizeLetter != 'n') {
        setFixedSize(SizeAt(UiScaleX, UiScaleY));
        InfoPanel.Rescale(true);
        Picture.Rescale(true);
        RegPanel.Rescale(true);
        DonePanel.Rescale(true);
        TitleLabel.setFont(ToQFont(UiFont.WithBold().WithHeight(UiFontHeight + 3)));
        const TFont tm = UiFont.WithHeight(UiFontHeight - 3);
        TmLabel.setFont(ToQFont(tm));
        const int tmw = QFontMetrics(ToQFont(tm)).horizontalAdvance("TM");
        const int cw = QFontMetrics(ToQFont(UiFont)).horizontalAdvance(CreditLabel1.text());
        const int tl = TitleLabel.width();
        const int x = (cw - tl - tmw - 2) / 2 + CreditLabel1.x();
        TitleLabel.move(x, TitleLabel.y());
        TmLabel.move(x + tl + 2, TmLabel.y());
        LinkButton.setFont(ToQFont(UiFont.WithUnderline()));
        DoneButton.setFont(ToQFont(UiFont.WithBold().WithUnderline()));
    }

    for (KpText* label : {&TitleLabel, &TmLabel, &VersionLabel, &CreditLabel1, &CreditLabel2, &WebLabel})
        WidenToText(*label);
    // The address is the implementer's: in the interface face it may be wider than its button, so
    // its font gives way until it shows whole inside the button's edges.
    KpFitFont(LinkButton, LinkButton.text(), LinkButton.width() - 6);

    // The title stands clear of the version line below it: the interface face is taller than the
    // layout allows for, so the title and its mark move up by what their letters would overlap,
    // and by a gap besides.
    const QFontMetrics title(TitleLabel.font());
    const QFontMetrics version(VersionLabel.font());
    const int titleBottom = TitleLabel.y() + title.ascent() + KpScaleY(2);
    const int versionTop = VersionLabel.y() + (VersionLabel.height() - version.height()) / 2
        + version.ascent() - version.capHeight();
    if (titleBottom > versionTop) {
        TitleLabel.move(TitleLabel.x(), TitleLabel.y() - (titleBottom - versionTop));
        TmLabel.move(TmLabel.x(), TmLabel.y() - (titleBottom - versionTop));
    }

    // The picture comes from the program's own bytes, decoded in memory.
    Picture.Image = LoadPicture();
    if (Picture.Image)
        Picture.Image->SetBrush(Picture.BrushColor);
}

TTovAbout::~TTovAbout()
{
    Picture.Timer.stop();
    Picture.Image.reset();
    Picture.Source.reset();
}

std::unique_ptr<GrlImgUt::TDibImage> TTovAbout::LoadPicture()
{
    QFile file(AboutPictureResource);
    if (!file.open(QIODevice::ReadOnly) || file.size() > ResourceLimit)
        return nullptr;
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return nullptr;
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > PictureLimit || size.height() > PictureLimit)
        return nullptr;
    const QImage picture = reader.read();
    if (picture.isNull())
        return nullptr;
    return SurfaceFrom(picture);
}

void TTovAbout::OpenWebSite()
{
    const QUrl url(QString::fromLatin1(MakerWebAddress));
    if (OpenUrl)
        OpenUrl(url);
    else
        QDesktopServices::openUrl(url);
}

bool TTovAbout::Key(int key)
{
    if (key != KeyEnter)
        return false;
    close();
    return true;
}

void TTovAbout::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Key(KeyEnter)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTovAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PointAtPicture();
}

void TTovAbout::PointAtPicture()
{
    Picture.setFocusPolicy(Qt::StrongFocus);
    Picture.setFocus();
    // Near the right edge of the picture, half-way down, in the box's own frame of reference.
    const QRect p = Picture.geometry();
    const QPoint box = mapToGlobal(QPoint(0, 0));
    QCursor::setPos(box.x() + p.x() + p.width() - 8, box.y() + p.y() + p.height() / 2);
}

void TTovAbout::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(BackColor));
}

void RunAbout(TGameContext& context, QWidget* owner)
{
    context.InputEnabled = false;
    {
        TTovAbout box(&context, owner);
        box.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        box.exec();
    }
    context.InputEnabled = true;
    if (owner)
        owner->setFocus();
}
