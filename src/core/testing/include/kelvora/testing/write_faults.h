#pragma once
// Test seam of the core's file writers (AtomicFile, GrowingFile and the
// temporary files beside a target): the steps at which a test can make a
// writer fail, since running as root defeats permission-based faults.
//
// Not part of the public API and not installed: only the core and the test
// programs (through the kelvora_core_testing target) reach this folder.

namespace kelvora {

// Write is every Append (WriteFileAtomically appends once, even for no
// bytes).
enum class WriteStage { CreateTemp, Write, Sync, Close, Rename };

// Called before each stage; a non-zero result is the errno that stage then
// fails with. Process-wide; pass nullptr to remove it.
using WriteFaultHook = int (*)(WriteStage stage);
void SetWriteFaultHook(WriteFaultHook hook);

}  // namespace kelvora
