/*
 * Turns a resource id into an icon path and hands the button to its parent to own.
 */
#include "photo/ui/icon_button.h"

#include <QIcon>
#include <QPushButton>

#include "app/program_resources.h"

QPushButton* IconButton(uint32_t iconId, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setIcon(QIcon(QString::fromStdString(IconResourcePath(iconId))));
    return button;
}
