#pragma once
// Reads a run plot value axis as the user reads it: the tick labels, and on
// a linear axis the factor "(×1eN)" its title ends with, turned back into
// the values they stand for. The axes are taken by non-const reference only
// because Qt's label list is not a const function.

#include <QString>
#include <optional>
#include <vector>

class QCategoryAxis;

namespace kelvora::testing {

struct ReadTick {
  double at;           // the tick's position on the axis
  long double stands;  // the value its label, times the title's factor, says
};

// The power of ten a linear axis's labels are multiplied by: N from a
// title ending in "(×1eN)", else 0.
int TitleExponent(QCategoryAxis& axis);
// The ticks in order; nullopt when a label is no number.
std::optional<std::vector<ReadTick>> ReadTicks(QCategoryAxis& axis);
// Whether every label is a power of ten and each tick sits at its power.
bool LabelsAreDecades(QCategoryAxis& axis);
// The value a point at height `y` stands for on `axis`, linear or
// logarithmic.
long double ValueAt(QCategoryAxis& axis, double y, bool logarithmic);
// Everything a redraw sets on an axis, as text, to compare two axes.
QStringList AxisLook(QCategoryAxis& axis);

}  // namespace kelvora::testing
