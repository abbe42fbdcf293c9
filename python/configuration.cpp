/*
 * Exposes the Configuration type to Python: a model plus its comment text, read from and written
 * to a configuration file and its comment file, built as the square figure or a seeded random
 * start, and edited through properties that move Extended values to and from numpy arrays. Calls
 * into the core's file code go through FileStep, so a FileError reaches Python as
 * kelvora.FileError with the same path. Taon arrays are 1-based in the model and 0-based in
 * Python, so row r is slot r + 1 throughout. Setting positions or velocities reads the whole array
 * before storing anything, then refreshes each slot's next-step and view copies.
 */
#include "configuration.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "configuration_comment.h"
#include "extended_array.h"
#include "kelvora/config_io.h"
#include "kelvora/figures.h"
#include "kelvora/file_error.h"
#include "kelvora/random_start.h"
#include "python_errors.h"

namespace kelvora::python {

namespace {

// Column order of a group's parameters: a letter's offset in this text is the index ParamOf takes,
// so 'A' is 0 and 'G' is 5; there is no 'E'.
constexpr const char* ParamLetters = "ABCDFG";

// The core's FileError as kelvora.FileError with the same path.
template <class Fn>
void FileStep(Fn fn) {
  // Only FileError is translated; any other exception, including a Python one raised inside fn,
  // passes through unchanged.
  try {
    fn();
  } catch (const FileError& e) {
    ThrowFileError(e.path(), e.what());
  }
}

// Read as the tool reads IN (a read-only file is fine), then its comment.
Configuration Read(const std::string& path) {
  // The comment is read after the model loads, so a configuration that fails to load raises before
  // its comment file is touched.
  Configuration c;
  FileStep([&] { c.model = LoadConfiguration(path); });
  ReadComment(c, path);
  return c;
}

// The configuration first: its comment belongs beside a file that exists.
void Write(Configuration& c, const std::string& path) {
  // If SaveConfiguration throws, WriteComment is never reached and the old comment file stays.
  FileStep([&] { SaveConfiguration(c.model, path); });
  WriteComment(c, path);
}

// `value` as a size of the random start, checked as the tool checks --box
// and --speed.
Extended RandomSize(const py::handle& value, const std::string& what) {
  // v is filled by ExtendedFromObject from a text, a longdouble or a float; NaN, either infinity
  // and any negative value are refused, while 0 and -0 pass the v < 0 test.
  Extended v = 0;
  ExtendedFromObject(value, what, v);
  if (!std::isfinite(v) || v < 0) throw py::value_error(what + " must be a finite number, 0 or more");
  return v;
}

Configuration Random(const py::int_& seed, int present, const py::handle& box, const py::handle& speed,
                     bool zeroMomentum) {
  RandomStartOptions o;
  const std::string seedRange =
      "seed must be a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
  // Python ints are unbounded: the seed is checked before it is narrowed.
  if (seed < py::int_(0) || seed > py::int_(std::numeric_limits<std::uint64_t>::max())) {
    throw py::value_error(seedRange);
  }
  o.seed = seed.cast<std::uint64_t>();
  // present arrives already narrowed to int by the binding, so only the 0 .. MaxTaons range is
  // checked.
  if (present < 0 || present > MaxTaons) {
    throw py::value_error("present must be 0 to " + std::to_string(MaxTaons));
  }
  o.present = present;
  o.box = RandomSize(box, "box");
  o.speed = RandomSize(speed, "speed");
  o.zeroMomentum = zeroMomentum;
  // The random start carries an empty comment, as a default Configuration does.
  Configuration c;
  c.model = MakeRandomStart(o);
  return c;
}

Configuration Square() {
  Configuration c;
  c.model.SpiralMode = false;
  BuildFigure(c.model);
  // Dt is set after BuildFigure, so the result holds 0.001 whatever BuildFigure leaves in Dt.
  c.model.Dt = 0.001L;
  return c;
}

// Maps "A1" .. "G3" to a parameter index; for example "C2" finds 'C' at offset 2 and gives
// ParamOf(2, 2). Names of any other length, an 'E', or a digit outside 1..3 raise ValueError.
int ParamIndexOf(const std::string& name) {
  if (name.size() == 2) {
    // strchr also matches the terminating NUL, so a name starting with '\0' returns a pointer to
    // it; the *letter test rejects that case.
    const char* letter = std::strchr(ParamLetters, name[0]);
    if (letter && *letter && name[1] >= '1' && name[1] <= '3') {
      return ParamOf(name[1] - '0', static_cast<int>(letter - ParamLetters));
    }
  }
  throw py::value_error("unknown parameter '" + name + "': the parameters are A1 .. G3 (no E)");
}

// Column c of a taon row: the X, Y or Z array.
template <class Arrays>
auto& Axis(Arrays& x, Arrays& y, Arrays& z, int c) {
  // Any c other than 0 or 1 selects z; callers pass only 0..2.
  return c == 0 ? x : c == 1 ? y : z;
}

py::array TaonMatrix(const TaonArray<Extended>& x, const TaonArray<Extended>& y,
                     const TaonArray<Extended>& z) {
  // Row r reads slot r + 1, so slot 0 is never exposed to Python.
  return ExtendedMatrix(MaxTaons, 3, [&](int r, int c) -> const Extended& { return Axis(x, y, z, c)[r + 1]; });
}

// Sets the current values and, as for a loaded or edited taon, the next-step
// and view copies. The whole array is read first, so a bad one changes
// nothing.
void SetTaonMatrix(Model& m, TaonArray<Extended>& x, TaonArray<Extended>& y, TaonArray<Extended>& z,
                   const py::handle& value, const char* what) {
  // The reader is built for a 100 x 3 value; `what` names the property in its errors.
  const ExtendedMatrixReader reader(value, MaxTaons, 3, what);
  // Values land in copies first; if a CopyAt throws, x, y and z are left exactly as they were.
  TaonArray<Extended> nx = x, ny = y, nz = z;
  for (int r = 0; r < MaxTaons; ++r) {
    for (int c = 0; c < 3; ++c) reader.CopyAt(r, c, Axis(nx, ny, nz, c)[r + 1]);
  }
  for (int i = 1; i <= MaxTaons; ++i) {
    // Each value is copied as ExtendedBytes raw bytes, keeping the bit pattern the reader
    // produced.
    std::memcpy(&x[i], &nx[i], ExtendedBytes);
    std::memcpy(&y[i], &ny[i], ExtendedBytes);
    std::memcpy(&z[i], &nz[i], ExtendedBytes);
    // Runs once per slot after its three values are in place, so the copies see the new position
    // or velocity.
    SyncTaonCopies(m, i);
  }
}

py::array Present(const Model& m) {
  py::array_t<std::uint8_t> out(MaxTaons);
  // Copies MaxTaons bytes starting at slot 1 into the new, contiguous 1-D array.
  std::memcpy(out.mutable_data(), &m.TaonPresent[1], MaxTaons);
  return out;
}

void SetPresent(Model& m, const py::handle& value) {
  const std::string expected = "present must be an array of shape (100,) and dtype uint8";
  // Every check runs before the first byte is written, so a rejected value leaves the presence
  // bytes unchanged.
  if (!py::isinstance<py::array>(value)) throw py::value_error(expected);
  const auto a = py::reinterpret_borrow<py::array>(value);
  // A dtype passes if it is the uint8 dtype object itself or compares equal to it; the error names
  // the dtype actually given.
  if (!a.dtype().is(py::dtype::of<std::uint8_t>()) && !a.dtype().equal(py::dtype::of<std::uint8_t>())) {
    throw py::value_error(expected + ", not dtype " + a.dtype().attr("name").cast<std::string>());
  }
  if (a.ndim() != 1 || a.shape(0) != MaxTaons) throw py::value_error(expected + ", not another shape");
  for (int i = 0; i < MaxTaons; ++i) {
    // strides(0) is in bytes, so a non-contiguous view such as arr[::2] of a 200-byte array is
    // read element by element, not as packed bytes.
    m.TaonPresent[i + 1] = *(static_cast<const std::uint8_t*>(a.data()) + i * a.strides(0));
  }
}

void SetParameters(Model& m, const py::handle& value) {
  // Row g - 1 is group g and column l is the letter at offset l of ParamLetters, matching the
  // getter's layout.
  const ExtendedMatrixReader reader(value, 3, ParamsPerGroup, "parameters");
  for (int g = 1; g <= 3; ++g) {
    for (int l = 0; l < ParamsPerGroup; ++l) reader.CopyAt(g - 1, l, m.GroupParams[ParamOf(g, l)]);
  }
}

}  // namespace

// Registers the class on `module`; every property getter returns a fresh object, so changing a
// returned array never changes the model.
void RegisterConfiguration(py::module_& module) {
  py::class_<Configuration>(module, "Configuration", R"(A configuration: time step, the 18 group parameters, and the
positions, velocities and presence bytes of the 100 taon slots, as a .kvl
file holds them.

Every real is an 80-bit x87 Extended. The properties return copies as
numpy.longdouble (the same format), moved bit for bit: signalling NaNs,
unnormals, -0 and subnormals come out and go back unchanged. Array setters
take dtype longdouble exactly, or float64 widened exactly (every double is
an Extended, a NaN keeps its payload); any other dtype or shape is a
ValueError naming the one expected. Setting positions or velocities also
sets the next-step and view copies, as loading a taon does.)")
      .def(py::init<>(), "The start-up state: 100 slots, all zero and absent.")
      .def_static("read", &Read, py::arg("path"),
                  "Reads the configuration file at `path` and its comment file (see `comment`). "
                  "Raises FileError naming the path if either cannot be read or the configuration "
                  "is shorter than one.")
      .def_static("square", &Square,
                  "The easy square: four taons at rest at the corners of a square, its parameters, "
                  "dt 0.001 (what `kelvora-cli square` writes).")
      .def_static("random", &Random, py::arg("seed"), py::arg("present") = MaxTaons, py::arg("box") = "3",
                  py::arg("speed") = "0.2", py::arg("zero_momentum") = false,
                  R"(A seeded random start, the same bits as `kelvora-cli random --seed SEED
--present PRESENT --box BOX --speed SPEED [--zero-momentum]` writes.

seed: a whole number from 0 to 2**64 - 1.
present: how many taons, 0 to 100, spread evenly over the slots.
box: the side of the cube around the origin the taons lie in; speed: the
largest velocity component. Each is a decimal text such as "0.25" (read as
the tool reads --box, so the same text gives the same bits), a
numpy.longdouble (bit for bit) or a float (widened exactly: 0.3 is the
double nearest 0.3, not the Extended the text "0.3" gives); it must be
finite and 0 or more.
zero_momentum: take the mean velocity away, as --zero-momentum does.
Anything else is a ValueError.)")
      .def("write", &Write, py::arg("path"),
           "Writes the configuration to `path`, replacing the file whole or not at all, then its "
           "comment file (see `comment`). Raises FileError naming the path; a failed write leaves "
           "the earlier file as it was.")
      .def("copy", [](const Configuration& c) { return c; }, "An independent copy.")
      .def_property(
          "dt", [](const Configuration& c) { return ExtendedScalar(c.model.Dt); },
          [](Configuration& c, const py::handle& v) { ExtendedFromObject(v, "dt", c.model.Dt); },
          "The time step: a numpy.longdouble. Takes a numpy.longdouble (bit for bit), a float "
          "(widened exactly) or a decimal text such as \"0.001\" (read as the tool reads it).")
      .def_property(
          "parameters",
          [](const Configuration& c) {
            // Builds a new 3 x ParamsPerGroup array on each access, read through ParamOf with the
            // 0-based row turned back into group g + 1.
            return ExtendedMatrix(3, ParamsPerGroup,
                                  [&](int g, int l) -> const Extended& { return c.model.GroupParams[ParamOf(g + 1, l)]; });
          },
          [](Configuration& c, const py::handle& v) { SetParameters(c.model, v); },
          "The group parameters as a 3 x 6 longdouble array: row g is group g + 1, columns A B C "
          "D F G. A copy; assign a whole array (longdouble or float64) to change it.")
      .def(
          "parameter",
          [](const Configuration& c, const std::string& name) {
            // An unknown name raises ValueError from ParamIndexOf before any parameter is read.
            return ExtendedScalar(c.model.GroupParams[ParamIndexOf(name)]);
          },
          py::arg("name"), "One group parameter by name (\"A1\" .. \"G3\") as a numpy.longdouble.")
      .def(
          "set_parameter",
          [](Configuration& c, const std::string& name, const py::handle& v) {
            // The parameter's name doubles as the label in ExtendedFromObject's error text, and
            // the value is written straight into the model's parameter.
            ExtendedFromObject(v, name, c.model.GroupParams[ParamIndexOf(name)]);
          },
          py::arg("name"), py::arg("value"),
          "Sets one group parameter (\"A1\" .. \"G3\") from a numpy.longdouble, a float or a "
          "decimal text such as \"0.5\".")
      .def_property(
          "positions", [](const Configuration& c) { return TaonMatrix(c.model.PosX, c.model.PosY, c.model.PosZ); },
          [](Configuration& c, const py::handle& v) {
            // Passing the model lets SetTaonMatrix refresh each slot's next-step and view copies
            // after its new values are stored.
            SetTaonMatrix(c.model, c.model.PosX, c.model.PosY, c.model.PosZ, v, "positions");
          },
          "Positions as a 100 x 3 longdouble array; row k is taon k + 1. A copy.")
      .def_property(
          "velocities", [](const Configuration& c) { return TaonMatrix(c.model.VelX, c.model.VelY, c.model.VelZ); },
          [](Configuration& c, const py::handle& v) {
            SetTaonMatrix(c.model, c.model.VelX, c.model.VelY, c.model.VelZ, v, "velocities");
          },
          "Velocities as a 100 x 3 longdouble array; row k is taon k + 1. A copy.")
      .def_property(
          "present", [](const Configuration& c) { return Present(c.model); },
          [](Configuration& c, const py::handle& v) { SetPresent(c.model, v); },
          "The 100 presence bytes as a uint8 array (0 absent, anything else present), kept and "
          "written back as they are.")
      .def_property(
          "comment", [](const Configuration& c) { return c.comment; },
          [](Configuration& c, const std::string& text) { c.comment = text; },
          R"(The text of the configuration's comment file, as the program's comment
page shows it: the file beside the configuration whose name is the
configuration's with its last four characters replaced by ".txt"
("run.kvl" -> "run.txt"). read() reads it (an empty text when there is
none; CR LF, CR and LF line ends become "
" and one final line end is
dropped); write() writes it beside the new file, each line ended by CR LF,
in the encoding it was read in (UTF-8 for a new text, or when a character
has no Latin-1 byte). An empty comment writes no comment file but empties
one already there.)");
}

}  // namespace kelvora::python
