#pragma once
// The module's own exception classes and how core errors become them.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace kelvora::python {

namespace py = pybind11;

// Creates kelvora.ArithmeticFault and kelvora.FileError in `module`.
void RegisterErrors(py::module_& module);

// Runs `fn`; a file error of the core becomes kelvora.FileError naming
// `path` (the message "<path>: <the core's text>", as the tool words it).
template <class Fn>
auto OnPath(const std::string& path, Fn fn) -> decltype(fn());

[[noreturn]] void ThrowFileError(const std::string& path, const std::string& text);
[[noreturn]] void ThrowArithmeticFault(std::int64_t step, const std::string& text);

}  // namespace kelvora::python

#include "kelvora/errors.h"

template <class Fn>
auto kelvora::python::OnPath(const std::string& path, Fn fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const kelvora::IoError& e) {
    ThrowFileError(path, e.what());
  }
}
