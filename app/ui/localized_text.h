// The localised strings as the widgets take them.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// LoadLocalizedString: the text cut before its first line feed.
QString LocalizedText(uint32_t id);
// LoadLocalizedMessage: the whole text.
QString LocalizedMessage(uint32_t id);
// The text with its "%s" replaced by the argument (taken as it is, never as a format).
QString LocalizedFormat(uint32_t id, const QString& argument);
// Puts the text on the control as its kind shows one: a group box's title, a button's or a
// label's text; other controls are left as they are.
void SetControlText(QWidget* control, const QString& text);
