// The kelvora Python module: the third front end beside the window and the
// tool, on the core's public API only.

#include <pybind11/pybind11.h>

#include "configuration.h"
#include "kelvora/version.h"
#include "python_errors.h"
#include "simulation.h"

PYBIND11_MODULE(kelvora, module) {
  module.doc() = R"(Kelvora from Python: configurations and simulations with exact
80-bit numbers as NumPy longdouble arrays.

    import kelvora
    c = kelvora.Configuration.square()
    c.set_parameter("A1", "0.5")
    sim = kelvora.Simulation(c, fv=True, threads=2)
    sim.step(1000)
    print(sim.stats()["kinetic_energy"])
    sim.configuration.write("square-1000.kvl")
)";
  module.attr("__version__") = kelvora::Version;
  kelvora::python::RegisterErrors(module);
  kelvora::python::RegisterConfiguration(module);
  kelvora::python::RegisterSimulation(module);
}
