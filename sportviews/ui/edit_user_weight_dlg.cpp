/*
 * Lets the user type a body weight in kilograms and stores it with the given user. The constructor
 * builds the row and the buttons, then fills in the texts and the current weight; nothing is
 * stored until OnOK has passed the text through ParseWeight. Separators feeds both the typing
 * filter and the parser, so the two agree on which signs may part the decimals.
 */
#include "sportviews/ui/edit_user_weight_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "sport/log/sport_user.h"
#include "sportviews/ui/save_sport_log.h"

namespace {

// The decimal separators a weight may be typed with.
QString Separators() {
    QString separators = QStringLiteral(".");
    const QString own = QLocale().decimalPoint();
    // The point is offered in every locale. A locale that uses a comma gives ".,", one that uses
    // the point itself adds nothing.
    if (own != separators) separators += own;
    return separators;
}

}  // namespace

CEditUserWeightDlg::CEditUserWeightDlg(CSportUser* user, QWidget* parent)
    : QDialog(parent),
      m_user(user),
      m_weight(new QLineEdit(this)),
      m_label(new QLabel(this)),
      m_unit(new QLabel(QStringLiteral("kg"), this)) {
    Named(m_weight, kCtlEditWeightValue);
    Named(m_label, kCtlEditWeightLabel);
    Named(m_unit, kCtlEditWeightUnit);
    // Typing offers digits and separators only; what is pasted is checked on OK.
    m_weight->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9") + QRegularExpression::escape(Separators()) +
                           QStringLiteral("]*")),
        m_weight));
    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_weight, 1);
    row->addWidget(m_unit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CEditUserWeightDlg::OnOK);
    layout->addWidget(buttons);
    ReloadTexts();
    FillWeight();
}

void CEditUserWeightDlg::ReloadTexts() {
    setWindowTitle(LocalizedText(kStrEditWeight) + QStringLiteral("..."));
    m_label->setText(LocalizedText(kStrWeight) + QStringLiteral(":"));
}

void CEditUserWeightDlg::FillWeight() {
    double weight = m_user ? m_user->GetWeight() : 0;
    // The negated test also catches NaN, for which any comparison is false; infinity passes it and
    // needs the second test.
    if (!(weight > 0) || !std::isfinite(weight)) weight = 50;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", weight);
    m_weight->setText(QString::fromLatin1(text));
}

// Rebuilds the text with a point as its separator and reads that in the C locale, so the typed
// sign does not matter: with a decimal comma, "72,5" becomes "72.5" and gives 72.5.
std::optional<double> CEditUserWeightDlg::ParseWeight(const QString& text) {
    QString digits;
    int separators = 0;
    for (const QChar c : text.trimmed()) {
        // isDigit also accepts the digits of other scripts, so the range check keeps to ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if (Separators().contains(c) && ++separators == 1) {
            // The count rises only on a separator: the first is taken, a second, as in "7.2.5",
            // ends in the refusal below.
            digits += QLatin1Char('.');
        } else {
            return std::nullopt;
        }
    }
    if (digits.isEmpty() || digits == QLatin1String(".")) return std::nullopt;
    bool ok = false;
    const double weight = QLocale::c().toDouble(digits, &ok);
    if (!ok || !std::isfinite(weight) || weight < 0) return std::nullopt;
    return weight;
}

// A refusal returns before accept, so the dialog stays open with the typed text. Without a user it
// closes and stores nothing.
void CEditUserWeightDlg::OnOK() {
    const QString text = m_weight->text();
    if (text.isEmpty()) {
        Prompts().Message(this, QStringLiteral("Can not be empty"), kXmbOk | kXmbIconHand);
        return;
    }
    const std::optional<double> weight = ParseWeight(text);
    if (!weight) {
        Prompts().Message(this, QStringLiteral("The weight must be a number of 0 or more."),
                          kXmbOk | kXmbIconHand);
        m_weight->setFocus();
        return;
    }
    if (m_user) {
        m_user->SetWeight(*weight);
        SaveSportLog(this);
    }
    accept();
}
