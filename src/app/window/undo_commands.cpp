#include "app/window/undo_commands.h"

namespace kelvora::app {

ModelChangeCommand::ModelChangeCommand(const QString& text, ModelSnapshot before, ModelSnapshot after,
                                       Restore restore)
    : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)), restore_(std::move(restore)) {}

void ModelChangeCommand::undo() {
  restore_(before_);
  applied_ = false;
}

void ModelChangeCommand::redo() {
  // QUndoStack::push calls redo for a change the window has made already.
  if (applied_) return;
  restore_(after_);
  applied_ = true;
}

}  // namespace kelvora::app
