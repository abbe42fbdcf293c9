// kelvora-cli import of a CSV file: any text imports or gives a data error
// that names where it is wrong.

#include <string>

#include "cli/cli_errors.h"
#include "cli/config_csv.h"
#include "cli/config_fields.h"
#include "fuzz_targets.h"
#include "import_check.h"

namespace kelvora::fuzz {

int FuzzCsvImport(const std::uint8_t* data, std::size_t size) {
  Model m = cli::FreshModel();
  try {
    cli::ConfigFromCsv(std::string(reinterpret_cast<const char*>(data), size), m);
  } catch (const cli::DataError&) {
    return 0;
  }
  CheckExportsReimport(m);
  return 0;
}

}  // namespace kelvora::fuzz
