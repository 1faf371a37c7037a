// The icon buttons of the destination pages: the program's icon of the id, and its tooltip as
// its text where the program has no such icon, so that no button is blank.
#pragma once

#include <cstdint>

class QAbstractButton;
class QPushButton;
class QString;
class QWidget;

QPushButton* PaneButton(int id, uint32_t iconId, QWidget* parent);
void SetPaneButtonTip(QAbstractButton* button, const QString& tip);
