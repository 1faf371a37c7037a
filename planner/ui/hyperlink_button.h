// CXWHyperLinkButton: a flat push button drawn as a link, blue text on white, with the pointing
// hand over it.
#pragma once

#include <QPushButton>

class CXWHyperLinkButton : public QPushButton {
    Q_OBJECT

  public:
    explicit CXWHyperLinkButton(QWidget* parent = nullptr);
};
