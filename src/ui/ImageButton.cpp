/*
 * Draws a skinned push button by cutting a button-sized piece out of a full-window state picture,
 * picking the piece from its enabled, hover, pressed, selected and toggle state. A paint chooses
 * the face, draws it (or a coloured outline instead), draws the text over it, straight or turned,
 * and then runs the after-draw callback. Enter and leave events keep the hover flag and drive a
 * single-shot timer that shows the button's own tooltip. Setters store state and repaint only when
 * asked to or when text layout changes.
 */
#include "ui/ImageButton.h"

#include "ui/SkinPictureCache.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QToolTip>

#include <cmath>

namespace vantor {

namespace {

// Longest window text a button draws.
constexpr qsizetype kMaxText = 259;

// The colour reference is converted by RgbOfColourRef before Qt reads it as RGB.
QColor ColourOf(uint32_t colourRef) { return QColor::fromRgb(RgbOfColourRef(colourRef)); }

}  // namespace

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent) {
    // The timer fires once per entry; enterEvent restarts it, and leaveEvent or a deactivated
    // tooltip stops it.
    m_toolTipTimer.setSingleShot(true);
    m_toolTipTimer.setInterval(kToolTipDelayMs);
    connect(&m_toolTipTimer, &QTimer::timeout, this, &ImageButton::ShowToolTip);
}

ImageButton::~ImageButton() = default;

void ImageButton::SetPictures(QPoint origin, const ButtonFaces& faces, bool redraw) {
    m_origin = origin;
    SetPictures(faces, redraw);
}

void ImageButton::SetPictures(const ButtonFaces& faces, bool redraw) {
    // Hover and pressed are cleared so the new pictures do not start in the state left by the old
    // ones.
    m_faces = faces;
    m_hover = false;
    setDown(false);
    if (redraw) {
        Redraw();
    }
}

void ImageButton::SetTogglePair(const QPixmap* first, const QPixmap* second, bool toggleMode,
                               bool showSecond, bool redraw) {
    m_toggleFirst = first;
    m_toggleSecond = second;
    m_toggleMode = toggleMode;
    m_showSecond = showSecond;
    if (redraw) {
        Redraw();
    }
}

void ImageButton::SetSelected(bool selected, bool redraw) {
    m_selected = selected;
    if (redraw) {
        Redraw();
    }
}

void ImageButton::SetTextStyle(const ButtonTextStyle& style) {
    m_style = style;
    update();
}

void ImageButton::SetEscapement(int escapement, bool rotated) {
    m_escapement = escapement;
    m_rotated = rotated;
    update();
}

void ImageButton::SetOutline(uint32_t colourRef, bool on) {
    m_outlineColour = colourRef;
    m_outline = on;
}

void ImageButton::SetAfterDraw(AfterDraw callback) { m_afterDraw = std::move(callback); }

void ImageButton::SetToolTipText(const QString& text, bool activate) {
    m_toolTip = text;
    m_toolTipActive = activate;
    // Deactivating hides a visible tooltip only while the mouse is over this button, so another
    // widget's tooltip stays.
    if (!activate || text.isEmpty()) {
        m_toolTipTimer.stop();
        if (QToolTip::isVisible() && m_hover) {
            QToolTip::hideText();
        }
    } else if (m_hover && QToolTip::isVisible()) {
        // While the tooltip already shows, it is shown again at once so the new text replaces the
        // old without waiting for the delay.
        ShowToolTip();
    }
}

void ImageButton::Redraw() { update(); }

ButtonFace ImageButton::CurrentFace() const {
    // The face is not stored; it is worked out on each paint from the live widget state, so any
    // change that calls update() shows up.
    ButtonFaceInputs inputs;
    inputs.enabled = isEnabled();
    inputs.toggleMode = m_toggleMode;
    inputs.toggleSecond = m_showSecond;
    inputs.pressed = isDown();
    inputs.hover = m_hover;
    inputs.selected = m_selected;
    return ChooseButtonFace(inputs);
}

const QPixmap* ImageButton::PictureOf(ButtonFace face) const {
    switch (face) {
    case ButtonFace::Normal:
        return m_faces.normal;
    case ButtonFace::Hover:
        return m_faces.hover;
    case ButtonFace::Pressed:
        return m_faces.pressed;
    case ButtonFace::Disabled:
        return m_faces.disabled;
    case ButtonFace::Selected:
        return m_faces.selected;
    case ButtonFace::ToggleFirst:
        return m_toggleFirst;
    case ButtonFace::ToggleSecond:
        return m_toggleSecond;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

bool ImageButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        // The second click of a double click is one more press, so the button clicks twice.
        const auto* click = static_cast<QMouseEvent*>(event);
        QMouseEvent press(QEvent::MouseButtonPress, click->position(), click->scenePosition(),
                          click->globalPosition(), click->button(), click->buttons(),
                          click->modifiers(), click->pointingDevice());
        const bool handled = QAbstractButton::event(&press);
        event->setAccepted(press.isAccepted());
        return handled;
    }
    case QEvent::ToolTip:
        // The button shows its own tooltip after its own delay.
        return true;
    default:
        return QAbstractButton::event(event);
    }
}

// Any double click that reaches this handler also acts as a press.
void ImageButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ImageButton::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    if (m_toolTipActive && !m_toolTip.isEmpty()) {
        m_toolTipTimer.start();
    }
    QAbstractButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event) {
    m_hover = false;
    m_toolTipTimer.stop();
    // Only a tooltip carrying this button's text is hidden, leaving one shown by another widget.
    if (QToolTip::isVisible() && QToolTip::text() == m_toolTip) {
        QToolTip::hideText();
    }
    update();
    QAbstractButton::leaveEvent(event);
}

void ImageButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // The face depends on isEnabled(), so an enable change needs a repaint.
        update();
    }
    QAbstractButton::changeEvent(event);
}

void ImageButton::ShowToolTip() {
    // Checked again on timeout because the mouse may have left or the text may have been cleared
    // during the delay.
    if (!m_hover || !m_toolTipActive || m_toolTip.isEmpty()) {
        return;
    }
    QToolTip::showText(QCursor::pos(), m_toolTip, this, rect());
}

void ImageButton::paintEvent(QPaintEvent*) {
    const ButtonFace face = CurrentFace();
    // A picture still decoding is waited for on its first use.
    const QPixmap* picture = SkinPictureCache::Ready(PictureOf(face));
    {
        QPainter painter(this);
        if (m_outline) {
            // A 2-pixel pen centred on (1,1)-(w-1,h-1) covers the outer two pixels all round.
            painter.setPen(QPen(ColourOf(m_outlineColour), 2, Qt::SolidLine, Qt::SquareCap,
                                Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(1, 1, width() - 2, height() - 2));
        } else if (picture) {
            // The source rectangle starts one pixel up and left of the origin: with the default
            // origin (1,1) the face is cut from (0,0) of the picture.
            painter.drawPixmap(QPoint(0, 0), *picture,
                               QRect(m_origin - QPoint(1, 1), size()));
        }
        // Recorded even when the outline replaced the picture, so it is the picture the state
        // chose.
        m_lastPicture = picture;
        if (m_style.drawText && !text().isEmpty()) {
            DrawText(painter, face);
        }
    }
    // The painter's block has closed, so this button's painting is finished before the callback
    // runs.
    if (m_afterDraw) {
        // This compares pointers: with ButtonFaces::All the hover picture is the normal one, so a
        // hovered button also reports true.
        m_afterDraw(this, picture == m_faces.normal);
    }
}

QFont ButtonTextFont(const QString& family, int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({family, QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    // setPixelSize needs a positive size, so a size that rounds to zero or below becomes 1.
    font.setPixelSize(std::max(pixelSize, 1));
    font.setBold(bold);
    return font;
}

void ImageButton::DrawText(QPainter& painter, ButtonFace face) {
    // Points at the screen's vertical resolution give the character height in pixels.
    const int pixels = static_cast<int>(std::lround(m_style.pointSize * logicalDpiY() / 72.0));
    // The rotated mode draws bold text.
    const QFont font = ButtonTextFont(m_style.family, pixels, m_rotated);
    painter.setFont(font);
    // The colour is one of the style's five state colours, chosen by TextColourIndex for the face.
    painter.setPen(ColourOf(m_style.colours[static_cast<size_t>(TextColourIndex(face))]));

    const QString label = text().left(kMaxText);
    const TextPlacement placement = TextPlacementOfFormat(m_style.format);
    int flags = static_cast<int>(placement.alignment);
    if (placement.singleLine) {
        flags |= Qt::TextSingleLine;
    } else if (placement.wordWrap) {
        flags |= Qt::TextWordWrap;
    }
    if (m_escapement == 0 && !m_rotated) {
        // Unturned text is laid out by Qt in the whole button with the alignment and wrap flags.
        painter.drawText(QRectF(rect()), flags, label);
        return;
    }

    // Turned text: placed unturned in its rectangle, then turned about its top-left corner.
    const QFontMetricsF metrics(font);
    // Turned text is measured as one line; wrap flags are not used on this path.
    const QSizeF textSize(metrics.horizontalAdvance(label), metrics.height());
    const QRectF area = m_rotated ? RotatedTextRect(QRectF(rect()), textSize, m_escapement)
                                  : QRectF(rect());
    QPointF anchor(area.left(), area.top());
    if (placement.alignment & Qt::AlignHCenter) {
        // For example an area 100 wide and text 40 wide put the anchor 30 pixels in from the left.
        anchor.setX(area.left() + (area.width() - textSize.width()) / 2);
    } else if (placement.alignment & Qt::AlignRight) {
        anchor.setX(area.right() - textSize.width());
    }
    if (placement.alignment & Qt::AlignVCenter) {
        anchor.setY(area.top() + (area.height() - textSize.height()) / 2);
    } else if (placement.alignment & Qt::AlignBottom) {
        anchor.setY(area.bottom() - textSize.height());
    }
    painter.save();
    painter.translate(anchor);
    // Qt turns clockwise for positive angles, so the sign is flipped: an escapement of 900 turns
    // the text 90 degrees counter-clockwise.
    painter.rotate(-m_escapement / 10.0);
    painter.drawText(QRectF(QPointF(0, 0), textSize), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     label);
    painter.restore();
}

}  // namespace vantor
