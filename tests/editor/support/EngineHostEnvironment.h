#pragma once
// One engine host per process for the window tests that run scripts through the real engine.
// Scripts get setgridcell(col, row, text), which writes a cell of the exposed grid: the grid is
// found only when the window exposed it.
#include "Compile.h"
#include "EditorSandbox.h"
#include "FunctionLibrary.h"
#include "ObjectLookup.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <gtest/gtest.h>

#include <memory>

namespace ql::kelmo {

inline std::unique_ptr<TFormCompileAndRun> g_host;

inline ScriptValue setGridCell(ScriptCall& call)
{
    auto* grid = qobject_cast<TXLCustomGrid*>(FindExposedComponent("StringGridTable"));
    if (!grid || !grid->Sheet())
        return ScriptValue::boolean(false);
    TXLCell* cell = grid->Sheet()->GetCell(int(call.integer("col")), int(call.integer("row")));
    if (!cell)
        return ScriptValue::boolean(false);
    cell->SetAsString(call.text("text"));
    return ScriptValue::boolean(true);
}

class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        HostOptions options;
        options.engineModule = QStringLiteral(QL_ENGINE_MODULE);
        options.extraFunctions.push_back({ "setgridcell",
            { { "col", ScriptParamKind::Integer }, { "row", ScriptParamKind::Integer },
                { "text", ScriptParamKind::String } },
            setGridCell });
        g_host = std::make_unique<TFormCompileAndRun>(std::move(options));
        g_host->setErrorReporter([](const std::string& text) { ADD_FAILURE() << "error box: " << text; });
    }
    void TearDown() override { g_host.reset(); }
};

inline const auto* const hostEnvironment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

// A window sandbox whose tests start with the engine up, an empty function library and nothing
// exposed to scripts, and leave it so.
class EngineSandbox : public EditorSandbox {
protected:
    void SetUp() override
    {
        EditorSandbox::SetUp();
        ASSERT_TRUE(g_host->engineActive()) << g_host->engineError();
        FunctionLibrary() = TArrayList();
        g_host->ExposedComponents.Count = 0;
    }
    void TearDown() override
    {
        g_host->ExposedComponents.Count = 0;
        FunctionLibrary() = TArrayList();
        EditorSandbox::TearDown();
    }
};

} // namespace ql::kelmo
