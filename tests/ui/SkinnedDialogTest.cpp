/*
 * Drives SkinnedDialog against skin files written into a test environment. The window takes its
 * size from the Main picture, and its shape from the non-white pixels of the Mask picture or,
 * without one, of the background. The tests also check that a preloaded skin goes to one matching
 * window only and that dragging starts only from the dialog's own surface. They also check that
 * accept and reject run the hooks, free the pictures and make the next show load them again.
 */
#include "ui/SkinnedDialog.h"

#include "ui/ImageButton.h"
#include "UiTestSupport.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

namespace vantor {
namespace {

using test::EnsureApplication;
using test::PatternPicture;
using test::WritePicture;

// The region of exactly the pixels of `image` that are not pure white.
QRegion NonWhitePixels(const QImage& image) {
    // Built one pixel at a time as a direct reference for the dialog's mask; the alpha byte is
    // masked off, so only RGB 255,255,255 is left out.
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                region += QRect(x, y, 1, 1);
            }
        }
    }
    return region;
}

// Regions compare by their rectangle lists; this compares the pixels they cover.
::testing::AssertionResult SameArea(const QRegion& a, const QRegion& b) {
    // The symmetric difference is empty exactly when both regions cover the same pixels, however
    // each splits them into rectangles.
    if ((a ^ b).isEmpty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "regions differ in " << (a ^ b).rectCount() << " rectangles";
}

// A rounded-corner shape with a hole, and one near-white pixel inside the cut-out corner.
QImage ShapedMask(int width, int height) {
    QImage mask(width, height, QImage::Format_RGB32);
    mask.fill(Qt::black);
    // Each corner gets a white triangle of 6+5+4+3+2+1 = 21 pixels, top-left and mirrored at
    // bottom-right, standing in for rounded corners.
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6 - i; ++j) {
            mask.setPixel(i, j, qRgb(255, 255, 255));
            mask.setPixel(width - 1 - i, height - 1 - j, qRgb(255, 255, 255));
        }
    }
    // A 10 by 4 white hole at x 20-29, y 10-13 gives the shape an inner cut-out, probed at (25,
    // 12).
    for (int y = 10; y < 14; ++y) {
        for (int x = 20; x < 30; ++x) {
            mask.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    // Written after the corner fill, so this (254, 255, 255) pixel sits inside the white triangle
    // and must stay in the shape.
    mask.setPixel(1, 1, qRgb(254, 255, 255));
    return mask;
}

class SkinnedDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        // Every test finds this 64 by 48 picture as Skins\back.bmp.
        m_background = PatternPicture(64, 48, 3);
        WritePicture(m_env, QStringLiteral("Skins\\back.bmp"), m_background);
    }

    QString Ini(const QByteArray& screen) {
        // The text gets the [SCREEN] header, and what WriteProgramFile returns is what the
        // dialog's constructor takes.
        return m_env.WriteProgramFile(QStringLiteral("Skins\\Dialog.ini"), "[SCREEN]\r\n" + screen);
    }

    test::TestEnvironment m_env;
    QImage m_background;
};

TEST_F(SkinnedDialogTest, TakesBackgroundSizePictureAndExactMaskShape) {
    const QImage mask = ShapedMask(64, 48);
    WritePicture(m_env, QStringLiteral("Skins\\mask.bmp"), mask);
    SkinnedDialog dialog(Ini("Main=back.bmp\r\nMask=mask.bmp\r\n"), m_env.SkinFolder());
    dialog.Initialise();

    EXPECT_EQ(dialog.size(), QSize(64, 48));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(SameArea(dialog.mask(), NonWhitePixels(mask)));
    EXPECT_TRUE(dialog.mask().contains(QPoint(1, 1)));   // near-white stays
    EXPECT_FALSE(dialog.mask().contains(QPoint(0, 0)));  // white goes
    EXPECT_FALSE(dialog.mask().contains(QPoint(25, 12)));
    EXPECT_EQ(dialog.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(8, 8, 40, 30),
              m_background.copy(8, 8, 40, 30));
}

TEST_F(SkinnedDialogTest, MaskWithoutWhiteGivesFullRectangle) {
    QImage mask(64, 48, QImage::Format_RGB32);
    // Every pixel is 254 grey, so none is pure white and the whole window stays.
    mask.fill(qRgb(254, 254, 254));
    WritePicture(m_env, QStringLiteral("Skins\\grey.bmp"), mask);
    SkinnedDialog dialog(Ini("Main=back.bmp\r\nMask=grey.bmp\r\n"), m_env.SkinFolder());
    dialog.Initialise();
    EXPECT_EQ(dialog.mask(), QRegion(0, 0, 64, 48));
}

TEST_F(SkinnedDialogTest, MissingMaskUsesBackgroundAndJpegDecodes) {
    QImage background = ShapedMask(40, 30);
    WritePicture(m_env, QStringLiteral("Skins\\Sub\\Shape.bmp"), background);
    // Written with '\' and in another letter case, as skins are.
    SkinnedDialog dialog(Ini("Main=sub\\shape.BMP\r\n"), m_env.SkinFolder());
    dialog.Initialise();
    // With no Mask key, the background's own non-white pixels set the shape.
    EXPECT_TRUE(SameArea(dialog.mask(), NonWhitePixels(background)));

    WritePicture(m_env, QStringLiteral("Skins\\photo.jpg"), PatternPicture(70, 50, 9), "JPG");
    SkinnedDialog photo(Ini("Main=photo.jpg\r\n"), m_env.SkinFolder());
    photo.Initialise();
    // JPEG is lossy, so only the decoded size is checked, not the pixels.
    EXPECT_EQ(photo.size(), QSize(70, 50));
}

// A skin decoded ahead of its window is taken by the first window with the same pictures, once:
// a window of another skin decodes its own, and a later window its pictures as they are then.
TEST_F(SkinnedDialogTest, PreloadedSkinGoesToTheFirstWindowWithTheSamePictures) {
    const QImage mask = ShapedMask(64, 48);
    WritePicture(m_env, QStringLiteral("Skins\\mask.bmp"), mask);
    const QString ini = Ini("Main=back.bmp\r\nMask=mask.bmp\r\n");
    // Decodes back.bmp and mask.bmp now, before any window exists.
    SkinnedDialog::PreloadSkin(ini, m_env.SkinFolder());

    const QImage other = PatternPicture(30, 20, 7);
    WritePicture(m_env, QStringLiteral("Skins\\other.bmp"), other);
    SkinnedDialog otherDialog(
        m_env.WriteProgramFile(QStringLiteral("Skins\\Other.ini"), "[SCREEN]\r\nMain=other.bmp\r\n"),
        m_env.SkinFolder());
    otherDialog.Initialise();
    // A window of another ini decodes its own other.bmp instead of taking the preloaded pictures.
    EXPECT_EQ(otherDialog.Background().convertToFormat(QImage::Format_RGB32), other);

    SkinnedDialog first(ini, m_env.SkinFolder());
    first.Initialise();
    EXPECT_EQ(first.Background().convertToFormat(QImage::Format_RGB32), m_background);
    EXPECT_TRUE(SameArea(first.mask(), NonWhitePixels(mask)));

    const QImage changed = PatternPicture(64, 48, 11);
    // back.bmp is rewritten after the first window took the preload; a later window must read the
    // new file, so the preload served one window only.
    WritePicture(m_env, QStringLiteral("Skins\\back.bmp"), changed);
    SkinnedDialog later(ini, m_env.SkinFolder());
    later.Initialise();
    EXPECT_EQ(later.Background().convertToFormat(QImage::Format_RGB32), changed);
}

TEST_F(SkinnedDialogTest, DragsByFreeSurfaceOnly) {
    SkinnedDialog dialog(Ini("Main=back.bmp\r\n"), m_env.SkinFolder());
    auto* button = new ImageButton(&dialog);
    button->setGeometry(40, 30, 20, 10);
    dialog.move(100, 100);
    dialog.show();
    const QPoint start = dialog.pos();

    auto send = [](QWidget* target, QEvent::Type type, QPoint local, QPoint global) {
        QMouseEvent event(type, local, local, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    // The offscreen platform will not move windows itself, so the dialog follows the mouse.
    send(&dialog, QEvent::MouseButtonPress, {5, 5}, start + QPoint(5, 5));
    send(&dialog, QEvent::MouseMove, {5, 5}, start + QPoint(35, 25));
    send(&dialog, QEvent::MouseButtonRelease, {5, 5}, start + QPoint(35, 25));
    // The press at global start+(5,5) and the move to start+(35,25) give a shift of (30, 20),
    // which the dialog applies to its own position.
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));

    // A press taken by a button does not move the window.
    const QPoint before = dialog.pos();
    send(button, QEvent::MouseButtonPress, {3, 3}, before + QPoint(43, 33));
    // The move goes far from the press point, so any drag would show in pos().
    send(button, QEvent::MouseMove, {3, 3}, before + QPoint(80, 80));
    send(button, QEvent::MouseButtonRelease, {3, 3}, before + QPoint(80, 80));
    EXPECT_EQ(dialog.pos(), before);
}

// A dialog whose OK refuses the first time and counts its initialisations.
class CountingDialog : public SkinnedDialog {
public:
    using SkinnedDialog::SkinnedDialog;
    // inits counts runs of SetUp; okCalls counts every accept call, the refused one included.
    int inits = 0;
    int okCalls = 0;

    void accept() override {
        // Only the second and later calls reach SkinnedDialog::accept; the first returns with the
        // dialog left open.
        if (++okCalls > 1) SkinnedDialog::accept();
    }

protected:
    void SetUp() override {
        // The base SetUp runs first, so inits rises only after the skin load itself has returned.
        SkinnedDialog::SetUp();
        ++inits;
    }
};

TEST_F(SkinnedDialogTest, HooksRunBeforeClosingAndEachOpeningReloads) {
    CountingDialog dialog(Ini("Main=back.bmp\r\n"), m_env.SkinFolder());
    dialog.show();
    // A second show on a visible dialog must not run SetUp again.
    dialog.show();
    EXPECT_EQ(dialog.inits, 1);

    dialog.accept();  // refused the first time
    EXPECT_TRUE(dialog.isVisible());
    // The refused accept must leave the pictures loaded.
    EXPECT_FALSE(dialog.Background().isNull());

    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A real accept frees the background picture.
    EXPECT_TRUE(dialog.Background().isNull());

    dialog.show();
    // Showing again after closing runs SetUp a second time and restores the 64 by 48 size.
    EXPECT_EQ(dialog.inits, 2);
    EXPECT_EQ(dialog.size(), QSize(64, 48));
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Reject too leaves the dialog uninitialised until the next show.
    EXPECT_FALSE(dialog.IsInitialised());
}

}  // namespace
}  // namespace vantor
