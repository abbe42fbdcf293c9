/*
 * Creates the module's two exception classes and raises them with an attribute beside the message:
 * FileError carries `path`, ArithmeticFault carries `step`. RegisterErrors must have run before
 * either Throw function, since both use the class objects it stores.
 */
#include "python_errors.h"

namespace kelvora::python {

namespace {

// Owned by the module object for the life of the interpreter.
PyObject* ArithmeticFaultType = nullptr;
PyObject* FileErrorType = nullptr;

// Builds the instance first so the attribute can be set on it, then makes it the pending Python
// error. error_already_set fetches that error and restores it when the exception crosses back into
// Python.
[[noreturn]] void Raise(PyObject* type, const std::string& text, const char* attribute, py::object value) {
  py::object error = py::reinterpret_borrow<py::object>(type)(text);
  error.attr(attribute) = std::move(value);
  PyErr_SetObject(type, error.ptr());
  throw py::error_already_set();
}

}  // namespace

void RegisterErrors(py::module_& module) {
  ArithmeticFaultType = PyErr_NewExceptionWithDoc(
      "kelvora.ArithmeticFault",
      "A step raised a floating point fault. `step` is the number of the step that faulted; "
      "the message is the tool's text with its cause. The simulation keeps the state the fault "
      "left, as the tool writes it.",
      PyExc_RuntimeError, nullptr);
  // FileError derives from OSError, so Python code that catches OSError also catches it.
  FileErrorType = PyErr_NewExceptionWithDoc(
      "kelvora.FileError",
      "A file could not be read or written. `path` is the file; the message is the program's "
      "text. A failed write leaves the earlier file as it was.",
      PyExc_OSError, nullptr);
  module.add_object("ArithmeticFault", py::handle(ArithmeticFaultType));
  module.add_object("FileError", py::handle(FileErrorType));
}

void ThrowFileError(const std::string& path, const std::string& text) {
  Raise(FileErrorType, path + ": " + text, "path", py::str(path));
}

void ThrowArithmeticFault(std::int64_t step, const std::string& text) {
  Raise(ArithmeticFaultType, "step " + std::to_string(step) + ": " + text, "step", py::int_(step));
}

}  // namespace kelvora::python
