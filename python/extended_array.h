#pragma once
// Moving Extended values between the model and NumPy, bit for bit. NumPy's
// longdouble is the same x87 80-bit format in 16 bytes of storage, so the
// ten bytes that carry the value are copied as bytes: a trip through a
// Python float or through NumPy arithmetic would quiet a signalling NaN and
// lose the bits beyond a double's.

#include <pybind11/numpy.h>

#include <string>

#include "kelvora/extended.h"

namespace kelvora::python {

namespace py = pybind11;

// A NumPy longdouble scalar holding exactly the bits of `v`.
py::object ExtendedScalar(const Extended& v);

// A value given as a NumPy longdouble (taken bit for bit), a float (widened
// exactly), an int (read as decimal text) or a decimal text such as "0.001"
// (read as the tool's --set reads numbers). Anything else, or a text that
// is no number, is a ValueError naming `what`.
void ExtendedFromObject(const py::handle& value, const std::string& what, Extended& out);

// A rows × cols longdouble array; cell (r, c) holds get(r, c) bit for bit.
// Values are passed by reference and copied as bytes throughout: nothing
// is left to the compiler's choice of moving them through x87 registers.
template <class Get>
py::array ExtendedMatrix(int rows, int cols, Get get);

// The element (r, c) of a rows × cols array of dtype longdouble (bit for bit)
// or float64 (widened exactly). Another dtype or shape is a ValueError that
// names `what` and the shape expected.
class ExtendedMatrixReader {
 public:
  ExtendedMatrixReader(const py::handle& value, int rows, int cols, const std::string& what);
  void CopyAt(int r, int c, Extended& out) const;

 private:
  py::array array_;
  bool isDouble_ = false;
};

// The bits of a double as the Extended of the same value: every double is
// an Extended, a NaN keeps its payload and its signalling bit. Done on the
// bits, because an x87 load would quiet a signalling NaN.
void WidenDouble(double d, Extended& out);

// Copies the ten value bytes of `v` into `out` and zeroes the padding.
void StoreExtended(void* out, const Extended& v);
void LoadExtended(const void* in, Extended& out);

template <class Get>
py::array ExtendedMatrix(int rows, int cols, Get get) {
  py::array out(py::dtype::of<long double>(), {rows, cols});
  auto* base = static_cast<char*>(out.mutable_data());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      StoreExtended(base + (r * cols + c) * static_cast<py::ssize_t>(sizeof(long double)), get(r, c));
    }
  }
  return out;
}

}  // namespace kelvora::python
