// kelvora-cli import of a JSON file: any text imports or gives a data error
// that names where it is wrong.

#include "cli/convert/config_json.h"
#include "fuzz_targets.h"
#include "import_check.h"

namespace kelvora::fuzz {

int FuzzJsonImport(const std::uint8_t* data, std::size_t size) {
  return FuzzImport(data, size, cli::ConfigFromJson);
}

}  // namespace kelvora::fuzz
