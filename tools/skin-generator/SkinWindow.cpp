/*
 * Builds the images and settings file for one skinned window. Controls and settings entries are
 * added first, then read back by the render and write methods. Render clips drawing to a rounded
 * outline, paints the optional surface and then each control's painter in the order the controls
 * were added, and returns the image. RenderMask turns the same outline into a one-bit shape, and
 * WriteIni writes control geometry and stored entries into one INI file.
 */
#include "SkinWindow.h"

#include "shell/AtomicFile.h"
#include "shell/IniDocument.h"

namespace vantor::skingen {

SkinWindow::SkinWindow(QSize size, qreal cornerRadius) : m_size(size) {
    m_outline.addRoundedRect(QRectF(0, 0, size.width(), size.height()), cornerRadius, cornerRadius);
}

void SkinWindow::AddButton(const QString& key, const QRect& rect, ControlPainter paint) {
    m_controls.push_back({key, rect, ControlKind::Button, std::move(paint)});
}

void SkinWindow::AddRect(const QString& key, const QRect& rect, ControlPainter paint) {
    m_controls.push_back({key, rect, ControlKind::Rect, std::move(paint)});
}

void SkinWindow::AddEntry(const QString& section, const QString& key, const QString& value) {
    m_entries.push_back({section, {key, value}});
}

// Returns the first control whose key matches, so a duplicate key never shadows the earlier one;
// an unknown key yields an empty QRect.
QRect SkinWindow::RectOf(const QString& key) const {
    for (const SkinControl& c : m_controls)
        if (c.key == key) return c.rect;
    return {};
}

QImage SkinWindow::Render(const RenderPass& pass, QPoint shift) const {
    QImage image(m_size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Shifting before clipping moves the outline along with the drawing, so RenderState's {-1, -1}
    // offset moves the shape up and left by one pixel.
    p.translate(shift);
    p.setClipPath(m_outline);
    if (m_surface) m_surface(p, pass);
    for (const SkinControl& c : m_controls) {
        if (!c.paint) continue;
        // Each painter gets a fresh save/restore frame, so pen, brush or transform changes never
        // leak into the next control.
        p.save();
        c.paint(p, QRectF(c.rect), pass);
        p.restore();
    }
    return image;
}

QImage SkinWindow::RenderBackground(int variant) const { return Render({Face::Normal, variant}, {0, 0}); }

QImage SkinWindow::RenderState(const RenderPass& pass) const { return Render(pass, {-1, -1}); }

QImage SkinWindow::RenderMask() const {
    QImage mask(m_size, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    // Antialiasing is off so that every pixel is pure black inside the outline or pure white
    // outside, and the mono threshold keeps the exact shape.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(m_outline, Qt::black);
    p.end();
    // Two colours, one bit a pixel: the program decodes the shape before the window's first
    // frame, and a one-bit PNG inflates a twenty-fourth of the data a 24-bit one does.
    return mask.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// For example, QRect(10, 20, 30, 40) becomes "10,20,30,40".
QString GeometryValue(const QRect& rect) {
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// SCREEN entries (matched case-insensitively) are set first, then one BUTTONINFO geometry line per
// control, then every other entry. The &= keeps setting values after a failure, but the file is
// written only if every SetValue succeeded.
bool SkinWindow::WriteIni(const QString& path) const {
    IniDocument ini;
    bool ok = true;
    for (const auto& [section, entry] : m_entries)
        if (section.compare(u"SCREEN", Qt::CaseInsensitive) == 0) ok &= ini.SetValue(section, entry.first, entry.second);
    for (const SkinControl& c : m_controls) ok &= ini.SetValue(QStringLiteral("BUTTONINFO"), c.key, GeometryValue(c.rect));
    for (const auto& [section, entry] : m_entries)
        if (section.compare(u"SCREEN", Qt::CaseInsensitive) != 0) ok &= ini.SetValue(section, entry.first, entry.second);
    return ok && WriteFileAtomically(path, ini.Bytes());
}

}  // namespace vantor::skingen
