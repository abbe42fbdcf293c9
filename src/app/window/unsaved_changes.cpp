/*
 * Keeps, per file name, the bytes SaveBytes gave when last remembered and compares fresh bytes
 * with them; ShortFileName falls back to the whole name when it has no file part.
 */
#include "app/window/unsaved_changes.h"

#include <filesystem>

#include "app/window/model_snapshot.h"

namespace kelvora::app {

void SavedFiles::Remember(const Model& m) { bytes_[m.CurrentFileName] = SaveBytes(m); }

bool SavedFiles::IsModified(const Model& m) const {
  if (m.SpiralMode) return false;
  const auto known = bytes_.find(m.CurrentFileName);
  return known == bytes_.end() || known->second != SaveBytes(m);
}

std::string ShortFileName(const Model& m) {
  const std::string name = std::filesystem::path(m.CurrentFileName).filename().string();
  return name.empty() ? m.CurrentFileName : name;
}

}  // namespace kelvora::app
