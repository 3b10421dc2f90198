#pragma once
// The text conversions run over every unit that crosses to the parent. Built twice, for the
// baseline instruction set and for AVX2; the loader picks the one the processor has.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define ZQK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZQK_VECTOR_CLONES
#endif
