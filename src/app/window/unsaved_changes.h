#pragma once
// Whether the model differs from its file: the bytes File > Save would
// write now compared with the bytes last read from or written to the file
// of that name. Comparing bytes, not keeping a flag, means a change undone
// or typed back by hand no longer counts as a change.

#include <map>
#include <string>

#include "kelvora/model.h"

namespace kelvora::app {

class SavedFiles {
 public:
  // `m`'s file now holds what Save would write for `m`: it was just read,
  // written, or built by the program itself.
  void Remember(const Model& m);
  // Whether Save would change `m`'s file. The spiral figure is never saved,
  // so it is never modified; a name never read nor written always is.
  bool IsModified(const Model& m) const;

 private:
  std::map<std::string, ConfigRecordBuffer> bytes_;
};

// The question's name for the model's file: its name without the folder.
std::string ShortFileName(const Model& m);

}  // namespace kelvora::app
