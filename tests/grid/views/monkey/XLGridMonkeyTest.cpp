// Seeded random input against a live grid. QL_MONKEY_SEED and QL_MONKEY_STEPS run one more
// sequence of one's choice (QL_MONKEY_TRACE=1 prints every step, QL_MONKEY_HIDDEN=1 sends input to
// a hidden editor too).
#include "GridMonkey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace ql;

namespace {

void RunSeed(uint32_t seed, int steps, bool trace)
{
    SCOPED_TRACE("seed " + std::to_string(seed));
    gridmonkey::Monkey monkey(seed);
    monkey.Trace = trace;
    const char* hidden = std::getenv("QL_MONKEY_HIDDEN");
    monkey.HiddenInput = hidden && *hidden == '1';
    const bool ok = monkey.Run(steps);
    EXPECT_TRUE(ok) << monkey.Failure() << "\nlast steps:\n" << monkey.Trail();
}

TEST(GridMonkey, FixedSeedsKeepTheInvariants)
{
    for (uint32_t seed : { 1u, 2u, 3u, 4u, 5u, 6u })
        RunSeed(seed, 1500, false);
}

// Shift+PageDown in a memo at an odd scale once left its cursor beyond the text (step 450).
TEST(GridMonkey, MemoPageKeysSequence)
{
    RunSeed(42261u, 460, false);
}

TEST(GridMonkey, SeedFromTheEnvironment)
{
    const char* seed = std::getenv("QL_MONKEY_SEED");
    if (!seed)
        GTEST_SKIP() << "QL_MONKEY_SEED not set";
    const char* steps = std::getenv("QL_MONKEY_STEPS");
    const char* trace = std::getenv("QL_MONKEY_TRACE");
    RunSeed(uint32_t(std::strtoul(seed, nullptr, 10)), steps ? std::atoi(steps) : 3000, trace && *trace == '1');
}

} // namespace
