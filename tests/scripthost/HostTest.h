#pragma once
// The one script host of the test binary, with a few test functions beside the host's own.
#include "Compile.h"

#include <string>
#include <vector>

namespace hosttest {

ql::TFormCompileAndRun& host();

// What the test functions saw; reset by the tests that read them.
struct Observed {
    int guardsDestroyed = 0;
    std::vector<std::string> reported;
    bool runActiveWhenReported = false;
};
Observed& observed();

std::string run(const std::string& script);

} // namespace hosttest
