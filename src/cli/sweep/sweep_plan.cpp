/*
 * Reads a TOML sweep plan into a SweepPlan and checks every part, throwing DataError with the line
 * of the node at fault and a dotted key such as "axis[1].count". ParseSweepPlan checks nesting,
 * parses with toml++ and hands the table to ReadTable. ReadTable reads the steps and switches,
 * then the start, then [set], then the axes, in that order, because each axis is checked against
 * the start and [set] already stored in the plan. Reals are kept as their decimal text, checked by
 * reading them through RealArgument. The product of the axes' lengths is bounded by MaxTasks.
 */
#include "cli/sweep/sweep_plan.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "cli/cli_errors.h"
#include "cli/config/config_fields.h"
#include "cli/real_argument.h"
#include "cli/sweep/sweep_axis.h"
#include "cli/sweep/sweep_names.h"
#include "cli/sweep/sweep_plan_depth.h"
#include "kelvora/config_io.h"
#include "kelvora/model.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {

// A plan of more tasks than this is a mistake in its axes, not a sweep.
constexpr std::int64_t MaxTasks = 1000000;

// Reports the first line of the region; the path is filled in later by ParseSweepPlan. Being
// [[noreturn]], it ends a case or branch like a throw.
[[noreturn]] void Fail(const toml::source_region& where, const std::string& key,
                       const std::string& what) {
  throw DataError(static_cast<int>(where.begin.line), key, what);
}

// The keys a table may hold: any other is refused where it stands.
void OnlyKeys(const toml::table& t, const std::string& prefix,
              std::initializer_list<std::string_view> known) {
  // Each key is compared with every known name. The first unknown key is reported at its own
  // position, with the prefix prepended, e.g. "start.random.colour".
  for (auto&& [key, node] : t) {
    bool ok = false;
    for (std::string_view k : known) ok = ok || key.str() == k;
    if (!ok) Fail(key.source(), prefix + std::string(key.str()), "unknown key");
  }
}

std::int64_t Integer(const toml::node& n, const std::string& key, std::int64_t min) {
  // A float such as 3.0 is not an integer node, so it is refused as not whole.
  const std::optional<std::int64_t> v = n.is_integer() ? n.value<std::int64_t>() : std::nullopt;
  if (!v) Fail(n.source(), key, "must be a whole number");
  if (*v < min) Fail(n.source(), key, "must be at least " + std::to_string(min));
  return *v;
}

bool Boolean(const toml::node& n, const std::string& key) {
  if (!n.is_boolean()) Fail(n.source(), key, "must be true or false");
  return *n.value<bool>();
}

// A real as its decimal text: a string, read as the command line reads a
// number, or a whole number. A TOML float has already lost its text to a
// double, so it is refused rather than silently rounded.
std::string RealText(const toml::node& n, const std::string& key) {
  // A whole number keeps its decimal text, e.g. 2 becomes "2".
  if (n.is_integer()) return std::to_string(*n.value<std::int64_t>());
  if (n.is_floating_point()) {
    Fail(n.source(), key, "write a real number as a string, such as \"0.001\", so that it is read exactly");
  }
  if (!n.is_string()) Fail(n.source(), key, "must be a real number written as a string");
  const std::string text = *n.value<std::string>();
  Extended v;
  try {
    // RealArgument's own usage message becomes the DataError text, placed at this node's line.
    v = RealArgument("sweep", "the value", text);
  } catch (const UsageError& e) {
    Fail(n.source(), key, e.what());
  }
  if (!std::isfinite(v)) Fail(n.source(), key, "must be a finite number");
  return text;
}

Extended RealValue(const toml::node& n, const std::string& key) {
  // Reads the checked text a second time to get the number itself.
  return RealArgument("sweep", key, RealText(n, key));
}

// A size of the random start: finite and 0 or more, as `random` takes it.
std::string SizeText(const toml::node& n, const std::string& key) {
  const std::string text = RealText(n, key);
  // The text, not the number, is what the plan keeps; the number serves only for the sign check.
  if (RealValue(n, key) < 0) Fail(n.source(), key, "must be 0 or more");
  return text;
}

const toml::node& Required(const toml::table& t, const toml::source_region& where,
                           const std::string& prefix, const char* key) {
  const toml::node* n = t.get(key);
  // A missing key has no position of its own, so the enclosing table's region is reported.
  if (n == nullptr) Fail(where, prefix + key, "is missing");
  return *n;
}

const toml::table& Table(const toml::node& n, const std::string& key) {
  if (!n.is_table()) Fail(n.source(), key, "must be a table");
  return *n.as_table();
}

RandomStartPlan ReadRandom(const toml::table& t) {
  OnlyKeys(t, "start.random.", {"seed", "present", "box", "speed"});
  RandomStartPlan r;
  if (const auto* n = t.get("seed")) r.seed = Integer(*n, "start.random.seed", 0);
  if (const auto* n = t.get("present")) {
    // Here present must be at least 1, while a present axis, through ValueText, takes 0 up to
    // MaxTaons.
    r.present = Integer(*n, "start.random.present", 1);
    if (*r.present > MaxTaons) Fail(n->source(), "start.random.present", "must be at most 100");
  }
  if (const auto* n = t.get("box")) r.box = SizeText(*n, "start.random.box");
  if (const auto* n = t.get("speed")) r.speed = SizeText(*n, "start.random.speed");
  return r;
}

SweepStart ReadStart(const toml::table& t, const std::string& planPath) {
  OnlyKeys(t, "start.", {"file", "square", "random"});
  // OnlyKeys has already refused any other key, so a size of 1 means exactly one of file, square
  // and random. With neither file nor square, the remaining key is random.
  if (t.size() != 1) Fail(t.source(), "start", "give exactly one of file, square and random");
  SweepStart s;
  if (const auto* f = t.get("file")) {
    // The value is checked to be a non-empty string before it is dereferenced below.
    if (!f->is_string() || f->value<std::string>()->empty()) {
      Fail(f->source(), "start.file", "must be the path of a .kvl file");
    }
    const std::filesystem::path file = *f->value<std::string>();
    s.kind = SweepStart::File;
    // A relative path is joined onto the plan's folder: for plan "runs/a.toml", "s.kvl" becomes
    // "runs/s.kvl". For plan "a.toml" the parent is empty and "s.kvl" stays as it is.
    s.file = file.is_absolute() ? file.string()
                                : (std::filesystem::path(planPath).parent_path() / file).string();
  } else if (const auto* q = t.get("square")) {
    // square = false is refused, since it would leave no start.
    if (!Boolean(*q, "start.square")) Fail(q->source(), "start.square", "must be true");
    s.kind = SweepStart::Square;
  } else {
    s.kind = SweepStart::Random;
    s.random = ReadRandom(Table(*t.get("random"), "start.random"));
  }
  return s;
}

constexpr char SetNames[] =
    "dt, A1 .. G3, or x, y, z, vx, vy, vz or present with a slot number, e.g. x12";

// A value of `kind` as its text, checked as the command line checks it.
std::string ValueText(const toml::node& n, const std::string& key, PlanValueKind kind) {
  // Four kinds return from the switch. Presence and TaonCount leave it for a shared check from 0
  // up to MaxPresenceByte or MaxTaons respectively.
  switch (kind) {
    case PlanValueKind::Real:
      return RealText(n, key);
    case PlanValueKind::Size:
      return SizeText(n, key);
    case PlanValueKind::Flag:
      return FlagText(Boolean(n, key));
    case PlanValueKind::Seed:
      return std::to_string(Integer(n, key, 0));
    case PlanValueKind::Presence:
    case PlanValueKind::TaonCount:
      break;
  }
  const std::int64_t most = kind == PlanValueKind::Presence ? MaxPresenceByte : MaxTaons;
  const std::int64_t v = Integer(n, key, 0);
  if (v > most) Fail(n.source(), key, "must be at most " + std::to_string(most));
  return std::to_string(v);
}

std::vector<PlanSetting> ReadFixed(const toml::table& t) {
  std::vector<PlanSetting> fixed;
  // Each key is resolved to the parser's name, and duplicates are compared on that name, by a
  // linear search of those already read.
  for (auto&& [key, node] : t) {
    const std::string given(key.str());
    const std::optional<PlanName> name = SetName(given);
    if (!name) Fail(key.source(), "set." + given, std::string("no such setting (") + SetNames + ")");
    // u12 and vx12 are one setting.
    for (const PlanSetting& s : fixed) {
      if (s.name == name->name) Fail(key.source(), "set." + given, name->name + " is set twice");
    }
    fixed.push_back({name->name, ValueText(node, "set." + given, name->kind)});
  }
  return fixed;
}

std::vector<std::string> ListValues(const toml::array& list, const std::string& key,
                                    PlanValueKind kind) {
  // An empty list is refused. Each element is checked as `kind`, with any error at the element's
  // own line.
  if (list.empty()) Fail(list.source(), key, "the axis has no values");
  std::vector<std::string> values;
  for (const toml::node& n : list) values.push_back(ValueText(n, key, kind));
  return values;
}

// Whole numbers from `from` to `to`: seeds, taon counts, presence bytes.
std::vector<std::string> WholeRange(const toml::table& t, const std::string& prefix,
                                    PlanValueKind kind) {
  OnlyKeys(t, prefix, {"name", "from", "to"});
  const toml::node& fromNode = Required(t, t.source(), prefix, "from");
  // ValueText keeps from and to within the kind's bounds, and stoll reads its whole-number text
  // back.
  const std::int64_t from = std::stoll(ValueText(fromNode, prefix + "from", kind));
  const toml::node& toNode = Required(t, t.source(), prefix, "to");
  const std::int64_t to = std::stoll(ValueText(toNode, prefix + "to", kind));
  if (to < from) Fail(toNode.source(), prefix + "to", "must be at least " + std::to_string(from));
  // Both ends are included. So from 0 to 999999 gives 1000000 values and passes, while to 1000000
  // is refused.
  if (to - from >= MaxTasks) Fail(toNode.source(), prefix + "to", "too many seeds");
  return IntegerRange(from, to);
}

std::vector<std::string> RealRange(const toml::table& t, const std::string& prefix,
                                   PlanValueKind kind) {
  OnlyKeys(t, prefix, {"name", "from", "to", "count", "scale"});
  const Extended from = RealValue(Required(t, t.source(), prefix, "from"), prefix + "from");
  const Extended to = RealValue(Required(t, t.source(), prefix, "to"), prefix + "to");
  const toml::node& countNode = Required(t, t.source(), prefix, "count");
  const std::int64_t count = Integer(countNode, prefix + "count", 1);
  if (count > MaxTasks) Fail(countNode.source(), prefix + "count", "too many values");
  std::string scale = "linear";
  if (const auto* n = t.get("scale")) {
    // A scale that is not a string reads as "" and so fails the check below.
    scale = n->value<std::string>().value_or("");
    if (scale != "linear" && scale != "log") {
      Fail(n->source(), prefix + "scale", "must be \"linear\" or \"log\"");
    }
  }
  if (scale == "log" && !(from > 0 && to > 0)) {
    Fail(t.source(), prefix + "from", "a log range needs from and to above 0");
  }
  if (kind == PlanValueKind::Size && !(from >= 0 && to >= 0)) {
    Fail(t.source(), prefix + "from", "from and to must be 0 or more");
  }
  std::vector<std::string> values =
      scale == "log" ? LogRange(from, to, count) : LinearRange(from, to, count);
  // The generated values are read back one by one, so that a range whose arithmetic leaves the
  // finite numbers is refused.
  for (const std::string& v : values) {
    if (!std::isfinite(RealArgument("sweep", "the value", v))) Fail(t.source(), prefix + "to", "the range leaves the finite numbers");
  }
  return values;
}

// The values of an axis whose names take `kind`: a list, or a range.
std::vector<std::string> AxisValues(const toml::table& t, const std::string& prefix,
                                    PlanValueKind kind) {
  // A values key selects the list form, in which only name and values are allowed. Otherwise the
  // range form follows from the kind.
  if (const auto* values = t.get("values")) {
    OnlyKeys(t, prefix, {"name", "values"});
    if (!values->is_array()) Fail(values->source(), prefix + "values", "must be a list");
    return ListValues(*values->as_array(), prefix + "values", kind);
  }
  switch (kind) {
    case PlanValueKind::Real:
    case PlanValueKind::Size:
      return RealRange(t, prefix, kind);
    case PlanValueKind::Flag:
      // Fail does not return, so Flag never falls through to WholeRange.
      Fail(t.source(), prefix + "values", "is missing (a list of true and false)");
    case PlanValueKind::Seed:
    case PlanValueKind::Presence:
    case PlanValueKind::TaonCount:
      break;
  }
  return WholeRange(t, prefix, kind);
}

// What a name is, with the key that gives it, for one axis.
struct AxisNameAt {
  PlanName name;
  const toml::node* node;
};

// The axis's name, or its list of names, which must take the same kind of value.
std::vector<AxisNameAt> AxisNames(const toml::node& n, const std::string& key) {
  std::vector<const toml::node*> given;
  if (const toml::array* list = n.as_array()) {
    if (list->empty()) Fail(n.source(), key, "the list of names is empty");
    for (const toml::node& e : *list) given.push_back(&e);
  } else {
    given.push_back(&n);
  }
  std::vector<AxisNameAt> names;
  for (const toml::node* g : given) {
    // A non-string name reads as "", which AxisName refuses, so it is reported as no such setting.
    const std::string text = g->value<std::string>().value_or("");
    const std::optional<PlanName> name = AxisName(text);
    if (!name) {
      Fail(g->source(), key, std::string("no such setting (") + SetNames +
                                 ", seed, present, box, speed, cool, fv)");
    }
    // Comparing with the first name is enough, since every name already added matched it.
    if (!names.empty() && names.front().name.kind != name->kind) {
      Fail(g->source(), key, names.front().name.name + " and " + name->name +
                                 " take different kinds of value");
    }
    for (const AxisNameAt& before : names) {
      if (before.name.name == name->name) Fail(g->source(), key, name->name + " is named twice");
    }
    names.push_back({*name, g});
  }
  return names;
}

// A name has one value per task: from one axis only, and not also from
// [set], the start or the top of the plan.
void CheckNameIsFree(const AxisNameAt& at, const std::string& key, const SweepPlan& plan,
                     const toml::table& top) {
  // Only axes read before this one are in plan.axes, so a clash is reported on the later of the
  // two axes.
  const std::string& name = at.name.name;
  for (const SweepAxis& a : plan.axes) {
    if (std::find(a.names.begin(), a.names.end(), name) != a.names.end()) {
      Fail(at.node->source(), key, "a second axis over " + name);
    }
  }
  for (const PlanSetting& s : plan.fixed) {
    if (s.name == name) Fail(at.node->source(), key, name + " is also in [set]");
  }
  if (at.name.randomStart) {
    if (plan.start.kind != SweepStart::Random) {
      Fail(at.node->source(), key, "a " + name + " axis needs a random start");
    }
    // Indexing through missing tables yields an empty view rather than throwing, so a start.random
    // without this key passes.
    if (top["start"]["random"][name]) {
      Fail(at.node->source(), key, name + " is also given in [start] random");
    }
  } else if (at.name.kind == PlanValueKind::Flag && top.get(name) != nullptr) {
    Fail(at.node->source(), key, name + " is also given at the top of the plan");
  }
}

SweepAxis ReadAxis(const toml::node& n, int index, const SweepPlan& plan, const toml::table& top) {
  // The index counts the [[axis]] tables from 0, e.g. "axis[2].name".
  const std::string prefix = "axis[" + std::to_string(index) + "].";
  const toml::table& t = Table(n, "axis[" + std::to_string(index) + "]");
  const toml::node& nameNode = Required(t, t.source(), prefix, "name");
  const std::vector<AxisNameAt> names = AxisNames(nameNode, prefix + "name");
  // Names are checked free before the values are read, so a clash is reported before any fault in
  // the values.
  for (const AxisNameAt& at : names) CheckNameIsFree(at, prefix + "name", plan, top);
  SweepAxis axis;
  for (const AxisNameAt& at : names) axis.names.push_back(at.name.name);
  axis.values = AxisValues(t, prefix, names.front().name.kind);
  return axis;
}

void ReadAxes(const toml::node& n, SweepPlan& plan, const toml::table& top) {
  if (!n.is_array_of_tables()) Fail(n.source(), "axis", "write each axis as an [[axis]] table");
  std::int64_t tasks = 1;
  int index = 0;
  for (const toml::node& a : *n.as_array()) {
    plan.axes.push_back(ReadAxis(a, index++, plan, top));
    // The product is checked after each axis. Axes of 1000, 1000 and 2 values give 1000 and then
    // 1000000, both accepted, and then 2000000, refused at the third axis.
    tasks *= static_cast<std::int64_t>(plan.axes.back().values.size());
    if (tasks > MaxTasks) Fail(a.source(), "axis", "more than 1000000 tasks");
  }
}

// A random start needs its seed, from start.random or from a seed axis.
void RequireSeed(const SweepPlan& plan, const toml::table& t) {
  if (plan.start.kind != SweepStart::Random || plan.start.random.seed) return;
  for (const SweepAxis& a : plan.axes) {
    // Only seed takes the Seed kind, and tied names must share a kind, so a seed axis has seed as
    // its first and only name.
    if (a.names.front() == "seed") return;
  }
  // For a random start, ReadStart has read start.random as a table, so the node exists here.
  Fail(t["start"]["random"].node()->source(), "start.random.seed", "is missing (or give a seed axis)");
}

std::string FolderOf(const std::string& path) {
  // "runs/a.toml" gives "runs/a.d"; "plan.txt" keeps its extension and gives "plan.txt.d".
  std::filesystem::path p(path);
  if (p.extension() == ".toml") p.replace_extension();
  return p.string() + ".d";
}

SweepPlan ReadTable(const toml::table& t, const std::string& path) {
  OnlyKeys(t, "", {"steps", "cool", "fv", "checkpoint_every", "log_every", "start", "set", "axis"});
  SweepPlan plan;
  plan.path = path;
  plan.folder = FolderOf(path);
  // steps may be 0; checkpoint_every and log_every, when given, must be at least 1, and otherwise
  // keep their defaults.
  plan.steps = Integer(Required(t, t.source(), "", "steps"), "steps", 0);
  if (const auto* n = t.get("cool")) plan.cool = Boolean(*n, "cool");
  if (const auto* n = t.get("fv")) plan.fv = Boolean(*n, "fv");
  if (const auto* n = t.get("checkpoint_every")) plan.checkpointEvery = Integer(*n, "checkpoint_every", 1);
  if (const auto* n = t.get("log_every")) plan.logEvery = Integer(*n, "log_every", 1);
  // The start and [set] must be stored before ReadAxes, since CheckNameIsFree consults both.
  // RequireSeed comes last because it needs the axes.
  plan.start = ReadStart(Table(Required(t, t.source(), "", "start"), "start"), path);
  if (const auto* n = t.get("set")) plan.fixed = ReadFixed(Table(*n, "set"));
  if (const auto* n = t.get("axis")) ReadAxes(*n, plan, t);
  RequireSeed(plan, t);
  return plan;
}

}  // namespace

SweepPlan ParseSweepPlan(const std::string& text, const std::string& path) {
  try {
    // Before the reader, which would descend into any depth it is given.
    CheckPlanNesting(text);
    const toml::table t = toml::parse(text, std::string_view(path));
    return ReadTable(t, path);
  } catch (const toml::parse_error& e) {
    // A toml++ parse error becomes a DataError with an empty key, so every plan error reaches the
    // caller as a single type.
    DataError d(static_cast<int>(e.source().begin.line), "", std::string(e.description()));
    d.SetPath(path);
    throw d;
  } catch (DataError& e) {
    e.SetPath(path);
    throw;
  }
}

// Errors from reading the file are raised before ParseSweepPlan runs, so they pass through
// unchanged.
SweepPlan ReadSweepPlan(const std::string& path) { return ParseSweepPlan(ReadTextFile(path), path); }

}  // namespace kelvora::cli
