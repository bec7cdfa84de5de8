/*
 * Builds and drives the lighting panel's widgets on a skinned window. Each control is created as a
 * child of the window, named by its control id, placed from the BUTTONINFO section of the skin
 * file and kept in a map by id, so later code finds it through Control. Place builds everything
 * once, wires the widgets' signals to the view's own signals, and shows the groups of effect 0.
 * The Show methods then fill the widgets from a LightingView and hide the groups an effect does
 * not use. While the view refills the effect list it sets m_filling, so the list's row changes are
 * not reported as a person's choice.
 */
#include "lighting/LightingPanelView.h"

#include "lighting/ColourValue.h"
#include "lighting/PanelControlIds.h"
#include "shell/Paths.h"
#include "shell/lang/Language.h"
#include "ui/BitmapSlider.h"
#include "ui/ColourButton.h"
#include "ui/SkinLook.h"
#include "ui/SkinPlacement.h"
#include "ui/StatePicture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <initializer_list>

namespace vantor {

namespace {

namespace Id = ControlIds;

const QString kSection = QStringLiteral("BUTTONINFO");
using look::kFont;
using look::kLabelStyle;

// The mode list has no well in the skin: it draws its own.
const QString kModeListStyle = QStringLiteral(
    "QComboBox { background: #121418; color: #E4E4E4; border: 1px solid #2E333D;"
    " border-radius: 4px; padding: 1px 6px; selection-background-color: #FF8A1F;"
    " selection-color: #121418; }"
    " QComboBox::drop-down { border: none; width: 18px; }"
    " QComboBox QAbstractItemView { background: #1B1E25; color: #E4E4E4;"
    " selection-background-color: #FF8A1F; selection-color: #121418; }");

// The two pictures of each direction family: first direction (not selected, selected), then
// the second.
struct DirectionPictures {
    // Each array holds the picture file shown when the direction is not selected, then the one
    // shown when it is.
    const char* first[2];
    const char* second[2];
};

// Any family other than Waterfall and Halo, None included, gets the left and right pictures.
DirectionPictures PicturesOf(DirectionFamily family) {
    switch (family) {
        case DirectionFamily::Waterfall: return {{"upup.bmp", "updown.bmp"}, {"downup.bmp", "downdown.bmp"}};
        case DirectionFamily::Halo: return {{"kuosan.bmp", "kuosandown.bmp"}, {"julong.bmp", "julongdown.bmp"}};
        default: return {{"leftup.bmp", "leftdown.bmp"}, {"rightup.bmp", "rightdown.bmp"}};
    }
}

QColor ColourOf(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// The label ids and their keys in section "LIGHT".
constexpr std::pair<int, const char*> kLightLabels[] = {
    {Id::kReportRateLabel, "Usb"},   {Id::kLampLabel, "Deng"},        {Id::kBrightnessLabel, "Light"},
    {Id::kDirectionLabel, "FX"},     {Id::kSpeedLabel, "Speed"},      {Id::kHxColourLabel, "Color"},
    {Id::kFyColourLabel, "Color"},   {Id::kKeyColourLabel, "Color"},  {Id::kBaseColourLabel, "JColor"},
    {Id::kHxRandomLabel, "DC"},      {Id::kFyRandomLabel, "DC"},      {Id::kToolLabel, "Tool"},
};

}  // namespace

// The view is a child of the window and is deleted with it; the controls it adds are children of
// the window as well.
LightingPanelView::LightingPanelView(QWidget* window, QString skinIniPath, QString skinFolder)
    : QObject(window),
      m_window(window),
      m_skinIniPath(std::move(skinIniPath)),
      m_skinFolder(std::move(skinFolder)) {}

// Every control is made here: its object name is its id in decimal, its geometry comes from the
// skin file's key, and the map entry for the id is set to it.
template <typename Control>
Control* LightingPanelView::Add(int controlId, const QString& skinKey) {
    auto* control = new Control(m_window);
    control->setObjectName(QString::number(controlId));
    PlaceControl(*control, m_skinIniPath, kSection, skinKey);
    m_controls[controlId] = control;
    return control;
}

QLabel* LightingPanelView::AddLabel(int controlId, const QString& skinKey) {
    auto* label = Add<QLabel>(controlId, skinKey);
    label->setFont(QFont(kFont, 9));
    label->setStyleSheet(kLabelStyle);
    return label;
}

// The name is matched in the skin folder without regard to case, so a file stored in either case
// is found.
QPixmap LightingPanelView::Picture(const QString& name) const {
    // A missing file leaves the picture empty.
    return QPixmap(AppPaths::ResolveCaseInsensitive(m_skinFolder, name));
}

// Gives null for an id that no control was added under; ShowGroups and ApplyLanguage rely on that
// to skip absent controls.
QWidget* LightingPanelView::Control(int controlId) const {
    const auto found = m_controls.find(controlId);
    return found == m_controls.end() ? nullptr : found->second;
}

// m_effects is set only by CreateControls, so a second call does nothing. Controls are connected
// only after all of them exist. Until Show supplies real values, the groups are shown as for
// effect 0, with the first direction and without user controls, and the labels take their text
// last, once every label exists.
void LightingPanelView::Place() {
    if (m_effects) return;
    CreateControls();
    ConnectControls();
    ShowGroups(ControlsOfEffect(0), true, false);
    ApplyLanguage(GetLanguageIndex());
}

void LightingPanelView::CreateControls() {
    // Sibling widgets made later are drawn above earlier ones where they overlap, so the order of
    // creation here is also the stacking order.
    AddLabel(Id::kLampLabel, QStringLiteral("CONTROL_DengStatic"));
    m_lamp = Add<StatePicture>(Id::kLamp, QStringLiteral("CONTROL_DengStaPic"));
    m_lamp->SetPictures(Picture(QStringLiteral("dengup.bmp")), Picture(QStringLiteral("dengdown.bmp")));
    // m_effects also marks the panel as placed, which is why Place tests it.
    m_effects = Add<QListWidget>(Id::kEffectList, QStringLiteral("CONTROL_XGcombox"));
    m_modes = Add<QComboBox>(Id::kModeList, QStringLiteral("CONTROL_umCombo"));
    // The font first: set afterwards, it is handed down to the combo's editor and every child
    // styled by now, each polished again.
    for (QWidget* input : std::initializer_list<QWidget*>{m_effects, m_modes})
        input->setFont(QFont(kFont, 10));
    // The mode list is editable so a mode can be renamed in place; NoInsert keeps Enter from
    // adding the typed text as a new entry.
    m_modes->setEditable(true);
    m_modes->setInsertPolicy(QComboBox::NoInsert);
    m_effects->setStyleSheet(look::kPanelListStyle);
    m_modes->setStyleSheet(kModeListStyle);
    m_effects->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    AddLabel(Id::kBrightnessLabel, QStringLiteral("CONTROL_LightStatic"));
    m_brightness = Add<BitmapSlider>(Id::kBrightnessSlider, QStringLiteral("CONTROL_LightSlider"));
    AddLabel(Id::kSpeedLabel, QStringLiteral("CONTROL_SpeedStatic"));
    m_speed = Add<BitmapSlider>(Id::kSpeedSlider, QStringLiteral("CONTROL_SpeedSlider"));
    BitmapSlider::Pictures brightness, speed;
    // Brightness uses pictures named by the position, and speed uses the same numbering shifted by
    // 6: at position 0 one slider shows 0.bmp and the other 6.bmp.
    for (int v = 0; v <= BitmapSlider::kMaxPosition; ++v) {
        brightness[size_t(v)] = Picture(QStringLiteral("%1.bmp").arg(v));
        speed[size_t(v)] = Picture(QStringLiteral("%1.bmp").arg(v + 6));
    }
    m_brightness->SetPictures(brightness);
    m_speed->SetPictures(speed);

    // The label and both pictures are kept in members because PlaceDirection moves them for each
    // direction family.
    m_directionLabel = AddLabel(Id::kDirectionLabel, QStringLiteral("CONTROL_BLFXStatic"));
    m_direction[0] = Add<StatePicture>(Id::kDirectionPictures[0], QStringLiteral("CONTROL_BLFXLStaPic"));
    m_direction[1] = Add<StatePicture>(Id::kDirectionPictures[1], QStringLiteral("CONTROL_BLFXRStaPic"));

    AddLabel(Id::kHxColourLabel, QStringLiteral("CONTROL_HXysStatic"));
    m_hxColour = Add<ColourButton>(Id::kHxColourButton, QStringLiteral("CONTROL_HXysButton"));
    AddLabel(Id::kHxRandomLabel, QStringLiteral("CONTROL_HXsjsStatic"));
    m_hxRandom = Add<StatePicture>(Id::kHxRandomToggle, QStringLiteral("CONTROL_HXsjsStaPic"));
    AddLabel(Id::kFyColourLabel, QStringLiteral("CONTROL_FYYSStatic"));
    m_fyColour = Add<ColourButton>(Id::kFyColourButton, QStringLiteral("CONTROL_FYYSButton"));
    AddLabel(Id::kFyRandomLabel, QStringLiteral("CONTROL_FYSJSStatic"));
    m_fyRandom = Add<StatePicture>(Id::kFyRandomToggle, QStringLiteral("CONTROL_FYSJSStaPic"));
    // Both random toggles share one pair of pictures.
    for (StatePicture* toggle : {m_hxRandom, m_fyRandom})
        toggle->SetPictures(Picture(QStringLiteral("sjsup.bmp")), Picture(QStringLiteral("sjsdown.bmp")));

    const char* colourKeys[] = {"CONTROL_HONGPIC", "CONTROL_HUANGPIC", "CONTROL_LVPIC", "CONTROL_LANPIC"};
    const char* colourNames[] = {"hong", "huang", "lv", "lan"};
    // Each colour picture has its own skin key and file stem; the selected picture adds "ok" to
    // the stem, as in hong.bmp and hongok.bmp.
    for (int i = 0; i < 4; ++i) {
        m_colourPictures[size_t(i)] =
            Add<StatePicture>(Id::kColourPictures[size_t(i)], QString::fromLatin1(colourKeys[i]));
        m_colourPictures[size_t(i)]->SetPictures(Picture(QStringLiteral("%1.bmp").arg(colourNames[i])),
                                                 Picture(QStringLiteral("%1ok.bmp").arg(colourNames[i])));
    }

    AddLabel(Id::kKeyColourLabel, QStringLiteral("CONTROL_USERysStatic"));
    m_keyColour = Add<ColourButton>(Id::kKeyColourButton, QStringLiteral("CONTROL_USERysButton"));
    AddLabel(Id::kBaseColourLabel, QStringLiteral("CONTROL_USERjsStatic"));
    m_baseColour = Add<ColourButton>(Id::kBaseColourButton, QStringLiteral("CONTROL_USERjsButton"));
    AddLabel(Id::kToolLabel, QStringLiteral("CONTROL_USERgjStatic"));
    // Tools count from 0, while their skin keys and files count from 1: tool 0 uses
    // CONTROL_USERgjStaPic1 with user1up.bmp and user1down.bmp.
    for (int i = 0; i < 2; ++i) {
        m_tools[size_t(i)] = Add<StatePicture>(Id::kToolPictures[size_t(i)],
                                               QStringLiteral("CONTROL_USERgjStaPic%1").arg(i + 1));
        m_tools[size_t(i)]->SetPictures(Picture(QStringLiteral("user%1up.bmp").arg(i + 1)),
                                        Picture(QStringLiteral("user%1down.bmp").arg(i + 1)));
    }
    // This label's text is fixed here; it is not in kLightLabels, so ApplyLanguage never changes
    // it.
    AddLabel(Id::kRgbLabel, QStringLiteral("CONTROL_RGBStatic"))->setText(QStringLiteral("RGB"));
    const char* valueKeys[] = {"COLOR_R", "COLOR_G", "COLOR_B"};
    for (int i = 0; i < 3; ++i) {
        // Each RGB box is placed by its own skin key and takes the panel list's look.
        QLineEdit* box = Add<QLineEdit>(Id::kColourValueBoxes[size_t(i)], QString::fromLatin1(valueKeys[i]));
        box->setFont(QFont(kFont, 10));
        box->setStyleSheet(look::kPanelListStyle);
        box->setAlignment(Qt::AlignCenter);
        m_values[size_t(i)] = box;
    }
    AddLabel(Id::kReportRateLabel, QStringLiteral("CONTROL_UsbStatic"));
}

void LightingPanelView::ConnectControls() {
    // Rows set while Show or ShowValues fill the list are not reported, nor is row -1, which the
    // list reports when it is cleared.
    connect(m_effects, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0) emit EffectSelected(row);
    });
    connect(m_brightness, &BitmapSlider::Moved, this, &LightingPanelView::BrightnessMoved);
    connect(m_speed, &BitmapSlider::Moved, this, &LightingPanelView::SpeedMoved);
    // DirectionChosen carries true for the first picture and false for the second, matching the
    // flag that ShowDirection takes.
    connect(m_direction[0], &StatePicture::clicked, this, [this] { emit DirectionChosen(true); });
    connect(m_direction[1], &StatePicture::clicked, this, [this] { emit DirectionChosen(false); });
    for (ColourButton* button : {m_hxColour, m_fyColour})
        connect(button, &ColourButton::ColourChosen, this, &LightingPanelView::ColourChosen);
    for (StatePicture* toggle : {m_hxRandom, m_fyRandom})
        connect(toggle, &StatePicture::clicked, this, &LightingPanelView::RandomToggled);
    for (int i = 0; i < 4; ++i)
        connect(m_colourPictures[size_t(i)], &StatePicture::clicked, this, [this, i] { emit ColourPictureChosen(i); });
    connect(m_lamp, &StatePicture::clicked, this, &LightingPanelView::LampClicked);
    // activated comes only from a person's choice, not from setCurrentIndex, so ShowModes
    // refilling the list reports no mode.
    connect(m_modes, &QComboBox::activated, this, &LightingPanelView::ModeSelected);
    // textEdited fires for typing only, not for setItemText, so renaming the entry here does not
    // fire it again.
    connect(m_modes->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const int mode = m_modes->currentIndex();
        if (mode < 0) return;
        // The name is cut to 259 characters before it is stored in the list or reported.
        const QString name = text.left(259);
        // The entry takes the edited text; the cursor stays where the person types.
        const int cursor = m_modes->lineEdit()->cursorPosition();
        // Setting the current entry's text also rewrites the editor's text and moves its cursor,
        // which is why the position is read first and put back afterwards.
        m_modes->setItemText(mode, name);
        m_modes->lineEdit()->setCursorPosition(cursor);
        emit ModeRenamed(mode, name);
    });
    connect(m_keyColour, &ColourButton::ColourChosen, this, &LightingPanelView::KeyColourPicked);
    connect(m_baseColour, &ColourButton::ColourChosen, this, &LightingPanelView::BaseColourPicked);
    for (int i = 0; i < 2; ++i)
        connect(m_tools[size_t(i)], &StatePicture::clicked, this, [this, i] { emit ToolChosen(i); });
    // Each box checks its own text; when ColourValueText gives a different text, the box is set to
    // it, and textChanged fires again with the text shown.
    for (QLineEdit* box : m_values) {
        connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
            const QString shown = ColourValueText(text);
            if (shown != text) box->setText(shown);
        });
    }
}

// Clearing and refilling the list changes its current row; the flag keeps those changes quiet,
// then ShowValues sets the selected row and everything else.
void LightingPanelView::Show(const LightingView& view, bool userControls) {
    m_filling = true;
    m_effects->clear();
    for (const EffectEntry& entry : view.effects) m_effects->addItem(entry.name);
    m_filling = false;
    ShowValues(view, userControls);
}

void LightingPanelView::ShowValues(const LightingView& view, bool userControls) {
    m_filling = true;
    // A negative selectedEffect leaves no row current, and clearSelection removes any row that is
    // still highlighted.
    m_effects->setCurrentRow(view.selectedEffect);
    if (view.selectedEffect < 0) m_effects->clearSelection();
    m_filling = false;
    m_brightness->SetPosition(view.brightnessPosition);
    m_speed->SetPosition(view.speedPosition);
    // Both colour buttons take the same colour; only the one whose group is visible is seen.
    ShowSingleColour(QColor(view.colour[0], view.colour[1], view.colour[2]));
    ShowRandom(view.hxRandom, view.fyRandom);
    ShowColourChoice(view.colourChoice);
    ShowGroups(view.controls, view.firstDirection, userControls);
}

// Shows or hides whole groups by control id, skipping ids with no control. The user-defined group
// appears only when the effect is user-defined and the caller allows user controls, so
// userControls false also hides the mode list.
void LightingPanelView::ShowGroups(const EffectControls& controls, bool firstDirection,
                                   bool userControls) {
    auto show = [this](std::initializer_list<int> ids, bool on) {
        for (const int id : ids)
            if (QWidget* control = Control(id)) control->setVisible(on);
    };
    show({Id::kBrightnessLabel, Id::kBrightnessSlider}, controls.brightness);
    show({Id::kSpeedLabel, Id::kSpeedSlider}, controls.speed);
    // The direction pictures are moved and given new pictures only when there is a family to show,
    // but their on state is set whether or not they are visible.
    const bool direction = controls.direction != DirectionFamily::None;
    if (direction) PlaceDirection(controls.direction);
    show({Id::kDirectionLabel, Id::kDirectionPictures[0], Id::kDirectionPictures[1]}, direction);
    ShowDirection(firstDirection);
    // The HX and FY groups exclude each other, since colourPair selects at most one of them.
    show({Id::kHxColourLabel, Id::kHxColourButton, Id::kHxRandomLabel, Id::kHxRandomToggle},
         controls.colourPair == ColourPair::HX);
    show({Id::kFyColourLabel, Id::kFyColourButton, Id::kFyRandomLabel, Id::kFyRandomToggle},
         controls.colourPair == ColourPair::FY);
    show({Id::kColourPictures[0], Id::kColourPictures[1], Id::kColourPictures[2], Id::kColourPictures[3]},
         controls.colourPictures);
    show({Id::kModeList, Id::kKeyColourLabel, Id::kKeyColourButton, Id::kBaseColourLabel,
          Id::kBaseColourButton, Id::kToolLabel, Id::kToolPictures[0], Id::kToolPictures[1]},
         controls.userDefined && userControls);
}

// Moves the direction label and pictures to the skin points for the family, whose keys end in
// DirectionSkinSuffix, and loads that family's pictures; asking again for the current family
// returns at once.
void LightingPanelView::PlaceDirection(DirectionFamily family) {
    if (family == m_directionFamily) return;
    m_directionFamily = family;
    const QString suffix = DirectionSkinSuffix(family);
    PlaceAtPoint(*m_directionLabel, m_skinIniPath, kSection, QStringLiteral("CONTROL_BLFXStatic") + suffix);
    PlaceAtPoint(*m_direction[0], m_skinIniPath, kSection, QStringLiteral("CONTROL_BLFXLStaPic") + suffix);
    PlaceAtPoint(*m_direction[1], m_skinIniPath, kSection, QStringLiteral("CONTROL_BLFXRStaPic") + suffix);
    const DirectionPictures pictures = PicturesOf(family);
    m_direction[0]->SetPictures(Picture(QString::fromLatin1(pictures.first[0])),
                                Picture(QString::fromLatin1(pictures.first[1])));
    m_direction[1]->SetPictures(Picture(QString::fromLatin1(pictures.second[0])),
                                Picture(QString::fromLatin1(pictures.second[1])));
}

void LightingPanelView::ShowDirection(bool first) {
    m_direction[0]->SetOn(first);
    m_direction[1]->SetOn(!first);
}

void LightingPanelView::ShowRandom(bool hx, bool fy) {
    m_hxRandom->SetOn(hx);
    m_fyRandom->SetOn(fy);
}

void LightingPanelView::ShowSingleColour(QColor colour) {
    m_hxColour->SetColour(colour);
    m_fyColour->SetColour(colour);
}

// Any choice outside 0 to 3, such as -1, turns every colour picture off.
void LightingPanelView::ShowColourChoice(int choice) {
    for (int i = 0; i < 4; ++i) m_colourPictures[size_t(i)]->SetOn(i == choice);
}

void LightingPanelView::ShowLamp(bool on) { m_lamp->SetOn(on); }

// Signals are blocked, so clearing and filling the list reports nothing; an index at or past the
// end becomes -1, which leaves no entry current.
void LightingPanelView::ShowModes(const QStringList& names, int current) {
    const QSignalBlocker block(m_modes);
    m_modes->clear();
    m_modes->addItems(names);
    m_modes->setCurrentIndex(current < names.size() ? current : -1);
}

void LightingPanelView::ShowBrush(const BrushState& brush) {
    m_keyColour->SetColour(ColourOf(brush.key));
    m_baseColour->SetColour(ColourOf(brush.base));
    // A tool number other than 0 or 1 turns both tool pictures off.
    m_tools[0]->SetOn(brush.tool == 0);
    m_tools[1]->SetOn(brush.tool == 1);
}

// Only the labels in kLightLabels take their text from the LIGHT section; the keys Color and DC
// each serve several labels.
void LightingPanelView::ApplyLanguage(int languageIndex) {
    for (const auto& [id, key] : kLightLabels) {
        if (auto* label = qobject_cast<QLabel*>(Control(id)))
            label->setText(LightSectionText(QString::fromLatin1(key), languageIndex));
    }
}

}  // namespace vantor
