#pragma once
// kelvora.Configuration: one model state as a configuration file holds it,
// with its numbers as exact NumPy arrays.

#include <pybind11/pybind11.h>

#include <string>

#include "kelvora/model.h"
#include "kelvora/text_encoding.h"

namespace kelvora::python {

namespace py = pybind11;

struct Configuration {
  Model model = StartupModel();
  // The text of the comment file beside the configuration, as UTF-8, and
  // the encoding its bytes were read in, which a write keeps.
  std::string comment{};
  TextEncoding commentEncoding = TextEncoding::Utf8;
};

void RegisterConfiguration(py::module_& module);

}  // namespace kelvora::python
