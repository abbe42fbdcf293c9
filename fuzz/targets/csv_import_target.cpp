// kelvora-cli import of a CSV file: any text imports or gives a data error
// that names where it is wrong.

#include "cli/convert/config_csv.h"
#include "fuzz_targets.h"
#include "import_check.h"

namespace kelvora::fuzz {

int FuzzCsvImport(const std::uint8_t* data, std::size_t size) {
  return FuzzImport(data, size, cli::ConfigFromCsv);
}

}  // namespace kelvora::fuzz
