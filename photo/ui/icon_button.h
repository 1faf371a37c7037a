// A push button of the photo panes: an icon of the program's resources and no text.
#pragma once

#include <cstdint>

class QPushButton;
class QWidget;

QPushButton* IconButton(uint32_t iconId, QWidget* parent);
