// The localised strings as the widgets take them.
#pragma once

#include <QString>
#include <cstdint>

// LoadLocalizedString: the text cut before its first line feed.
QString LocalizedText(uint32_t id);
// LoadLocalizedMessage: the whole text.
QString LocalizedMessage(uint32_t id);
// The text with its "%s" replaced by the argument (taken as it is, never as a format).
QString LocalizedFormat(uint32_t id, const QString& argument);
