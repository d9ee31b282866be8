// The About box: its layout at Normal and a larger size, the picture decoded from the program's own
// bytes without any file, the colour animation's arithmetic and its run, Enter, Done and the link.
#include "ui/AboutBox.h"

#include "engine/GameContext.h"
#include "kit/KpGeometry.h"
#include "support/ContextSandbox.h"
#include "support/PixelProbe.h"
#include "support/TestSupport.h"
#include "support/UiSizeFixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class About : public UiSizeTest {
protected:
    void SetUp() override
    {
        UiSizeTest::SetUp();
        ContextSandbox::Open(Context);
    }
    void TearDown() override
    {
        ContextSandbox::Close(Context);
        UiSizeTest::TearDown();
    }

    // Gives the picture panel a small picture whose pixels the test knows.
    static void SmallPicture(WAImgBox& box, COLORREF first, COLORREF second)
    {
        box.Image = std::make_unique<GrlImgUt::TDibImage>();
        ASSERT_TRUE(box.Image->Create(2, 1, 0, 0));
        PixelProbe::Set(*box.Image, 0, 0, first);
        PixelProbe::Set(*box.Image, 1, 0, second);
        box.Source.reset();
    }

    static COLORREF Shifted(COLORREF c, const std::array<int, 3>& bgr)
    {
        return RGB(WAImgBox::ShiftedChannel(GetRValue(c), bgr[2]),
                   WAImgBox::ShiftedChannel(GetGValue(c), bgr[1]),
                   WAImgBox::ShiftedChannel(GetBValue(c), bgr[0]));
    }

    std::unique_ptr<TGameContext> Context;
};

}   // namespace

TEST_F(About, LaidOutAtNormalWithItsTexts)
{
    TTovAbout box(Context.get());
    EXPECT_EQ(box.windowTitle(), "About Tovak");
    EXPECT_EQ(box.size(), QSize(293, 210));
    EXPECT_EQ(box.InfoPanel.geometry(), QRect(8, 8, 277, 136));
    // Children of the upper panel sit inside its two frames (2 + 2 pixels).
    EXPECT_EQ(box.Picture.geometry(), QRect(4 + 14, 4 + 6, 80, 120));
    EXPECT_EQ(box.LinkButton.geometry(), QRect(4 + 162, 4 + 101, 98, 17));
    EXPECT_EQ(box.RegPanel.geometry(), QRect(8, 152, 277, 20));
    EXPECT_EQ(box.DonePanel.geometry(), QRect(119, 180, 54, 22));
    EXPECT_EQ(box.TitleLabel.text(), "Tovak!");
    EXPECT_EQ(box.TmLabel.text(), "TM");
    EXPECT_EQ(box.VersionLabel.text(), "Version 1.6 (64-Bit)");
    EXPECT_EQ(box.WebLabel.text(), "Web Site:");
    EXPECT_EQ(box.RegLabel.text(), "Registered to:  You!");
    EXPECT_EQ(box.DoneButton.text(), "Done");
    EXPECT_EQ(box.LinkButton.text(), MakerWebLabel);
    EXPECT_FALSE(box.CreditLabel1.text().isEmpty());
    EXPECT_FALSE(box.CreditLabel2.text().isEmpty());
    EXPECT_EQ(box.TitleLabel.font().pixelSize(), 17);
    EXPECT_TRUE(box.TitleLabel.font().bold());
    EXPECT_EQ(box.TmLabel.font().pixelSize(), 8);
    EXPECT_TRUE(box.LinkButton.font().underline());
    EXPECT_TRUE(box.DoneButton.font().bold() && box.DoneButton.font().underline());
    EXPECT_EQ(box.LinkButton.TextColor, RGB(102, 136, 221));
    EXPECT_EQ(box.DoneButton.TextColor, RGB(221, 221, 102));
    EXPECT_EQ(box.RegLabel.Paper, RGB(0, 0, 0));
    EXPECT_FALSE(box.RegLabel.IsTransparent());
    EXPECT_EQ(box.BackColor, RGB(36, 36, 36));

    // The picture, fitted into its panel.
    ASSERT_TRUE(box.Picture.Image);
    EXPECT_EQ(box.Picture.Image->Width, 320);
    EXPECT_EQ(box.Picture.Image->Height, 480);
    const QImage shown = Render(box.Picture);
    EXPECT_EQ(shown.size(), QSize(80, 120));
    EXPECT_NE(shown.pixel(40, 60), QColor(Qt::magenta).rgb());
}

TEST_F(About, TheTitleIsCentredWithItsMarkAtLargerSizes)
{
    SetSize('l');
    TTovAbout box(Context.get());
    EXPECT_EQ(box.size(), QSize(KpScaleX(293), KpScaleY(210)));
    EXPECT_EQ(box.TitleLabel.font().pixelSize(), 16);
    EXPECT_EQ(box.TmLabel.font().pixelSize(), 10);
    EXPECT_FALSE(box.TmLabel.font().bold());
    const int tmw = QFontMetrics(box.TmLabel.font()).horizontalAdvance("TM");
    const int cw = QFontMetrics(ToQFont(UiFont)).horizontalAdvance(box.CreditLabel1.text());
    const int tl = box.TitleLabel.width();
    const int x = (cw - tl - tmw - 2) / 2 + box.CreditLabel1.x();
    EXPECT_EQ(box.TitleLabel.x(), x);
    EXPECT_EQ(box.TmLabel.x(), x + tl + 2);
    EXPECT_EQ(box.Picture.size(), QSize(KpScaleX(80), KpScaleY(120)));
    EXPECT_EQ(box.DoneButton.font().pixelSize(), 13);
}

TEST_F(About, EveryTextFitsWhereItStandsAtEverySize)
{
    for (const char size : std::string("nljhegcs")) {
        SCOPED_TRACE(std::string("size ") + size);
        SetSize(size);
        TTovAbout box(Context.get());
        const QRect inside = box.InfoPanel.contentsRect();
        // The labels' texts within their labels, the labels within the panel.
        for (const KpText* label : {&box.TitleLabel, &box.TmLabel, &box.VersionLabel, &box.CreditLabel1,
                                    &box.CreditLabel2, &box.WebLabel}) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
            EXPECT_TRUE(inside.contains(label->geometry()));
        }
        // The link's address inside its button's frame (a 2-pixel edge and a pixel of room each side).
        const QFontMetrics link(box.LinkButton.font());
        EXPECT_LE(link.horizontalAdvance(box.LinkButton.text()), box.LinkButton.width() - 6);
        EXPECT_LE(link.height(), box.LinkButton.height());
        EXPECT_TRUE(inside.contains(box.LinkButton.geometry()));
        EXPECT_LE(box.WebLabel.geometry().right(), box.LinkButton.x());
        // Still about the size of the texts around it.
        EXPECT_GE(box.LinkButton.font().pixelSize(), UiFontHeight - 2);
        // The title's letters (drawn from the top of their label) end a clear gap above the version
        // line's capitals (drawn centred in theirs), and start inside the panel.
        const QFontMetrics title(box.TitleLabel.font());
        const QFontMetrics version(box.VersionLabel.font());
        const int titleBase = box.TitleLabel.y() + title.ascent();
        const int versionCaps = box.VersionLabel.y() + (box.VersionLabel.height() - version.height()) / 2
            + version.ascent() - version.capHeight();
        EXPECT_GE(versionCaps - titleBase, 2);
        EXPECT_GE(box.TitleLabel.y() + title.ascent() - title.capHeight(), inside.top());
    }
}

TEST_F(About, ThePictureComesFromMemoryWithoutAnyFile)
{
    // Temporary files would go to TMPDIR: point it at an empty folder of this test.
    const QString temp = TestSupport::NewTempDir();
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toUtf8());
    ASSERT_EQ(QDir::tempPath(), temp);
    {
        TTovAbout box(Context.get());
        EXPECT_TRUE(box.Picture.Image);
        EXPECT_TRUE(QDir(temp).isEmpty());
    }
    EXPECT_TRUE(QDir(temp).isEmpty());
    EXPECT_FALSE(QDir(QString::fromStdString(Context->UserFolder)).exists());
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/WAbtTmp.jpg"));
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
}

TEST(AboutAnimation, OffsetsAndChannels)
{
    const std::array<std::int32_t, 3> m{8, 2, 4};
    // The first step after a click: phase 0, position 1.
    EXPECT_EQ(WAImgBox::Offsets(2, 128, m), (std::array<int, 3>{8, 2, 4}));
    // Position 127 of phase 0: 8 x 127 = 1016 folds to 251.
    EXPECT_EQ(WAImgBox::Offsets(128, 128, m), (std::array<int, 3>{251, 254, 253}));
    // Phase 1 rotates the multipliers: blue 2, green 4, red 8.
    EXPECT_EQ(WAImgBox::Offsets(128 + 11, 128, m), (std::array<int, 3>{20, 40, 80}));
    EXPECT_EQ(WAImgBox::Offsets(2 * 128 + 2, 128, m), (std::array<int, 3>{4, 8, 2}));

    const std::pair<std::pair<int, int>, int> cases[] = {
        {{0, 0}, 34}, {{127, 0}, 161}, {{128, 0}, 161}, {{255, 0}, 34}, {{200, 100}, 79}, {{100, 27}, 161},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WAImgBox::ShiftedChannel(in.first, in.second), out) << in.first << " + " << in.second;
}

TEST_F(About, AnimationRunsAFullCycleThenRestoresThePicture)
{
    TTovAbout box(Context.get());
    WAImgBox& p = box.Picture;
    SmallPicture(p, RGB(10, 20, 30), RGB(200, 150, 100));

    p.ToggleAnimation();
    ASSERT_TRUE(p.Animating);
    ASSERT_TRUE(p.Source);
    EXPECT_TRUE(p.Timer.isActive());
    EXPECT_EQ(p.Timer.interval(), 100);
    p.AnimateStep();
    EXPECT_EQ(p.Step, 2);
    EXPECT_EQ(PixelProbe::Get(*p.Image, 0, 0), Shifted(RGB(10, 20, 30), {8, 2, 4}));
    EXPECT_EQ(PixelProbe::Get(*p.Image, 1, 0), Shifted(RGB(200, 150, 100), {8, 2, 4}));

    // A click stops it where it is; the next continues the cycle.
    p.ToggleAnimation();
    EXPECT_FALSE(p.Animating);
    EXPECT_FALSE(p.Timer.isActive());
    const COLORREF kept = PixelProbe::Get(*p.Image, 0, 0);
    p.AnimateStep();
    EXPECT_EQ(p.Step, 2);
    EXPECT_EQ(PixelProbe::Get(*p.Image, 0, 0), kept);
    p.ToggleAnimation();
    for (int i = 1; i < 383; ++i)
        p.AnimateStep();
    EXPECT_TRUE(p.Animating);
    EXPECT_EQ(p.Ticks, 383);
    // The 384th step ends the run: own colours back, the cycle position kept.
    p.AnimateStep();
    EXPECT_FALSE(p.Animating);
    EXPECT_EQ(p.Ticks, 0);
    EXPECT_EQ(p.Step, 1);   // 385 wrapped round to the cycle's start
    EXPECT_EQ(PixelProbe::Get(*p.Image, 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(PixelProbe::Get(*p.Image, 1, 0), RGB(200, 150, 100));
}

TEST_F(About, AClickOnThePictureStartsAndStopsTheAnimation)
{
    TTovAbout box(Context.get());
    ASSERT_TRUE(box.Picture.Image);
    const auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box.Picture, &press);
    };
    click();
    EXPECT_TRUE(box.Picture.Animating);
    click();
    EXPECT_FALSE(box.Picture.Animating);

    // Without a picture a click does nothing.
    box.Picture.Image.reset();
    box.Picture.Source.reset();
    click();
    EXPECT_FALSE(box.Picture.Animating);
}

TEST_F(About, EnterAndDoneCloseTheLinkOpensTheMakersPage)
{
    TTovAbout box(Context.get());
    std::vector<QUrl> opened;
    box.OpenUrl = [&](const QUrl& url) { opened.push_back(url); };
    box.LinkButton.click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), QString::fromLatin1(MakerWebAddress));

    bool openAfterOtherKey = false;
    DuringModal(
        0,
        [&] {
            QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
            QCoreApplication::sendEvent(&box, &a);
            openAfterOtherKey = box.isVisible();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QCoreApplication::sendEvent(&box, &enter);
        },
        [&] { box.exec(); });
    EXPECT_TRUE(openAfterOtherKey);
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.Key(Qt::Key_A));

    TTovAbout done(Context.get());
    DuringModal(
        0, [&] { done.DoneButton.click(); }, [&] { done.exec(); });
    EXPECT_FALSE(done.isVisible());
}

TEST_F(About, RunAboutTurnsInputOffMeanwhile)
{
    Context->InputEnabled = true;
    bool inputDuring = true;
    QTimer::singleShot(0, [&] {
        inputDuring = Context->InputEnabled;
        if (auto* box = FindWindow<TTovAbout>())
            box->DoneButton.click();
    });
    RunAbout(*Context, nullptr);
    EXPECT_FALSE(inputDuring);
    EXPECT_TRUE(Context->InputEnabled);
}
