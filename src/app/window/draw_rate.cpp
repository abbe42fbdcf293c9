/*
 * Supplies the clock that DrawRate measures with and keeps its timing within a run. Now() uses the
 * clock installed through SetClock if there is one, and the steady clock otherwise. DrawThisStep
 * compares Now() with the last drawing. StartRun clears the flags, so a run's first step is always
 * drawn.
 */
#include "app/window/draw_rate.h"

namespace kelvora::app {

namespace {

std::function<DrawRate::Clock::time_point()>& ClockSeam() {
  static std::function<DrawRate::Clock::time_point()> clock;
  return clock;
}

DrawRate::Clock::time_point Now() { return ClockSeam() ? ClockSeam()() : DrawRate::Clock::now(); }

}  // namespace

void DrawRate::SetClock(std::function<Clock::time_point()> clock) { ClockSeam() = std::move(clock); }

void DrawRate::StartRun() {
  started_ = false;
  owed_ = false;
}

bool DrawRate::DrawThisStep() {
  const Clock::time_point now = Now();
  const bool draw = mode_ == Mode::EveryStep || !started_ || now - lastDrawing_ >= MinInterval;
  if (draw) {
    started_ = true;
    lastDrawing_ = now;
  }
  owed_ = !draw;
  return draw;
}

void DrawRate::Drawn() {
  owed_ = false;
  lastDrawing_ = Now();
}

}  // namespace kelvora::app
