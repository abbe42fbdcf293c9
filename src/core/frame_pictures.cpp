#include "kelvora/frame_pictures.h"

#include <cstdio>

#include "kelvora/file_error.h"
#include "kelvora/file_path.h"
#include "kelvora/growing_file.h"
#include "kelvora/png_file.h"
#include "kelvora/scene_picture.h"

namespace kelvora {

std::string FramePath(const std::string& dir, std::int64_t number) {
  char name[40];
  std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(number));
  return JoinPath(dir, name);
}

void CheckFramesFolder(const FramesPlan& plan, std::int64_t step) {
  // The first frame the run writes is on the grid at or after `step`.
  const std::int64_t first = (step + plan.every - 1) / plan.every;
  const std::string path = FramePath(plan.dir, first);
  NamingPath(path, [&] { CheckCanWrite(path, LinkPolicy::Refuse); });
}

void WriteFrameOnGrid(const FramesPlan& plan, const Model& m, std::int64_t step) {
  if (step % plan.every != 0) return;
  const std::string path = FramePath(plan.dir, step / plan.every);
  const ImageCanvas picture = DrawTaonPicture(m, plan.view);
  // The frames folder is the run's own: a link planted there is refused,
  // never written through.
  NamingPath(path, [&] { WritePngFile(path, picture.Image(), LinkPolicy::Refuse); });
}

}  // namespace kelvora
