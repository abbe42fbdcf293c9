/*
 * Moves Extended values between NumPy data and the model by copying bytes, never through
 * arithmetic. Values go into longdouble storage through StoreExtended. They come back through
 * LoadExtended, or, for doubles, through WidenDouble, which rebuilds the 80-bit layout from the
 * double's sign, exponent and fraction bits. ExtendedFromObject takes single values.
 * ExtendedMatrixReader checks the dtype and shape once in its constructor, so CopyAt can then read
 * any cell through the array's strides without checks.
 */
#include "extended_array.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "kelvora/errors.h"
#include "kelvora/given_number.h"
#include "kelvora/number_text.h"

namespace kelvora::python {

void StoreExtended(void* out, const Extended& v) {
  // The zero initialisation is what clears the bytes beyond ExtendedBytes, since only those bytes
  // come from `v`.
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &v, ExtendedBytes);
  std::memcpy(out, bytes, sizeof(Extended));
}

void LoadExtended(const void* in, Extended& out) { std::memcpy(&out, in, ExtendedBytes); }

namespace {

void FromParts(bool negative, std::uint16_t exponent, std::uint64_t significand, Extended& out) {
  // Lays out the ten bytes in the x87 order on a little-endian host: the 64-bit significand with
  // its explicit integer bit first, then one 16-bit word holding the sign bit and the 15-bit
  // exponent.
  unsigned char bytes[ExtendedBytes];
  std::memcpy(bytes, &significand, 8);
  const std::uint16_t top = static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | exponent);
  std::memcpy(bytes + 8, &top, 2);
  LoadExtended(bytes, out);
}

bool IsLongDouble(const py::dtype& d) {
  return d.kind() == 'f' && d.itemsize() == static_cast<py::ssize_t>(sizeof(long double));
}

bool IsDouble(const py::dtype& d) { return d.kind() == 'f' && d.itemsize() == 8; }

std::string ShapeText(const py::array& a) {
  std::string text = "(";
  for (py::ssize_t i = 0; i < a.ndim(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(a.shape(i));
  }
  return text + (a.ndim() == 1 ? ",)" : ")");
}

}  // namespace

void WidenDouble(double d, Extended& out) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<std::uint16_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
  // Infinity and NaN: the all-ones exponent becomes 0x7FFF and the 52 fraction bits move up 11
  // places under the integer bit, so a NaN's payload and quiet bit keep their positions.
  if (exponent == 0x7FF) return FromParts(negative, 0x7FFF, IntegerBit | (fraction << 11), out);
  if (exponent == 0 && fraction == 0) return FromParts(negative, 0, 0, out);
  if (exponent == 0) {
    // A subnormal double is a normal Extended: shift its highest bit up to
    // the integer bit and lower the exponent by as much.
    const int top = 63 - std::countl_zero(fraction);  // 0..51
    // The smallest subnormal has fraction 1, so top is 0. That gives e = 0 - 1074 + 16383 = 15309
    // and significand 1 << 63, which is 2^-1074.
    const auto e = static_cast<std::uint16_t>(top - 1074 + 16383);
    return FromParts(negative, e, fraction << (63 - top), out);
  }
  // Rebiases the exponent from 1023 to 16383. For example, 1.0 has exponent 1023, which becomes e
  // = 16383 with only the integer bit set.
  const auto e = static_cast<std::uint16_t>(exponent - 1023 + 16383);
  return FromParts(negative, e, IntegerBit | (fraction << 11), out);
}

py::object ExtendedScalar(const Extended& v) {
  // The one-element array is only storage for the bits; StoreExtended fills its element.
  py::array one(py::dtype::of<long double>(), std::vector<py::ssize_t>{1});
  StoreExtended(one.mutable_data(), v);
  // Indexing copies the element's storage into a scalar: no arithmetic.
  return one[py::int_(0)];
}

void ExtendedFromObject(const py::handle& value, const std::string& what, Extended& out) {
  // NumPy scalars first: numpy.float64 is also a Python float.
  const py::module_ numpy = py::module_::import("numpy");
  if (py::isinstance(value, numpy.attr("generic")) || py::isinstance<py::array>(value)) {
    const auto a = py::reinterpret_steal<py::array>(numpy.attr("asarray")(value).release());
    // Only zero-dimensional, native-byte-order longdouble or float64 values are taken. Every other
    // NumPy scalar or array falls through to the ValueError below.
    if (a.ndim() == 0 && a.dtype().attr("isnative").cast<bool>()) {
      if (IsLongDouble(a.dtype())) return LoadExtended(a.data(), out);
      if (IsDouble(a.dtype())) return WidenDouble(*static_cast<const double*>(a.data()), out);
    }
  } else if (py::isinstance<py::float_>(value)) {
    return WidenDouble(value.cast<double>(), out);
  } else if (py::isinstance<py::str>(value) ||
             (py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value))) {
    // An int is read from its decimal digits by GivenReal, not converted through a double.
    const std::string text = py::str(value);
    try {
      out = GivenReal(text);
      return;
    } catch (const ConvertError& e) {
      throw py::value_error(what + ": " + e.what());
    }
  }
  throw py::value_error(what + " must be a numpy.longdouble, a float or a decimal text such as \"0.001\", not " +
                        std::string(py::str(py::type::of(value).attr("__name__"))));
}

ExtendedMatrixReader::ExtendedMatrixReader(const py::handle& value, int rows, int cols,
                                           const std::string& what) {
  const std::string expected = what + " must be an array of shape (" + std::to_string(rows) + ", " +
                               std::to_string(cols) + ") and dtype longdouble or float64";
  if (!py::isinstance<py::array>(value)) {
    throw py::value_error(expected + ", not " + std::string(py::str(py::type::of(value).attr("__name__"))));
  }
  array_ = py::reinterpret_borrow<py::array>(value);
  const py::dtype d = array_.dtype();
  const bool native = d.attr("isnative").cast<bool>();
  // Byte-swapped arrays are refused because CopyAt copies raw bytes in host order.
  if (!native || !(IsLongDouble(d) || IsDouble(d))) {
    throw py::value_error(expected + ", not dtype " + d.attr("name").cast<std::string>());
  }
  if (array_.ndim() != 2 || array_.shape(0) != rows || array_.shape(1) != cols) {
    throw py::value_error(expected + ", not shape " + ShapeText(array_));
  }
  // The choice between widening and copying is made once here and used for every cell.
  isDouble_ = IsDouble(d);
}

void ExtendedMatrixReader::CopyAt(int r, int c, Extended& out) const {
  // Strides are in bytes, so views that are not contiguous, such as transposes or slices, are read
  // in place without a copy.
  const char* p = static_cast<const char*>(array_.data()) + r * array_.strides(0) + c * array_.strides(1);
  if (isDouble_) {
    double d = 0;
    std::memcpy(&d, p, sizeof d);
    return WidenDouble(d, out);
  }
  LoadExtended(p, out);
}

}  // namespace kelvora::python
