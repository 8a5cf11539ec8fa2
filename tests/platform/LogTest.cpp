// LogCaught: what a catch-all ended, in the category given.
#include "Log.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A thrown type not derived from std::exception: LogCaught has no message to add, so it logs only
// the "... failed" line.
struct NotAStdException { };

} // namespace

TEST(LogCaught, SaysWhereAndWhatInTheCategory)
{
    qltest::LogCapture log;
    try {
        throw std::runtime_error("index out of bounds");
    } catch (...) {
        // The line starts with the category name, here "ql.grid", followed by the place, "failed",
        // and the exception's what() text.
        ql::LogCaught(ql::logGrid(), "Reading a block");
    }
    try {
        throw NotAStdException {};
    } catch (...) {
        ql::LogCaught(ql::logImpExp(), "Opening a file");
    }
    EXPECT_EQ(log.lines(),
        QStringList({ "ql.grid: Reading a block failed: index out of bounds", "ql.impexp: Opening a file failed" }));
}

TEST(LogCaught, OutsideACatchBlockSaysWhereOnly)
{
    qltest::LogCapture log;
    // With no exception in flight, LogCaught still writes the "... failed" line without any
    // message.
    ql::LogCaught(ql::logApp(), "Nothing");
    EXPECT_EQ(log.lines(), QStringList({ "ql.app: Nothing failed" }));
}
