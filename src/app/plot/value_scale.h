#pragma once
// Where the run plot puts a value on a value axis, and the axis's range and
// tick labels, for data of any finite magnitude (a cloud almost at rest has
// kinetic energies like 1e-136, and long doubles reach 1e±4932).
//
// Qt's chart axes compare and round ranges with tolerances made for numbers
// near 1, and its logarithmic axis takes logarithms in double: tiny data end
// up on a 0…1 axis or with no labels at all. So the chart is never handed
// the data themselves, only positions computed here in long double, which
// are ordinary numbers, and axes with the tick labels made here.
//
// Linear: a value is placed divided by the data's own power of ten, 10^E
// (E is 0 when the data are between 0.001 and 9999 in size), and the axis
// title carries the factor "×1eE"; the ticks are round numbers. Logarithmic:
// a value is placed at its base-10 logarithm, and the ticks are whole
// powers of ten, all labelled in one form ("1e-136", "1e0", "1e3").

#include <QString>
#include <vector>

#include "kelvora/extended.h"

namespace kelvora::app {

struct AxisTick {
  double at;  // the position on the axis
  QString label;
};

class ValueScale {
 public:
  // The scale for data from `low` to `high`: both finite, low <= high, and
  // on a logarithmic scale both positive. Equal ends get a range around
  // the value.
  static ValueScale Linear(Extended low, Extended high);
  static ValueScale Logarithmic(Extended low, Extended high);
  // The scale of an axis with no data to show: 0 to 1, or 1 to 10.
  static ValueScale Empty(bool logarithmic);
  // The same with exactly `intervals` intervals between round ticks (at
  // least 1; a linear scale makes it at least 2): a second axis beside one
  // with that many, so that the ticks of both lie at the same heights and
  // share one grid.
  static ValueScale Linear(Extended low, Extended high, int intervals);
  static ValueScale Logarithmic(Extended low, Extended high, int intervals);
  static ValueScale Empty(bool logarithmic, int intervals);

  // The position of `value` on the axis: a value between the data's ends
  // lies within From()…To().
  double Place(Extended value) const;
  double From() const { return from_; }
  double To() const { return to_; }
  // At least two ticks, from From() to To(), with distinct labels.
  const std::vector<AxisTick>& Ticks() const { return ticks_; }
  int Intervals() const { return static_cast<int>(ticks_.size()) - 1; }
  bool IsLogarithmic() const { return logarithmic_; }
  // What the labels of a linear axis are multiplied by, for its title:
  // "×1e-136", or empty when the labels are the values themselves.
  QString FactorText() const;

 private:
  ValueScale(bool logarithmic, int exponent) : logarithmic_(logarithmic), exponent_(exponent) {}
  // `intervals` 0: as many as suit the data.
  void SetLinearTicks(double low, double high, int intervals);
  void SetDecadeTicks(double low, double high, int intervals);

  bool logarithmic_;
  int exponent_;  // linear only: values are placed divided by 10^exponent_
  double from_ = 0, to_ = 1;
  std::vector<AxisTick> ticks_;
};

}  // namespace kelvora::app
