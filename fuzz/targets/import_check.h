#pragma once
// The round trip both import fuzzers check: a configuration that imported
// exports as CSV and as JSON, and each export imports to the same record.

#include "core/model.h"

namespace kelvora::fuzz {

void CheckExportsReimport(Model& imported);

}  // namespace kelvora::fuzz
