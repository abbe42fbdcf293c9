#pragma once
// The one kind of entry on the window's undo stack: a change of the model
// between two snapshots. The change has already happened when the entry is
// pushed, so its first redo does nothing.

#include <QUndoCommand>
#include <functional>

#include "app/window/model_snapshot.h"

namespace kelvora::app {

class ModelChangeCommand : public QUndoCommand {
 public:
  // Puts a snapshot back into the window.
  using Restore = std::function<void(const ModelSnapshot&)>;

  ModelChangeCommand(const QString& text, ModelSnapshot before, ModelSnapshot after, Restore restore);

  void undo() override;
  void redo() override;

 private:
  ModelSnapshot before_;
  ModelSnapshot after_;
  Restore restore_;
  bool applied_ = true;
};

}  // namespace kelvora::app
