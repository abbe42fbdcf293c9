#include "chart_reading.h"

#include <QRegularExpression>
#include <QtCharts/QCategoryAxis>
#include <cmath>
#include <cstdlib>

namespace kelvora::testing {

namespace {

// A label as a long double: the labels of tiny or huge powers ("1e-2000")
// need more range than a double has.
std::optional<long double> LabelValue(const QString& label) {
  const QByteArray text = label.toLatin1();
  char* end = nullptr;
  const long double v = std::strtold(text.constData(), &end);
  if (text.isEmpty() || end != text.constData() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

int TitleExponent(QCategoryAxis& axis) {
  static const QRegularExpression factor(QStringLiteral("\\(\u00D71e(-?\\d+)\\)$"));
  const QRegularExpressionMatch m = factor.match(axis.titleText());
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

std::optional<std::vector<ReadTick>> ReadTicks(QCategoryAxis& axis) {
  const long double factor = powl(10.0L, TitleExponent(axis));
  std::vector<ReadTick> ticks;
  for (const QString& label : axis.categoriesLabels()) {
    const std::optional<long double> v = LabelValue(label);
    if (!v) return std::nullopt;
    ticks.push_back({axis.endValue(label), *v * factor});
  }
  return ticks;
}

bool LabelsAreDecades(QCategoryAxis& axis) {
  const std::optional<std::vector<ReadTick>> ticks = ReadTicks(axis);
  if (!ticks || ticks->empty()) return false;
  for (const ReadTick& t : *ticks) {
    if (t.stands <= 0 || t.at != std::round(t.at)) return false;
    // The label's value is the power of ten at the tick, to the label's
    // own rounding.
    if (fabsl(t.stands / powl(10.0L, t.at) - 1) > 1e-15L) return false;
  }
  return true;
}

long double ValueAt(QCategoryAxis& axis, double y, bool logarithmic) {
  if (logarithmic) return powl(10.0L, y);
  return y * powl(10.0L, TitleExponent(axis));
}

QStringList AxisLook(QCategoryAxis& axis) {
  QStringList look{axis.titleText(), QString::number(axis.min(), 'g', 17), QString::number(axis.max(), 'g', 17)};
  for (const QString& label : axis.categoriesLabels()) {
    look << label + QLatin1Char('@') + QString::number(axis.endValue(label), 'g', 17);
  }
  return look;
}

}  // namespace kelvora::testing
