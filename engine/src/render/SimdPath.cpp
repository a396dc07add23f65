#include "render/SimdPath.h"

#include "render/PixelMath.h"

namespace engine {

namespace {

SimdPath askProcessor() {
#ifdef WOBBLIX_X86
    // Asked from a static initializer, which may run before the compiler's own has read the processor.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? SimdPath::Avx2 : SimdPath::Sse2;
#else
    return SimdPath::Plain;
#endif
}

} // namespace

const SimdPath simd::fastest = askProcessor();

} // namespace engine
