#include "render/SimdPath.h"

#include "render/PixelMath.h"

namespace engine {

SimdPath fastestSimdPath() {
#ifdef WOBBLIX_X86
    static const SimdPath best = __builtin_cpu_supports("avx2") ? SimdPath::Avx2 : SimdPath::Sse2;
    return best;
#else
    return SimdPath::Plain;
#endif
}

} // namespace engine
