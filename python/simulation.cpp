/*
 * Exposes a Model stepped with fixed StepOptions as the Python class kelvora.Simulation. It steps
 * either one step at a time in StepsWithoutInterpreter or through the run driver in
 * RunWithoutInterpreter, with the interpreter lock released in both. The stepping_ flag is set
 * around those calls, and every other method checks it first and refuses while stepping is in
 * progress. stepsDone_ counts completed steps across calls; it is the step number for stats, the
 * first step of a run and the base for fault step numbers.
 */
#include "simulation.h"

#include <pybind11/stl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "configuration.h"
#include "extended_array.h"
#include "kelvora/errors.h"
#include "kelvora/fault_cause.h"
#include "kelvora/model_step.h"
#include "kelvora/run_stats.h"
#include "kelvora/scene_picture.h"
#include "python_errors.h"
#include "simulation_run.h"
#include "taon_picture.h"

namespace kelvora::python {

namespace {

class Simulation {
 public:
  // The model is copied, so later changes to the Configuration passed in do not reach the
  // simulation. A negative thread count is refused; 0 is passed on in the options unchanged.
  Simulation(const Configuration& start, bool fv, bool cool, int threads) : model_(start.model) {
    if (threads < 0) throw py::value_error("threads must be 0 (one per core) or more");
    options_.Fv = fv;
    options_.Cool = cool;
    options_.Threads = threads;
  }

  Configuration Current() const {
    RefuseWhileStepping();
    // Only the model is copied; the comment and its encoding keep their defaults, an empty UTF-8
    // text.
    return Configuration{model_};
  }

  std::int64_t StepsDone() const {
    RefuseWhileStepping();
    return stepsDone_;
  }

  void Step(std::int64_t n) {
    RefuseWhileStepping();
    if (n < 0) throw py::value_error("n must be 0 or more");
    // The flag is set while the lock is still held, before StepsWithoutInterpreter releases it, so
    // a call from another Python thread during the steps sees it and raises.
    stepping_ = true;
    std::optional<std::pair<std::int64_t, std::string>> fault;
    try {
      fault = StepsWithoutInterpreter(n);
    } catch (...) {
      stepping_ = false;
      throw;
    }
    stepping_ = false;
    // The fault is raised only after the flag is cleared, so after catching ArithmeticFault the
    // caller can still read the state the fault left.
    if (fault) ThrowArithmeticFault(fault->first, fault->second);
  }

  // The tool's run of `steps` more steps with its files, through the same
  // driver; the steps are counted on from steps_done.
  void Run(std::int64_t steps, const RunFiles& files) {
    RefuseWhileStepping();
    CheckRunArguments(steps, files);
    stepping_ = true;
    RunOutcome outcome;
    // Starts at the current count, so an exception thrown before the driver fills `outcome` leaves
    // stepsDone_ as it was.
    outcome.stepsDone = stepsDone_;
    try {
      RunWithoutInterpreter(model_, options_, stepsDone_, steps, files, outcome);
    } catch (...) {
      // Ctrl+C comes after the driver saved the steps it did.
      stepping_ = false;
      stepsDone_ = outcome.stepsDone;
      throw;
    }
    stepping_ = false;
    stepsDone_ = outcome.stepsDone;
    // The driver reports the fault's step number itself, and stepsDone_ has already taken the
    // count of completed steps.
    if (outcome.faultStep) ThrowArithmeticFault(*outcome.faultStep, outcome.faultText);
  }

  py::dict Stats() const {
    RefuseWhileStepping();
    // The row is computed for the current model at step stepsDone_, with the configured thread
    // count. s.Step fills the first column as a Python int.
    const RunStats s = ComputeRowStats(model_, stepsDone_, options_.Threads);
    // These pointers pair with the columns of RunStatsHeader after the first, by position. A null
    // pointer stands for an energy that was not computed and becomes None in the dict.
    const Extended* values[] = {&s.Time,
                                &s.KineticEnergy,
                                &s.MaxSpeed,
                                &s.CentreX,
                                &s.CentreY,
                                &s.CentreZ,
                                &s.RadiusOfGyration,
                                &s.GroupKineticEnergy[0],
                                &s.GroupKineticEnergy[1],
                                &s.GroupKineticEnergy[2],
                                s.PotentialEnergy ? &*s.PotentialEnergy : nullptr,
                                s.TotalEnergy ? &*s.TotalEnergy : nullptr,
                                &s.MomentumX,
                                &s.MomentumY,
                                &s.MomentumZ};
    const std::string header = RunStatsHeader;
    py::dict row;
    std::size_t start = 0, column = 0;
    // Splits the header on commas. Using `<=` lets the text after the last comma form the final
    // column, and a find that returns npos is clamped to the end. For "step,time", "step" is
    // column 0 and "time" is column 1, which takes values[0].
    while (start <= header.size()) {
      const std::size_t end = std::min(header.find(',', start), header.size());
      const py::str name(header.substr(start, end - start));
      if (column == 0) {
        row[name] = py::int_(s.Step);
      } else {
        const Extended* v = values[column - 1];
        // The value is copied bit for bit into a numpy.longdouble scalar, so no precision is lost
        // on the way to Python.
        row[name] = v ? ExtendedScalar(*v) : py::none();
      }
      ++column;
      start = end + 1;
    }
    return row;
  }

  py::object Render(const std::optional<std::string>& path, const ViewArguments& view) const {
    RefuseWhileStepping();
    return RenderTaonPicture(model_, path, view);
  }

 private:
  // Every public method calls this first. pybind11 turns std::runtime_error into Python's
  // RuntimeError.
  void RefuseWhileStepping() const {
    if (stepping_) throw std::runtime_error("the simulation is stepping");
  }

  // Steps with the interpreter lock released, taking it back now and then
  // to let a Ctrl+C through: KeyboardInterrupt then comes between two
  // steps, with the state whole. A fault stops the steps with the state as
  // the fault left it; its step number and text are returned.
  std::optional<std::pair<std::int64_t, std::string>> StepsWithoutInterpreter(std::int64_t n) {
    using Clock = std::chrono::steady_clock;
    // The lock stays released for the whole loop, so other Python threads run while the model
    // steps.
    py::gil_scoped_release released;
    auto lastCheck = Clock::now();
    for (std::int64_t k = 0; k < n; ++k) {
      // The lock is taken back at most once every SignalCheckEvery. A non-zero result from
      // PyErr_CheckSignals means a handler raised, such as KeyboardInterrupt, which leaves the
      // loop between two steps. The scoped acquire releases the lock again at the end of the
      // block.
      if (Clock::now() - lastCheck >= SignalCheckEvery) {
        py::gil_scoped_acquire held;
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        lastCheck = Clock::now();
      }
      try {
        RunModelStep(model_, options_);
      } catch (const ArithmeticError& e) {
        // The cause is read from the state the fault left, before anything
        // else touches it.
        return std::make_pair(stepsDone_ + 1, FaultTextWithCause(model_, e.fault(), options_));
      }
      // Counted only after the step completed without a fault.
      ++stepsDone_;
    }
    return std::nullopt;
  }

  Model model_;
  StepOptions options_;
  // Steps completed since this simulation was made, across both step() and run().
  std::int64_t stepsDone_ = 0;
  // Read and written only with the interpreter lock held.
  bool stepping_ = false;
};

}  // namespace

void RegisterSimulation(py::module_& module) {
  py::class_<Simulation>(module, "Simulation", R"(A configuration being stepped, as `kelvora-cli run` steps it: the same
bits for the same start, steps, flags and any thread count.

fv: the FV velocity rules (the tool's default; `--no-fv` is fv=False).
cool: damping of 1 % per step (`--cool`).
threads: worker threads for the forces, 0 for one per core this process
may run on (its CPU affinity).

While step() runs (without the interpreter lock, so other Python threads
go on), any other call on the same Simulation raises
RuntimeError("the simulation is stepping").)")
      .def(py::init<const Configuration&, bool, bool, int>(), py::arg("configuration"), py::arg("fv") = true,
           py::arg("cool") = false, py::arg("threads") = 0,
           "Starts from a copy of `configuration`; changing that afterwards does not change the "
           "simulation.")
      .def_property_readonly("configuration", &Simulation::Current,
                             "The current state as a new Configuration (a copy that can be written). It keeps the "
                             "next-step state as well, so Simulation(sim.configuration) goes on with the same "
                             "run bit for bit; written to a file and read back, it starts as the tool's run of "
                             "that file does.")
      .def_property_readonly("steps_done", &Simulation::StepsDone, "The number of steps completed.")
      .def("step", &Simulation::Step, py::arg("n") = 1,
           R"(Advances n steps. Ctrl+C raises KeyboardInterrupt between two steps,
the state whole and steps_done counting the completed ones. A floating
point fault raises ArithmeticFault with .step, the state as the fault left
it (what the tool writes to OUT.kvl); steps_done stays at the last
completed step.)")
      .def(
          "run",
          [](Simulation& s, std::int64_t steps, std::optional<std::string> log, std::optional<std::string> trajectory,
             std::optional<std::string> checkpoint, std::optional<std::string> out, std::int64_t checkpointEvery,
             std::int64_t logEvery, std::int64_t trajectoryEvery, bool replaceCheckpoint) {
            // Aggregate initialisation puts each value into RunFiles by position, so it is this
            // order, not the Python keyword order, that decides which member gets each value.
            s.Run(steps, RunFiles{out, log, trajectory, checkpoint, logEvery, trajectoryEvery, checkpointEvery,
                                  replaceCheckpoint});
          },
          py::arg("steps"), py::arg("log") = py::none(), py::arg("trajectory") = py::none(),
          py::arg("checkpoint") = py::none(), py::arg("out") = py::none(),
          py::arg("checkpoint_every") = DefaultCheckpointEvery, py::arg("log_every") = DefaultLogEvery,
          py::arg("trajectory_every") = 1, py::arg("replace_checkpoint") = false,
          R"(Advances `steps` steps as `kelvora-cli run` does, writing the tool's files
through the same run driver, byte for byte the same:

log: the run log (CSV), a row every log_every steps (--log, --log-every).
trajectory: extended XYZ frames every trajectory_every steps (--trajectory,
  --every); a name ending in ".gz" gets each frame as a gzip member.
checkpoint: a checkpoint every checkpoint_every steps and at the end
  (--checkpoint, --checkpoint-every), which `kelvora-cli resume` goes on
  from; it needs out. A checkpoint file that holds an unfinished run is refused
  (FileError) unless replace_checkpoint is true (--replace-checkpoint).
out: the configuration file the run ends with (OUT.kvl); none: the state
  stays in the simulation alone.

Steps count on from steps_done: a fresh simulation writes the rows of step
0 as the tool does; a later run appends nothing for the step it starts at
and starts each named file afresh. Every file is checked before the first
step (FileError naming the path); a checkpoint another process holds the
run lock of (`kelvora-cli run` or `resume` of it) is a RuntimeError. Ctrl+C raises KeyboardInterrupt after the
step in progress, with the files and a checkpoint saved up to it; a fault
raises ArithmeticFault as step() does, the files holding every step before
it. A runaway growth of the kinetic energy gives a RuntimeWarning. The
interpreter lock is released while the steps run.)")
      .def("stats", &Simulation::Stats,
           "The run log's row for the current state as a dict keyed by the log's column names: "
           "'step' an int, every other value a numpy.longdouble, exactly as the tool computes it "
           "(potential and total energy included).")
      .def(
          "render",
          [](const Simulation& s, const py::object& path, int width, int height,
             py::object theta, py::object phi, py::object psi, py::object scale, py::object centre,
             bool numbers, bool fit) {
            // The angles, scale and centre stay Python objects, so their None defaults are passed
            // on unchanged for the rendering code to read.
            ViewArguments view{width, height, std::move(theta), std::move(phi), std::move(psi),
                               std::move(scale), std::move(centre), numbers, fit};
            // Renders the current model, and like every other method it refuses while the
            // simulation is stepping.
            return s.Render(PathArgument(path), view);
          },
          py::arg("path") = py::none(), py::kw_only(), py::arg("width") = DefaultSceneWidth,
          py::arg("height") = DefaultSceneHeight, py::arg("theta") = py::none(),
          py::arg("phi") = py::none(), py::arg("psi") = py::none(), py::arg("scale") = py::none(),
          py::arg("centre") = py::none(), py::arg("numbers") = false, py::arg("fit") = false,
          RenderDoc);
}

}  // namespace kelvora::python
