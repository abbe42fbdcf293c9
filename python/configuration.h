#pragma once
// kelvora.Configuration: one model state as a configuration file holds it,
// with its numbers as exact NumPy arrays.

#include <pybind11/pybind11.h>

#include "kelvora/model.h"

namespace kelvora::python {

namespace py = pybind11;

struct Configuration {
  Model model = StartupModel();
};

void RegisterConfiguration(py::module_& module);

}  // namespace kelvora::python
