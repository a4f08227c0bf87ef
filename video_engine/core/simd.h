// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// SIMD variants are chosen one way throughout the engine:
// - loops written in plain C++ carry VISTALOOM_CPU_CLONES: the compiler makes
//   one copy per instruction set and the loader runs the best one the
//   processor has;
// - kernels written with intrinsics (lanczos_kernels_avx2.cpp) are built
//   only with VISTALOOM_X86_SIMD, and their users ask cpu_has_avx2() once.
// The portable build defines neither and runs the plain loops.
// Under ThreadSanitizer the clones go: the loader runs their resolvers
// before the sanitizer has started, which stops the program. The kernels
// written with intrinsics are still chosen by cpu_has_avx2() there.

#if defined(__SANITIZE_THREAD__)
#define VISTALOOM_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VISTALOOM_THREAD_SANITIZER 1
#endif
#endif

#if defined(VISTALOOM_X86_SIMD)
#if defined(VISTALOOM_THREAD_SANITIZER)
#define VISTALOOM_CPU_CLONES
#else
#define VISTALOOM_CPU_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#define VISTALOOM_TARGET_AVX2 __attribute__((target("avx2")))
// No other pointer reaches what a restrict pointer points at, so loops over
// it can be vectorised.
#define VISTALOOM_RESTRICT __restrict
#else
#define VISTALOOM_CPU_CLONES
#define VISTALOOM_RESTRICT
#endif

namespace vistaloom {

// Whether this processor runs AVX2 code; false in the portable build.
bool cpu_has_avx2();

}  // namespace vistaloom
