#pragma once
// How often a run draws: after every step (as the run loop always did) or
// at most at the display's rate. At the display's rate a step is drawn only
// when a sixtieth of a second has passed since the last drawing; the window
// still handles its events after every step, and the last step of a run is
// always drawn, so that what stays on screen is where the run ended. The
// choice changes only what is drawn, never the run's arithmetic.

#include <chrono>
#include <functional>

namespace kelvora::app {

class DrawRate {
 public:
  enum class Mode { EveryStep, DisplayRate };
  using Clock = std::chrono::steady_clock;
  // The shortest time between two drawings at the display's rate.
  static constexpr Clock::duration MinInterval = std::chrono::microseconds(16'667);

  Mode mode() const { return mode_; }
  void SetMode(Mode mode) { mode_ = mode; }

  // A run (or a single step) begins: its first step is drawn.
  void StartRun();
  // Whether the step just made is to be drawn; a step not drawn is owed
  // until the next drawing.
  bool DrawThisStep();
  // Whether the last step made has not been drawn.
  bool Owed() const { return owed_; }
  // Records a drawing made outside DrawThisStep (the owed last step).
  void Drawn();

  // Test seam: the clock the display rate is measured with; nullptr
  // restores the steady clock.
  static void SetClock(std::function<Clock::time_point()> clock);

 private:
  Mode mode_ = Mode::EveryStep;
  bool started_ = false;
  bool owed_ = false;
  Clock::time_point lastDrawing_{};
};

}  // namespace kelvora::app
