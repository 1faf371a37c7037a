/*
 * Makes the area map's tool buttons as children of its window and keeps their tips, places, icons
 * and enabled state. One table drives the constructor and the tips; a button's id is at once its
 * object name, its icon resource and the number handed to the click callback. The later calls find
 * buttons by that name, so Layout and Refresh can be repeated for each new width or state.
 */
#include "areamap/ui/area_map_buttons.h"

#include <QIcon>
#include <QToolButton>
#include <cstdint>

#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "areamap/ui/area_map_cursors.h"

namespace {

// The buttons in the order they are made, with their tips.
struct ButtonDef {
    int id;
    uint32_t tip;
};
constexpr ButtonDef kButtonDefs[] = {
    {AreaMapButtons::kZoomIn, 335},     {AreaMapButtons::kZoomOut, 336},
    {AreaMapButtons::kUndo, 337},       {AreaMapButtons::kRedo, 338},
    {AreaMapButtons::kAreaSelect, 340}, {AreaMapButtons::kRemove, 339},
    {AreaMapButtons::kProperty, 134},
};
// The row at the top right, from right to left.
constexpr int kButtonRow[] = {AreaMapButtons::kProperty, AreaMapButtons::kRemove,
                              AreaMapButtons::kAreaSelect, AreaMapButtons::kRedo,
                              AreaMapButtons::kUndo};
constexpr int kButtonSide = 20;
constexpr int kButtonMargin = 5;

QIcon IconOf(int id) {
    return QIcon(QString::fromStdString(IconResourcePath(uint32_t(id))));
}

// The button's own state, apart from its window's: set only when it differs, as each change
// repaints the button.
void SetEnabled(QAbstractButton* button, bool on) {
    // WA_ForceDisabled is on only after the button's own setEnabled(false), while isEnabled() is
    // also false under a disabled window. The attribute means "off", so being equal to the wanted
    // "on" is what shows a difference.
    if (button->testAttribute(Qt::WA_ForceDisabled) == on) button->setEnabled(on);
}

}  // namespace

AreaMapButtons::AreaMapButtons(QWidget* wnd, std::function<void(int)> run) {
    for (const ButtonDef& def : kButtonDefs) {
        auto* button = new QToolButton(wnd);
        button->setObjectName(QString::number(def.id));
        button->setAutoRaise(true);
        button->setFixedSize(kButtonSide, kButtonSide);
        const int iconSide = def.id == kZoomIn || def.id == kZoomOut ? 20 : 16;
        button->setIconSize(QSize(iconSide, iconSide));
        button->setIcon(IconOf(def.id));
        button->setCursor(AreaMap_CursorShape(kAreaMapCursorOverObject));
        button->setFocusPolicy(Qt::NoFocus);
        const int id = def.id;
        // The window is the connection's context, so the connection ends with it. As parent it
        // also owns the buttons; m_buttons only borrows them.
        QObject::connect(button, &QToolButton::clicked, wnd, [run, id] { run(id); });
        m_buttons.push_back(button);
    }
    SetTips();
}

QAbstractButton* AreaMapButtons::Button(int id) const {
    for (QAbstractButton* button : m_buttons)
        if (button->objectName() == QString::number(id)) return button;
    return nullptr;
}

void AreaMapButtons::SetTips() {
    for (const ButtonDef& def : kButtonDefs) {
        if (QAbstractButton* button = Button(def.id)) button->setToolTip(LocalizedText(def.tip));
    }
}

void AreaMapButtons::Layout(int width) {
    if (QAbstractButton* in = Button(kZoomIn)) in->move(20, 20);
    if (QAbstractButton* out = Button(kZoomOut)) out->move(20, 45);
    // For a width of 400 Property starts at 375, ending 5 pixels from the edge. Each next button
    // starts 21 pixels further left, its side and a gap of 1: 354, 333, 312, 291.
    int left = width - 25;
    for (int id : kButtonRow) {
        if (QAbstractButton* button = Button(id)) button->move(left, kButtonMargin);
        left -= kButtonMargin / 5 + kButtonSide;
    }
}

void AreaMapButtons::Refresh(const State& state) {
    // Nothing tests for null here, so each id used below needs its entry in kButtonDefs.
    SetEnabled(Button(kZoomIn), state.canvas);
    SetEnabled(Button(kZoomOut), state.canvas);
    SetEnabled(Button(kUndo), state.canUndo);
    SetEnabled(Button(kRedo), state.canRedo);
    QAbstractButton* area = Button(kAreaSelect);
    SetEnabled(area, state.project);
    const int icon = state.areaSelect ? kIconAreaSelectOn : kAreaSelect;
    // Before the first Refresh the property is absent and reads as 0, so the icon is set once more
    // then; later only a change of areaSelect sets it.
    if (area->property("iconId").toInt() != icon) {
        area->setIcon(IconOf(icon));
        area->setProperty("iconId", icon);
    }
    SetEnabled(Button(kRemove), state.canRemove);
    SetEnabled(Button(kProperty), state.canEditProperties);
}
