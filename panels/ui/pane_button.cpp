#include "panels/ui/pane_button.h"

#include <QPushButton>

#include "app/ui/control_id.h"
#include "photo/ui/icon_button.h"

QPushButton* PaneButton(int id, uint32_t iconId, QWidget* parent) {
    return Named(IconButton(iconId, parent), id);
}

void SetPaneButtonTip(QAbstractButton* button, const QString& tip) {
    button->setToolTip(tip);
    if (!button->icon().isNull()) return;
    button->setText(tip);
    // A text stands in for the icon: it may be cut short, so that the page stays as narrow as
    // the panel column.
    button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
}
