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

// A power of ten as a label, in the one form every logarithmic axis uses
// whatever its range: "1e-3", "1e0", "1e300".
QString DecadeText(double power) { return QStringLiteral("1e%1").arg(static_cast<int>(power)); }

// A round step: 1, 2 or 5 times 10^power.
struct RoundStep {
  int multiple;
  int power;
  double Size() const { return multiple * std::pow(10.0, power); }
  RoundStep Next() const {
    if (multiple == 5) return {1, power + 1};
    return {multiple == 1 ? 2 : 5, power};
  }
};

// The smallest round step of at least `raw` (> 0).
RoundStep RoundStepFrom(double raw) {
  const int power = static_cast<int>(std::floor(std::log10(raw)));
  const double mantissa = raw / std::pow(10.0, power);
  if (mantissa <= 1) return {1, power};
  if (mantissa <= 2) return {2, power};
  if (mantissa <= 5) return {5, power};
  return {1, power + 1};
}

}  // namespace

ValueScale ValueScale::Linear(Extended low, Extended high) { return Linear(low, high, 0); }

ValueScale ValueScale::Linear(Extended low, Extended high, int intervals) {
  const Extended size = std::max(fabsl(low), fabsl(high));
  int exponent = 0;
  if (size > 0) {
    const int p = PowerOfTen(size);
    if (p < PlainLowest || p > PlainHighest) exponent = p;
  }
  ValueScale scale(false, exponent);
  scale.SetLinearTicks(scale.Place(low), scale.Place(high), intervals);
  return scale;
}

ValueScale ValueScale::Logarithmic(Extended low, Extended high) { return Logarithmic(low, high, 0); }

ValueScale ValueScale::Logarithmic(Extended low, Extended high, int intervals) {
  ValueScale scale(true, 0);
  scale.SetDecadeTicks(scale.Place(low), scale.Place(high), intervals);
  return scale;
}

ValueScale ValueScale::Empty(bool logarithmic) { return Empty(logarithmic, 0); }

ValueScale ValueScale::Empty(bool logarithmic, int intervals) {
  ValueScale scale(logarithmic, 0);
  if (logarithmic) {
    scale.SetDecadeTicks(0, 1, intervals);
  } else {
    scale.SetLinearTicks(0, 1, intervals);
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

void ValueScale::SetLinearTicks(double low, double high, int intervals) {
  if (!(high - low > SameValue * std::max(std::abs(low), std::abs(high)))) {
    const double mid = low / 2 + high / 2;
    const double pad = mid == 0 ? 1 : std::abs(mid) / 2;
    low = mid - pad;
    high = mid + pad;
  }
  // The smallest round step giving at most LinearIntervals intervals over
  // the data, or, with a count given, the smallest whose `intervals` steps
  // from the round tick below the data reach above them.
  // Two intervals always reach across any data from a round tick below
  // them; one may not (from below zero to above it).
  if (intervals == 1) intervals = 2;
  RoundStep step = RoundStepFrom((high - low) / (intervals > 0 ? intervals : LinearIntervals));
  double first = std::floor(low / step.Size());
  double last = std::ceil(high / step.Size());
  while (intervals > 0 && (first + intervals) * step.Size() < high) {
    step = step.Next();
    first = std::floor(low / step.Size());
  }
  if (intervals > 0) last = first + intervals;
  const int decimals = std::max(0, -step.power);
  ticks_.clear();
  for (double k = first; k <= last; ++k) {
    // + 0.0: a tick at zero is never labelled "-0".
    const double at = k * step.Size() + 0.0;
    ticks_.push_back({at, QString::number(at, 'f', decimals)});
  }
  from_ = ticks_.front().at;
  to_ = ticks_.back().at;
}

void ValueScale::SetDecadeTicks(double low, double high, int intervals) {
  double first = std::floor(Snapped(low)), last = std::ceil(Snapped(high));
  if (last <= first) last = first + 1;
  double step = std::max(1.0, std::ceil((last - first) / (intervals > 0 ? intervals : MaxLogLabels)));
  if (intervals > 0) {
    // Whole decades per interval from the data's lowest decade, the fewest
    // that reach its top: any power of ten is a round label here.
    last = first + intervals * step;
  } else {
    first = std::floor(first / step) * step;
    last = std::ceil(last / step) * step;
  }
  ticks_.clear();
  for (double power = first; power <= last; power += step) ticks_.push_back({power, DecadeText(power)});
  from_ = first;
  to_ = last;
}

}  // namespace kelvora::app
