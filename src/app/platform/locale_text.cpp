/*
 * Converts numbers to and from Qt text by handing the core's FormatNumber, ParseFloat and ParseInt
 * the system locale's decimal separator as a single char.
 */
#include "app/platform/locale_text.h"

#include <QLocale>

#include "kelvora/number_text.h"

namespace kelvora::app {

char DecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  // The core takes one char, so a separator longer than one character or outside ASCII falls back
  // to '.'.
  if (point.size() == 1 && point.at(0).unicode() < 128) return point.at(0).toLatin1();
  return '.';
}

QString NumberText(Extended value) {
  return QString::fromStdString(FormatNumber(value, DecimalSeparator()));
}

Extended ReadNumber(const QString& text) { return ParseFloat(text.toStdString(), DecimalSeparator()); }

// Integers have no decimal part, so no separator is passed.
int ReadInteger(const QString& text) { return ParseInt(text.toStdString()); }

}  // namespace kelvora::app
