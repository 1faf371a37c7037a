// CEditUserWeightDlg: "Edit Weight...", the sport user's weight in kilograms, whatever the unit
// options. OK stores a number of 0 or more (with a point or the user's decimal separator) and
// saves the sport store; anything else is refused with a message. Cancel stores nothing.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class CSportUser;
class QLabel;
class QLineEdit;

class CEditUserWeightDlg : public QDialog {
    Q_OBJECT

  public:
    CEditUserWeightDlg(CSportUser* user, QWidget* parent = nullptr);

    void ReloadTexts();
    // The weight the text gives: digits with at most one decimal separator ('.', or the
    // locale's), finite; nothing for any other text.
    static std::optional<double> ParseWeight(const QString& text);

  private:
    // The user's weight as "%.1f", 50.0 for a user without one.
    void FillWeight();
    void OnOK();

    CSportUser* m_user;
    QLineEdit* m_weight;
    QLabel* m_label;
    QLabel* m_unit;
};
