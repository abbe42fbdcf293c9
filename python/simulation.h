#pragma once
// kelvora.Simulation: a model stepped as the tool's run steps it.

#include <pybind11/pybind11.h>

namespace kelvora::python {

void RegisterSimulation(pybind11::module_& module);

}  // namespace kelvora::python
