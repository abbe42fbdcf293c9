#pragma once
// The main window's own flags and step sizes, next to the model and view
// state it drives.

#include <cstdint>

#include "kelvora/extended.h"
#include "kelvora/text_encoding.h"

namespace kelvora::app {

struct MainState {
  bool ShowTime = false;          // LTime follows the step counter during a run
  bool CommentChanged = false;    // the memo's text changed since it was last left
  // How the memo's comment file was written, so that saving keeps its bytes.
  TextEncoding CommentEncoding = TextEncoding::Utf8;
  bool ListVelocities = false;    // the listing shows velocities, not positions
  bool ShowPointNumbers = false;  // numbers beside taons and figure points
  bool SpinDisplay = false;       // the timer redraws
  Extended PanStep = 0;           // pixels per pan command
  Extended ZoomStep = 0;          // zoom unit of buttons and right-button drags
  Extended AngleStep = 0;         // radians per button press or dragged pixel
  std::int32_t LeftDownX = 0, LeftDownY = 0;
  std::int32_t RightDownX = 0, RightDownY = 0;
};

}  // namespace kelvora::app
