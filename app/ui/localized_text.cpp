/*
 * Fetches strings by id and converts them from UTF-16 to QString for the widgets, with or without
 * the part after the first line feed.
 */
#include "app/ui/localized_text.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "app/localized_strings.h"

QString LocalizedText(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return QString::fromStdU16String(text);
}

QString LocalizedMessage(uint32_t id) {
    std::u16string text;
    LoadLocalizedMessage(id, text);
    return QString::fromStdU16String(text);
}

QString LocalizedFormat(uint32_t id, const QString& argument) {
    const QString text = LocalizedMessage(id);
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    // Only the first "%s" is replaced: in "Delete %s?" it stands at 7, so left(7), the argument
    // and mid(9), the "?", are joined.
    return at < 0 ? text : text.left(at) + argument + text.mid(at + 2);
}

void SetControlText(QWidget* control, const QString& text) {
    if (auto* box = qobject_cast<QGroupBox*>(control)) box->setTitle(text);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
    if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
}
