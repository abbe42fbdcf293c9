#pragma once
// Number text in the user's locale: the core's number text with the locale's
// decimal separator, converted to and from Qt strings.

#include <QString>

#include "kelvora/extended.h"

namespace kelvora::app {

// The user's decimal separator (from the system locale).
char DecimalSeparator();

QString NumberText(Extended value);

// Throws ConvertError with the program's message for a text that does not
// convert.
Extended ReadNumber(const QString& text);
int ReadInteger(const QString& text);

}  // namespace kelvora::app
