#pragma once

// NVQ_USE_SSE2 is 1 where the SSE2 fast paths are built: on machines with SSE2, unless the build
// leaves them out (NVQ_NO_SIMD, from the NVQ_SIMD option). Without them every result is the same.
#if defined(__SSE2__) && !defined(NVQ_NO_SIMD)
#define NVQ_USE_SSE2 1
#else
#define NVQ_USE_SSE2 0
#endif
