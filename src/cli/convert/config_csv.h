#pragma once
// A configuration as CSV text that pandas and spreadsheets read as one
// table: the comment lines "# dt,<value>,0x<hex>" and "# A1,.." .. "# G3,..",
// then the header "slot,present,group,x,y,z,vx,vy,vz,x_hex,..,vz_hex" and
// all 100 slots. Every number is written twice, as the shortest exact
// decimal and as 0x and its 20 hexadecimal digits, so that it comes back bit
// for bit whatever it holds, and a decimal edited by hand replaces its hex
// (ReadNumberPair). The reader also takes what a spreadsheet hands back
// (quoted cells, comment rows padded with empty cells, hex without 0x) and
// the earlier two-table layout: "name,value,hex" rows, a blank line, then
// "taon,group,present,x,y,z,u,v,w,x_hex,..,w_hex".

#include <string>

#include "cli/config/config_fields.h"
#include "kelvora/model.h"

namespace kelvora::cli {

std::string ConfigToCsv(const Model& m);

// Fills Dt, the parameters, the presence bytes, positions and velocities of
// `m` from `text`. Throws DataError naming the line and field of the first
// fault; `m` may then be partly filled. Adds a note for each value whose
// edited decimal replaced its stored hex.
void ConfigFromCsv(const std::string& text, Model& m, Notes& notes);
void ConfigFromCsv(const std::string& text, Model& m);

}  // namespace kelvora::cli
