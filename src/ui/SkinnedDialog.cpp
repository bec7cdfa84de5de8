#include "ui/SkinnedDialog.h"

#include "shell/Paths.h"
#include "shell/lang/Language.h"
#include "shell/skin/SkinIni.h"
#include "ui/MaskRegion.h"
#include "ui/SkinPicture.h"
#include "ui/SkinPictureCache.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <future>
#include <optional>

namespace vantor {

namespace {

QString SkinPicturePath(const QString& skinFolder, const std::optional<QString>& name) {
    if (!name) {
        return {};
    }
    return AppPaths::ResolveCaseInsensitive(skinFolder, *name);
}

// The files of a skin's "SCREEN" pictures; a name the INI lacks gives an empty path.
struct SkinFiles {
    QString main;
    QString mask;

    bool operator==(const SkinFiles&) const = default;
};

SkinFiles SkinFilesOf(const QString& skinIniPath, const QString& skinFolder) {
    const SkinIni ini(skinIniPath);
    const std::optional<QString> main = ini.ReadString(QStringLiteral("SCREEN"), QStringLiteral("Main"));
    const std::optional<QString> mask =
        ini.ReadString(QStringLiteral("SCREEN"), QStringLiteral("Mask"), main.value_or(QString()));
    return {SkinPicturePath(skinFolder, main), SkinPicturePath(skinFolder, mask)};
}

std::future<DecodedSkin> StartDecoding(const SkinFiles& files) {
    return std::async(std::launch::async, [files] {
        DecodedSkin skin;
        skin.background = LoadSkinPicture(files.main);
        // Without a mask of its own the background is its mask: decoded once.
        const std::optional<QImage> maskPicture =
            files.mask == files.main ? skin.background : LoadSkinPicture(files.mask);
        if (maskPicture) skin.shape = RegionFromMask(*maskPicture);
        return skin;
    });
}

// The decoding PreloadSkin() started, until a window takes it.
struct PreloadedSkin {
    SkinFiles files;
    std::future<DecodedSkin> decoding;
};

std::optional<PreloadedSkin>& Preloaded() {
    static std::optional<PreloadedSkin> preloaded;
    return preloaded;
}

}  // namespace

SkinnedDialog::SkinnedDialog(QString skinIniPath, QString skinFolder, QWidget* parent)
    : QDialog(parent),
      m_skinIniPath(std::move(skinIniPath)),
      m_skinFolder(std::move(skinFolder)),
      m_buttons(*this, [this](int id) { RunCommand(id); }) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // X11 clips the window to its shape. Elsewhere (Wayland has no window shapes) the window is
    // translucent so that the shape holds where the compositor draws it. An opaque window on
    // X11 also spares the X server compositing every update of it onto the screen.
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    setAttribute(Qt::WA_NoSystemBackground);
}

SkinnedDialog::~SkinnedDialog() = default;

void SkinnedDialog::Initialise() {
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    SetUp();
    CompleteSkin();
}

void SkinnedDialog::SetUp() { LoadSkin(); }

void SkinnedDialog::ApplyLanguage(int languageIndex) {
    if (!m_titleKey.isEmpty()) setWindowTitle(LanguageText(m_titleKey, languageIndex));
}

void SkinnedDialog::PreloadSkin(const QString& skinIniPath, const QString& skinFolder) {
    const SkinFiles files = SkinFilesOf(skinIniPath, skinFolder);
    // A missing picture is left to the window's own set-up, which ends the process for it.
    if (!QFileInfo(files.main).isFile() || !QFileInfo(files.mask).isFile()) return;
    Preloaded() = PreloadedSkin{files, StartDecoding(files)};
}

void SkinnedDialog::LoadSkin() {
    const SkinFiles files = SkinFilesOf(m_skinIniPath, m_skinFolder);
    if (!QFileInfo(files.main).isFile() || !QFileInfo(files.mask).isFile()) ExitForMissingSkinPicture();
    // The window takes its size from the picture's header at once; the pictures and the shape
    // are decoded on another thread while the derived dialog sets itself up (CompleteSkin).
    QImageReader header(files.main);
    header.setDecideFormatFromContent(true);
    const QSize size = header.size();
    std::optional<PreloadedSkin>& preloaded = Preloaded();
    if (preloaded && preloaded->files == files) {
        m_decoding = std::move(preloaded->decoding);
        preloaded.reset();
    } else {
        m_decoding = StartDecoding(files);
    }
    if (size.isValid()) setFixedSize(size);
}

void SkinnedDialog::CompleteSkin() {
    if (!m_decoding.valid()) return;
    DecodedSkin skin = m_decoding.get();
    if (!skin.background || !skin.shape) ExitForMissingSkinPicture();
    m_background = *std::move(skin.background);
    m_backgroundPixmap = QPixmap::fromImage(m_background);
    // The picture's own size, should its header have said another.
    setFixedSize(m_background.size());
    setMask(*skin.shape);
    update();
}

void SkinnedDialog::FreeSkin() {
    // A decoding still under way is waited for and dropped.
    m_decoding = {};
    m_background = QImage();
    m_backgroundPixmap = QPixmap();
    m_initialised = false;
    m_dragging = false;
}

const QPixmap* SkinnedDialog::StatePicture(const QString& relativeName) const {
    return SkinPictureCache::StatePicture(relativeName, size());
}

void SkinnedDialog::setVisible(bool visible) {
    if (visible) {
        Initialise();
        raise();
    }
    QDialog::setVisible(visible);
}

void SkinnedDialog::accept() {
    QDialog::accept();
    FreeSkin();
}

void SkinnedDialog::reject() {
    QDialog::reject();
    FreeSkin();
}

void SkinnedDialog::paintEvent(QPaintEvent* event) {
    if (m_backgroundPixmap.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Only the parts to repaint: a key button's redraw repaints the picture beneath it, and
    // the whole picture, even clipped, costs a full-size blit spread over worker threads.
    for (const QRect& rect : event->region()) painter.drawPixmap(rect, m_backgroundPixmap, rect);
}

// A press that reaches the dialog itself (no child took it) moves the window: by the window
// manager where the platform offers that, else by following the mouse here.
void SkinnedDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    event->accept();
    QWindow* window = windowHandle();
    if (window && window->startSystemMove()) {
        return;
    }
    m_dragging = true;
    m_dragStartGlobal = event->globalPosition().toPoint();
    m_dragStartPos = pos();
}

void SkinnedDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    event->accept();
    move(m_dragStartPos + (event->globalPosition().toPoint() - m_dragStartGlobal));
    update();
}

void SkinnedDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

}  // namespace vantor
