// A host whose engine module cannot be loaded: the programs still start, and every run says why
// nothing ran instead of giving an empty text.
#include "Compile.h"

#include <gtest/gtest.h>

namespace {

TEST(InactiveEngine, EveryRunGivesTheLoadError)
{
    ql::HostOptions options;
    options.engineModule = QStringLiteral("/nonexistent/folder/nerit.so");
    ql::TFormCompileAndRun host(std::move(options));
    std::vector<std::string> reported;
    host.setErrorReporter([&](const std::string& t) { reported.push_back(t); });

    EXPECT_FALSE(host.engineActive());
    EXPECT_FALSE(host.engineError().empty());
    host.EventBindings.push_back("kept:onclick::f");

    for (const char* script : { "echo 1;", "echo ;", "var\r\nA=1;\r\nend var\r\necho $A;" }) {
        const std::string text = host.RunScript(script, false, false);
        EXPECT_EQ(text.rfind("Fatal error:  The script engine nerit.so cannot be loaded", 0), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - 15), " in - on line 0") << text;
    }
    // Nothing ran, so nothing was reset.
    EXPECT_EQ(host.EventBindings.size(), 1u);
    EXPECT_FALSE(host.EvalInRun("echo 1;"));
    EXPECT_TRUE(reported.empty());
    host.RunScript("echo 1;", true, false);
    EXPECT_EQ(reported.size(), 1u);
    // The classes are registered all the same.
    EXPECT_GE(ql::RegisteredClassCount(), 66);
}

} // namespace
