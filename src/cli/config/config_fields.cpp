/*
 * Builds the name a message gives one taon's field: field "x" and slot 12 give "x12".
 */
#include "cli/config/config_fields.h"

namespace kelvora::cli {

std::string TaonFieldName(const TaonField& f, int i) { return f.name + std::to_string(i); }

}  // namespace kelvora::cli
