#pragma once

namespace dtk {

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
// Whether this processor runs SSSE3, asked once: the row loops pick their SIMD form by it.
inline bool haveSsse3() {
    static const bool yes = __builtin_cpu_supports("ssse3");
    return yes;
}
#endif

} // namespace dtk
