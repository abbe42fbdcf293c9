/*
 * Encodes a run's checkpoint to bytes and decodes it back. The layout is a signature, a version,
 * the model, the run's fields, the growing outputs, the frames view, the runaway record and a
 * CRC-32 of everything before it. Writer appends little-endian fields, and Reader consumes them in
 * the same order, throwing CheckpointError on short input. DecodeCheckpoint verifies the frame
 * (size, signature, version, checksum) before parsing the body. It then requires the body to end
 * exactly and validates the values. The version gates the fields that older files lack.
 */
#include "kelvora/checkpoint.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "kelvora/png_file.h"

#include "kelvora/quoted_value.h"

namespace kelvora {

namespace {

// Eight bytes in the manner of PNG's signature: a line end or an 8-bit
// transfer that mangles the file shows at once.
constexpr char Signature[] = "\x8BKVCK\r\n\x1A";
// The literal's terminating NUL is not part of the signature.
constexpr std::size_t SignatureSize = 8;
constexpr std::uint32_t OldestVersion = 1;
// Caps every Text field read (kinds and paths), checked before any bytes are taken.
constexpr std::size_t MaxTextBytes = 4096;
// Checked before the output vector is sized, so a damaged count cannot cause a huge allocation.
constexpr std::size_t MaxOutputs = 16;

class Writer {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v) { Little(v, 4); }
  void U64(std::uint64_t v) { Little(v, 8); }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  // Copies the in-memory bytes of Extended, so the file carries that exact representation.
  void Real(const Extended& v) { bytes_.append(reinterpret_cast<const char*>(&v), ExtendedBytes); }
  void Raw(const void* p, std::size_t n) { bytes_.append(static_cast<const char*>(p), n); }
  // A u32 byte length followed by the bytes, with no terminator.
  void Text(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    bytes_ += s;
  }
  std::string& bytes() { return bytes_; }

 private:
  // Lowest byte first: 0x01020304 with n of 4 becomes 04 03 02 01.
  void Little(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::string bytes_;
};

// Reads from a view it does not own, so the bytes must outlive the Reader.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)[0]); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
  std::uint64_t U64() { return Little(8); }
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  bool Bool() {
    const std::uint8_t v = U8();
    // Only 0 and 1 are accepted, which catches some damage the checksum would also catch.
    if (v > 1) Impossible("a yes/no byte of " + std::to_string(v));
    return v == 1;
  }
  Extended Real() {
    Extended v = 0;
    std::memcpy(&v, Take(ExtendedBytes), ExtendedBytes);
    return v;
  }
  void Raw(void* p, std::size_t n) { std::memcpy(p, Take(n), n); }
  std::string Text() {
    const std::uint32_t n = U32();
    if (n > MaxTextBytes) Impossible("a path of " + std::to_string(n) + " bytes");
    return std::string(Take(n), n);
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

  [[noreturn]] static void Impossible(const std::string& what) {
    throw CheckpointError("the checkpoint is damaged: it holds " + what);
  }

 private:
  // Written as a subtraction so that at_ + n cannot overflow; at_ never passes the end.
  const char* Take(std::size_t n) {
    if (bytes_.size() - at_ < n) throw CheckpointError("the checkpoint is damaged: it ends early");
    const char* p = bytes_.data() + at_;
    at_ += n;
    return p;
  }
  std::uint64_t Little(int n) {
    const char* p = Take(static_cast<std::size_t>(n));
    std::uint64_t v = 0;
    // Starts from the last byte and shifts down, the inverse of Writer::Little: 04 03 02 01 gives
    // 0x01020304.
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
};

std::uint32_t Crc32(std::string_view bytes) {
  // zlib's CRC-32 started from 0, the same function on both the encode and the check side.
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Every array the step reads or writes, in one fixed order.
template <class Fn>
void ForEachArray(Model& m, Fn fn) {
  // The write and read sides share this order, so adding, removing or moving an array changes the
  // file layout.
  for (TaonArray<Extended>* a :
       {&m.PosX, &m.PosY, &m.PosZ, &m.VelX, &m.VelY, &m.VelZ, &m.NextPosX, &m.NextPosY,
        &m.NextPosZ, &m.NextVelX, &m.NextVelY, &m.NextVelZ, &m.SceneX, &m.SceneY, &m.SceneZ}) {
    fn(*a);
  }
}

// Takes the model by value because ForEachArray needs a non-const Model.
void WriteModel(Writer& w, Model m) {
  w.U32(static_cast<std::uint32_t>(m.TaonCount));
  w.Real(m.Dt);
  for (const Extended& p : m.GroupParams) w.Real(p);
  // The presence flags and the config record go in as raw bytes of their storage.
  w.Raw(m.TaonPresent.data(), m.TaonPresent.size());
  ForEachArray(m, [&](TaonArray<Extended>& a) {
    for (const Extended& v : a) w.Real(v);
  });
  w.Raw(m.ConfigRecord.data(), m.ConfigRecord.size());
}

Model ReadModel(Reader& r) {
  // StartupModel supplies every field that the file does not carry.
  Model m = StartupModel();
  // Every model has all its slots; presence says which hold a taon.
  const std::uint32_t count = r.U32();
  // A count other than MaxTaons would not match the fixed-size arrays read next.
  if (count != MaxTaons) Reader::Impossible("a taon count of " + std::to_string(count));
  m.TaonCount = static_cast<int>(count);
  m.Dt = r.Real();
  for (Extended& p : m.GroupParams) p = r.Real();
  r.Raw(m.TaonPresent.data(), m.TaonPresent.size());
  ForEachArray(m, [&](TaonArray<Extended>& a) {
    for (Extended& v : a) v = r.Real();
  });
  r.Raw(m.ConfigRecord.data(), m.ConfigRecord.size());
  return m;
}

void WriteOutputs(Writer& w, const std::vector<GrowingOutput>& outputs) {
  w.U32(static_cast<std::uint32_t>(outputs.size()));
  for (const GrowingOutput& o : outputs) {
    w.Text(o.Kind);
    w.Text(o.Path);
    w.U64(o.Length);
    // An absent CRC is written as 0.
    w.U32(o.Crc.value_or(0));
    w.Bool(o.Link);
    w.I64(o.Every);
  }
}

// Version 1 had neither the CRC nor the link mark of an output.
std::vector<GrowingOutput> ReadOutputs(Reader& r, std::uint32_t version) {
  // For version 1 no CRC is read and Link is set to true.
  const std::uint32_t n = r.U32();
  if (n > MaxOutputs) Reader::Impossible(std::to_string(n) + " output files");
  std::vector<GrowingOutput> outputs(n);
  for (GrowingOutput& o : outputs) {
    o.Kind = r.Text();
    o.Path = r.Text();
    o.Length = r.U64();
    if (version >= 2) {
      o.Crc = r.U32();
      o.Link = r.Bool();
    } else {
      o.Link = true;
    }
    o.Every = r.I64();
  }
  return outputs;
}

// The only kinds CheckOutput accepts.
constexpr const char* OutputKinds[] = {"trajectory", "log", "frames"};

void CheckPath(const std::string& path) {
  if (path.empty()) Reader::Impossible("an empty path");
  if (path.find('\0') != std::string::npos) Reader::Impossible("a path with a NUL byte");
}

void CheckOutput(const GrowingOutput& o, const std::vector<GrowingOutput>& all) {
  if (std::find(std::begin(OutputKinds), std::end(OutputKinds), o.Kind) == std::end(OutputKinds)) {
    Reader::Impossible("an output of unknown kind " + QuotedValue(o.Kind));
  }
  // Counts matches across all outputs, so the first of a duplicated pair already throws.
  if (std::count_if(all.begin(), all.end(), [&](const GrowingOutput& x) { return x.Kind == o.Kind; }) > 1) {
    Reader::Impossible("two outputs of kind " + QuotedValue(o.Kind));
  }
  CheckPath(o.Path);
  if (o.Length > static_cast<std::uint64_t>(MaxCheckpointStep)) {
    Reader::Impossible("an output length of " + std::to_string(o.Length) + " bytes");
  }
  // An interval of 0 is refused, unlike CheckpointEvery, which may be 0.
  if (o.Every < 1 || o.Every > MaxCheckpointStep) {
    Reader::Impossible("an output interval of " + std::to_string(o.Every));
  }
}

// 0 <= step <= stop <= target <= 2^62: a run that could have been started,
// and whose step counter cannot overflow while it goes on.
void WriteFramesView(Writer& w, const PictureView& v) {
  // The centre is always written as a presence byte plus both coordinates (0 when absent), so the
  // record has a fixed length.
  for (const Extended& e : {v.Theta, v.Phi, v.Psi, v.Scale}) w.Real(e);
  w.I32(v.Width);
  w.I32(v.Height);
  w.Bool(v.CenterX.has_value());
  w.I32(v.CenterX.value_or(0));
  w.I32(v.CenterY.value_or(0));
  w.Bool(v.ShowNumbers);
}

PictureView ReadFramesView(Reader& r) {
  PictureView v;
  for (Extended* e : {&v.Theta, &v.Phi, &v.Psi, &v.Scale}) {
    *e = r.Real();
    if (!std::isfinite(*e)) Reader::Impossible("a frames view that is not finite");
  }
  v.Width = r.I32();
  v.Height = r.I32();
  if (v.Width < 1 || v.Height < 1 || v.Width > MaxPictureSide || v.Height > MaxPictureSide) {
    Reader::Impossible("a frame size of " + std::to_string(v.Width) + "x" +
                       std::to_string(v.Height));
  }
  // Both coordinates are read even when absent, to keep the reader in step with the writer.
  const bool centred = r.Bool();
  const std::int32_t x = r.I32(), y = r.I32();
  if (centred) {
    v.CenterX = x;
    v.CenterY = y;
  }
  v.ShowNumbers = r.Bool();
  return v;
}

void CheckSteps(const Checkpoint& c) {
  // The step must lie from 0 to a target no higher than MaxCheckpointStep.
  if (c.Step < 0 || c.TargetStep < c.Step || c.TargetStep > MaxCheckpointStep) {
    Reader::Impossible("step " + std::to_string(c.Step) + " of a run to step " +
                       std::to_string(c.TargetStep));
  }
  if (c.StopStep < c.Step || c.StopStep > c.TargetStep) {
    Reader::Impossible("a stop at step " + std::to_string(c.StopStep) + " of a run from step " +
                       std::to_string(c.Step) + " to step " + std::to_string(c.TargetStep));
  }
  if (c.CheckpointEvery < 0 || c.CheckpointEvery > MaxCheckpointStep) {
    Reader::Impossible("a checkpoint interval of " + std::to_string(c.CheckpointEvery));
  }
}

// Each field is always written; an absent runaway step is stored as 0.
void WriteRunaway(Writer& w, const Checkpoint& c) {
  w.Bool(c.InitialKinetic.has_value());
  w.Real(c.InitialKinetic.value_or(0));
  w.I64(c.RunawayStep.value_or(0));
}

// Step 0 never warns (the threshold lies above its energy), so 0 says "not
// warned".
void ReadRunaway(Reader& r, Checkpoint& c) {
  const bool known = r.Bool();
  const Extended initial = r.Real();
  if (known) c.InitialKinetic = initial;
  const std::int64_t step = r.I64();
  if (step != 0) c.RunawayStep = step;
}

void CheckValues(const Checkpoint& c) {
  CheckSteps(c);
  // A warning can only come from a step already taken, from 1 up to Step.
  if (c.RunawayStep && (*c.RunawayStep < 1 || *c.RunawayStep > c.Step)) {
    Reader::Impossible("a runaway warning at step " + std::to_string(*c.RunawayStep) +
                       " of a run at step " + std::to_string(c.Step));
  }
  // Version 1 files have no Out field, so it is not checked there.
  if (c.Version >= 2) CheckPath(c.Out);
  for (const GrowingOutput& o : c.Outputs) CheckOutput(o, c.Outputs);
}

// Returns the version after checking, in order, the size cap, the signature, the version range and
// the checksum. A file shorter than 12 bytes fails inside head.U32 with "it ends early".
std::uint32_t CheckFrame(std::string_view bytes) {
  if (bytes.size() > MaxCheckpointBytes) {
    throw CheckpointError("the file is too large to be a Kelvora checkpoint");
  }
  if (bytes.size() < SignatureSize || std::memcmp(bytes.data(), Signature, SignatureSize) != 0) {
    throw CheckpointError("the file is not a Kelvora checkpoint");
  }
  Reader head(bytes.substr(SignatureSize));
  const std::uint32_t version = head.U32();
  if (version < OldestVersion || version > CheckpointVersion) {
    throw CheckpointError("checkpoint format version " + std::to_string(version) +
                          " is not supported (this program reads versions " +
                          std::to_string(OldestVersion) + " to " +
                          std::to_string(CheckpointVersion) + ")");
  }
  // 16 bytes is the least that holds a signature, a version and a CRC.
  if (bytes.size() < SignatureSize + 8) {
    throw CheckpointError("the checkpoint is damaged: it ends early");
  }
  Reader tail(bytes.substr(bytes.size() - 4));
  // The last four bytes are the CRC of everything before them, signature and version included.
  if (tail.U32() != Crc32(bytes.substr(0, bytes.size() - 4))) {
    throw CheckpointError("the checkpoint is damaged: its checksum does not match");
  }
  return version;
}

}  // namespace

// Always writes the current version. The field order here must mirror DecodeCheckpoint's.
std::string EncodeCheckpoint(const Checkpoint& c) {
  Writer w;
  w.Raw(Signature, SignatureSize);
  w.U32(CheckpointVersion);
  WriteModel(w, c.State);
  w.I64(c.Step);
  w.I64(c.TargetStep);
  w.I64(c.StopStep);
  w.Bool(c.Cool);
  w.Bool(c.Fv);
  w.I64(c.CheckpointEvery);
  w.Text(c.Out);
  WriteOutputs(w, c.Outputs);
  WriteFramesView(w, c.FramesView);
  WriteRunaway(w, c);
  // The CRC covers every byte written so far.
  w.U32(Crc32(w.bytes()));
  return std::move(w.bytes());
}

Checkpoint DecodeCheckpoint(std::string_view bytes) {
  Checkpoint c;
  c.Version = CheckFrame(bytes);
  // The body leaves out the signature, the version and the CRC: a 1000-byte file gives 988 bytes
  // starting at offset 12.
  Reader r(bytes.substr(SignatureSize + 4, bytes.size() - SignatureSize - 8));
  c.State = ReadModel(r);
  c.Step = r.I64();
  c.TargetStep = r.I64();
  // Version 1 has no stop step, so the run stops at its target.
  c.StopStep = c.Version >= 2 ? r.I64() : c.TargetStep;
  c.Cool = r.Bool();
  c.Fv = r.Bool();
  c.CheckpointEvery = r.I64();
  if (c.Version >= 2) c.Out = r.Text();
  c.Outputs = ReadOutputs(r, c.Version);
  if (c.Version >= 2) c.FramesView = ReadFramesView(r);
  if (c.Version >= 3) ReadRunaway(r, c);
  if (!r.AtEnd()) Reader::Impossible("bytes after its last field");
  // Values are checked only after the whole body has parsed, since CheckOutput compares each
  // output with all the others.
  CheckValues(c);
  return c;
}

}  // namespace kelvora
