/*
 * Imports one fuzz input into a startup model; a data error ends the input, any other exception
 * escapes. What imports is exported as CSV and as JSON, and each export must import to the same
 * packed record.
 */
#include "import_check.h"

#include "cli/cli_errors.h"
#include "cli/config/config_fields.h"
#include "cli/convert/config_csv.h"
#include "cli/convert/config_json.h"
#include "fuzz_support.h"
#include "kelvora/config_record.h"

namespace kelvora::fuzz {

namespace {

ConfigRecordBuffer Packed(Model& m) {
  // Zeroing first makes the bytes that packing leaves untouched equal in every compared record.
  m.ConfigRecord.fill(0);
  PackConfigRecord(m);
  return m.ConfigRecord;
}

void CheckExportsReimport(Model& imported) {
  const ConfigRecordBuffer expected = Packed(imported);

  Model fromCsv = StartupModel();
  cli::ConfigFromCsv(cli::ConfigToCsv(imported), fromCsv);
  Require(Packed(fromCsv) == expected, "the CSV export imports to another record");

  Model fromJson = StartupModel();
  cli::ConfigFromJson(cli::ConfigToJson(imported), fromJson);
  Require(Packed(fromJson) == expected, "the JSON export imports to another record");
}

}  // namespace

int FuzzImport(const std::uint8_t* data, std::size_t size, Importer import) {
  Model m = StartupModel();
  try {
    import(std::string(reinterpret_cast<const char*>(data), size), m);
  } catch (const cli::DataError&) {
    return 0;
  }
  CheckExportsReimport(m);
  return 0;
}

}  // namespace kelvora::fuzz
