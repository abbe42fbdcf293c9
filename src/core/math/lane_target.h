#pragma once
// The instruction set of one lane-kernel file: every function between
// KELVORA_LANES_TARGET_BEGIN("avx2,fma") and KELVORA_LANES_TARGET_END (the
// kernels and the templates they instantiate) is compiled for it, and only
// those. GCC takes its target pragma; clang ignores that one and takes its
// own attribute form.

#define KELVORA_LANES_PRAGMA(text) _Pragma(#text)

#if defined(__clang__)
#define KELVORA_LANES_TARGET_BEGIN(isa) \
  KELVORA_LANES_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define KELVORA_LANES_TARGET_END KELVORA_LANES_PRAGMA(clang attribute pop)
#else
#define KELVORA_LANES_TARGET_BEGIN(isa) \
  KELVORA_LANES_PRAGMA(GCC push_options) KELVORA_LANES_PRAGMA(GCC target(isa))
#define KELVORA_LANES_TARGET_END KELVORA_LANES_PRAGMA(GCC pop_options)
#endif
