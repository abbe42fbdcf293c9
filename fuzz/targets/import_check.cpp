#include "import_check.h"

#include "cli/config_csv.h"
#include "cli/config_fields.h"
#include "cli/config_json.h"
#include "core/config_record.h"
#include "fuzz_support.h"

namespace kelvora::fuzz {

namespace {

ConfigRecordBuffer Packed(Model& m) {
  m.ConfigRecord.fill(0);
  PackConfigRecord(m);
  return m.ConfigRecord;
}

}  // namespace

void CheckExportsReimport(Model& imported) {
  const ConfigRecordBuffer expected = Packed(imported);

  Model fromCsv = cli::FreshModel();
  cli::ConfigFromCsv(cli::ConfigToCsv(imported), fromCsv);
  Require(Packed(fromCsv) == expected, "the CSV export imports to another record");

  Model fromJson = cli::FreshModel();
  cli::ConfigFromJson(cli::ConfigToJson(imported), fromJson);
  Require(Packed(fromJson) == expected, "the JSON export imports to another record");
}

}  // namespace kelvora::fuzz
