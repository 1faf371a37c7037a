// A page of the Options dialog that a part of the program above the shell adds beside the
// dialog's own (the program plugs the makers in at start-up): the page shows its options when
// made, checks them when OK is pressed and stores them when every page agreed.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class OptionsPage_A : public QWidget {
  public:
    using QWidget::QWidget;

    // The page's title, in the UI language.
    virtual QString Title() const = 0;
    // Whether the page's values can be stored; when not, the page has told the user why and the
    // dialog stays open on it.
    virtual bool Check() = 0;
    // Stores the page's values (after every page's Check agreed).
    virtual void Apply() = 0;
    // Sets the page's texts in the UI language anew.
    virtual void SetTexts() = 0;
};

using OptionsPageMaker = std::function<OptionsPage_A*(QWidget* parent)>;
