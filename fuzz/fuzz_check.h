// What the fuzz targets share: stopping on a broken invariant.
#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run, so that libFuzzer keeps the input, unless `condition` holds.
inline void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}
