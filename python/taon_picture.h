#pragma once
// Simulation.render: the taon image as `kelvora-cli render` draws it, as a
// NumPy array or a PNG file.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "kelvora/model.h"

namespace kelvora::python {

namespace py = pybind11;

// The view as render() takes it: Python objects, so that a number may be a
// longdouble, a float or decimal text, and "not given" can be told apart
// from a default (fit refuses a given scale or centre, as --fit does).
struct ViewArguments {
  int width = 0, height = 0;
  py::object theta, phi, psi, scale, centre;
  bool numbers = false, fit = false;
};

// Draws `m` in the view `args` names. With `path`, writes the PNG file
// (the tool's bytes) and returns None; without, returns the pixels as an
// H x W x 3 uint8 array. Bad arguments are ValueError; a fit that cannot
// be made keeps the default scale and centre and warns (RuntimeWarning)
// in the tool's words.
py::object RenderTaonPicture(const Model& m, const std::optional<std::string>& path,
                             const ViewArguments& args);

// None, or the text of a str or os.PathLike path.
std::optional<std::string> PathArgument(const py::object& path);

// The docstring of render().
extern const char* const RenderDoc;

}  // namespace kelvora::python
