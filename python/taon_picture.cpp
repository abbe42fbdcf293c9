/*
 * Turns render()'s Python arguments into a picture view and draws the taons with it. ViewOf checks
 * and converts each argument, and Fit may replace the scale and centre, reporting what it could
 * not do as warnings. RenderTaonPicture then draws once and either hands back the pixels as a
 * NumPy array or writes them as a PNG file, so every argument error is raised before anything is
 * drawn or written.
 */
#include "taon_picture.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "extended_array.h"
#include "kelvora/image_canvas.h"
#include "kelvora/png_file.h"
#include "kelvora/scene_picture.h"
#include "kelvora/view_fit.h"
#include "python_errors.h"

namespace kelvora::python {

namespace {

// None leaves `out` at the view's default; anything else must convert and be finite, so NaN or
// infinity is refused.
void ReadAngleOrZoom(const py::object& value, const char* name, Extended& out) {
  if (value.is_none()) return;
  ExtendedFromObject(value, name, out);
  if (!std::isfinite(out)) throw py::value_error(std::string(name) + " must be a finite number");
}

int PictureSide(int side, const char* name) {
  // Zero, the default of ViewArguments' sides, is refused like any negative size.
  if (side < 1 || side > MaxPictureSide) {
    throw py::value_error(std::string(name) + " must be from 1 to " + std::to_string(MaxPictureSide));
  }
  return side;
}

// A centre given as (x, y), each within the bound the tool's --centre has.
void ReadCentre(const py::object& value, PictureView& view) {
  const std::string bound = std::to_string(MaxViewCentre);
  const std::string wrong = "centre must be a pair of whole numbers (x, y) from -" + bound + " to " + bound;
  // A str is a Python sequence, so "12" would otherwise pass as a pair of characters.
  if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value) || py::len(value) != 2) {
    throw py::value_error(wrong);
  }
  const auto pair = py::reinterpret_borrow<py::sequence>(value);
  std::int32_t xy[2] = {0, 0};
  for (std::size_t k = 0; k < 2; ++k) {
    const py::object item = pair[k];
    // bool is a subclass of int in Python; True is refused rather than read as 1.
    if (!py::isinstance<py::int_>(item) || py::isinstance<py::bool_>(item)) throw py::value_error(wrong);
    int overflow = 0;
    // The overflow flag catches integers beyond long long, such as 2**70, before the bound check
    // runs.
    const long long v = PyLong_AsLongLongAndOverflow(item.ptr(), &overflow);
    if (overflow != 0 || v < -MaxViewCentre || v > MaxViewCentre) throw py::value_error(wrong);
    xy[k] = static_cast<std::int32_t>(v);
  }
  view.CenterX = xy[0];
  view.CenterY = xy[1];
}

PictureView ViewOf(const ViewArguments& args) {
  // The conflicts with fit are checked first, so they are the error reported even when another
  // argument is also bad.
  if (args.fit) {
    if (!args.scale.is_none()) throw py::value_error("fit and scale cannot be given together");
    if (!args.centre.is_none()) throw py::value_error("fit and centre cannot be given together");
  }
  PictureView view;
  view.Width = PictureSide(args.width, "width");
  view.Height = PictureSide(args.height, "height");
  ReadAngleOrZoom(args.theta, "theta", view.Theta);
  ReadAngleOrZoom(args.phi, "phi", view.Phi);
  ReadAngleOrZoom(args.psi, "psi", view.Psi);
  ReadAngleOrZoom(args.scale, "scale", view.Scale);
  if (!args.centre.is_none()) ReadCentre(args.centre, view);
  view.ShowNumbers = args.numbers;
  return view;
}

void Warn(const std::string& text) {
  // PyErr_WarnEx returns nonzero when a warnings filter turns the warning into an exception; that
  // exception is then raised from here.
  if (PyErr_WarnEx(PyExc_RuntimeWarning, text.c_str(), 1) != 0) throw py::error_already_set();
}

// The tool's --fit, its notes as warnings instead of lines on standard
// error.
void Fit(const Model& m, PictureView& view) {
  const ViewFit fit = FitView(m, view);
  if (fit.leftOut > 0) {
    // One left-out taon gives "1 present taon has ... is left out"; three give "3 present taons
    // have ... are left out".
    const bool one = fit.leftOut == 1;
    Warn("fit: " + std::to_string(fit.leftOut) + " present " + (one ? "taon has" : "taons have") +
         " no finite position and " + (one ? "is" : "are") + " left out");
  }
  if (fit.outcome != FitOutcome::Fitted) {
    Warn(std::string("fit: ") + WhyNoFit(fit.outcome) + "; the default scale and centre are kept");
  }
}

py::array PixelArray(const RgbImage& image) {
  py::array_t<std::uint8_t> out({image.Height, image.Width, 3});
  // The array is freshly allocated in C order, so the image's bytes go in as they are; a picture 2
  // wide and 4 high is 24 bytes.
  std::memcpy(out.mutable_data(), image.Rgb.data(), image.Rgb.size());
  return out;
}

}  // namespace

const char* const RenderDoc = R"(Draws the taon image as `kelvora-cli render` does: the same pixels
for the same state and view.

path: a PNG file to write (the tool's bytes, replaced whole or not at all;
  FileError naming it on failure); None returns the pixels instead, as a
  height x width x 3 numpy.uint8 array (red, green, blue; row 0 on top).
width, height: the picture's size in pixels (--size), 1 to 16384.
theta, phi, psi: the view's turn angles (--theta, --phi, --psi).
scale: the zoom (--scale); centre: the pixel (x, y) the view is centred
  on (--centre), by default the middle of the picture.
numbers: the taons' numbers beside them (--numbers).
fit: the scale and centre that show every present taon (--fit); not with
  scale or centre. A fit that cannot be made keeps the defaults and warns.
Numbers may be numpy.longdouble, float or decimal text such as "0.25".)";

std::optional<std::string> PathArgument(const py::object& path) {
  if (path.is_none()) return std::nullopt;
  // os.fspath accepts str, bytes and os.PathLike; a bytes path is refused by the check below.
  const py::object text = py::module_::import("os").attr("fspath")(path);
  if (!py::isinstance<py::str>(text)) throw py::value_error("path must be a str or os.PathLike naming a file");
  return text.cast<std::string>();
}

py::object RenderTaonPicture(const Model& m, const std::optional<std::string>& path,
                             const ViewArguments& args) {
  PictureView view = ViewOf(args);
  // Fit runs only after ViewOf has refused fit together with scale or centre, so it never
  // overrides values the caller gave.
  if (args.fit) Fit(m, view);
  const ImageCanvas picture = DrawTaonPicture(m, view);
  // Without a path the pixels are returned and no file is touched.
  if (!path) return PixelArray(picture.Image());
  OnPath(*path, [&] { WritePngFile(*path, picture.Image()); });
  return py::none();
}

}  // namespace kelvora::python
