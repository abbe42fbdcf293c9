#include "app/plot/value_scale.h"

#include <algorithm>
#include <cmath>

namespace kelvora::app {

namespace {

// Powers of ten whose multiples are labelled as they are, without a
// factor: values from 0.001 up to 9999.
constexpr int PlainLowest = -3, PlainHighest = 3;
// About the most labels a logarithmic axis shows: over more decades than
// this it labels every second, third, ... power of ten.
constexpr double MaxLogLabels = 6;
// The intervals a linear axis aims for between its round ticks.
constexpr double LinearIntervals = 5;
// Ends closer than this, relative to their size, are one value to the
// chart's doubles: they get a range around the value.
constexpr double SameValue = 1e-12;
// A logarithm this close to a whole number is that power of ten: log10l
// may round 1000 to a hair above 3, which would add an empty decade.
constexpr double PowerSnap = 1e-12;

// value / 10^n in two steps, so that neither power of ten overflows or
// underflows for any n the range of long double gives.
Extended DividedByPowerOfTen(Extended value, int n) {
  const int half = n / 2;
  return value / powl(10.0L, half) / powl(10.0L, n - half);
}

// p with 10^p <= |value| < 10^(p+1), for a nonzero finite value.
int PowerOfTen(Extended value) {
  int p = static_cast<int>(floorl(log10l(fabsl(value))));
  // log10l may round across a power of ten.
  const Extended mantissa = fabsl(DividedByPowerOfTen(value, p));
  if (mantissa < 1) --p;
  if (mantissa >= 10) ++p;
  return p;
}

double Snapped(double x) {
  const double whole = std::round(x);
  return std::abs(x - whole) < PowerSnap ? whole : x;
}

// A power of ten as a label: "0.01", "1", "100" when every tick of the axis
// is a plain size, else "1e-136", "1e0", "1e300".
QString DecadeText(double power, bool plain) {
  if (plain) return QString::number(std::pow(10.0, power), 'f', power < 0 ? static_cast<int>(-power) : 0);
  return QStringLiteral("1e%1").arg(static_cast<int>(power));
}

}  // namespace

ValueScale ValueScale::Linear(Extended low, Extended high) {
  const Extended size = std::max(fabsl(low), fabsl(high));
  int exponent = 0;
  if (size > 0) {
    const int p = PowerOfTen(size);
    if (p < PlainLowest || p > PlainHighest) exponent = p;
  }
  ValueScale scale(false, exponent);
  scale.SetLinearTicks(scale.Place(low), scale.Place(high));
  return scale;
}

ValueScale ValueScale::Logarithmic(Extended low, Extended high) {
  ValueScale scale(true, 0);
  scale.SetDecadeTicks(scale.Place(low), scale.Place(high));
  return scale;
}

ValueScale ValueScale::Empty(bool logarithmic) {
  ValueScale scale(logarithmic, 0);
  if (logarithmic) {
    scale.SetDecadeTicks(0, 1);
  } else {
    scale.SetLinearTicks(0, 1);
  }
  return scale;
}

double ValueScale::Place(Extended value) const {
  if (logarithmic_) return static_cast<double>(log10l(value));
  return static_cast<double>(DividedByPowerOfTen(value, exponent_));
}

QString ValueScale::FactorText() const {
  if (exponent_ == 0) return QString();
  return QChar(0x00D7) + QStringLiteral("1e%1").arg(exponent_);
}

void ValueScale::SetLinearTicks(double low, double high) {
  if (!(high - low > SameValue * std::max(std::abs(low), std::abs(high)))) {
    const double mid = low / 2 + high / 2;
    const double pad = mid == 0 ? 1 : std::abs(mid) / 2;
    low = mid - pad;
    high = mid + pad;
  }
  // The step: 1, 2 or 5 times a power of ten, the smallest giving at most
  // LinearIntervals intervals over the data.
  const double raw = (high - low) / LinearIntervals;
  int power = static_cast<int>(std::floor(std::log10(raw)));
  const double mantissa = raw / std::pow(10.0, power);
  double multiple = mantissa <= 1 ? 1 : mantissa <= 2 ? 2 : mantissa <= 5 ? 5 : 10;
  if (multiple == 10) {
    multiple = 1;
    ++power;
  }
  const double step = multiple * std::pow(10.0, power);
  const double first = std::floor(low / step), last = std::ceil(high / step);
  const int decimals = std::max(0, -power);
  ticks_.clear();
  for (double k = first; k <= last; ++k) {
    // + 0.0: a tick at zero is never labelled "-0".
    const double at = k * step + 0.0;
    ticks_.push_back({at, QString::number(at, 'f', decimals)});
  }
  from_ = ticks_.front().at;
  to_ = ticks_.back().at;
}

void ValueScale::SetDecadeTicks(double low, double high) {
  double first = std::floor(Snapped(low)), last = std::ceil(Snapped(high));
  if (last <= first) last = first + 1;
  const double step = std::max(1.0, std::ceil((last - first) / MaxLogLabels));
  first = std::floor(first / step) * step;
  last = std::ceil(last / step) * step;
  const bool plain = first >= PlainLowest && last <= PlainHighest;
  ticks_.clear();
  for (double power = first; power <= last; power += step) ticks_.push_back({power, DecadeText(power, plain)});
  from_ = first;
  to_ = last;
}

}  // namespace kelvora::app
