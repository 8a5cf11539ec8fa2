#pragma once
// Scripts that wait for their events: a shown form with a few controls, the bindings a test
// needs, then a loop of processmessages while synthetic input arrives.
#include "BridgeScripts.h"
#include "Compile.h"
#include "HostTest.h"
#include "ObjectLookup.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bridgetest {

// The script makes a shown form with a few controls, binds what the test needs, then waits in
// processmessages until its stop timer ticks; the input arrives from a zero timer that fires in
// the first wait. A guard ends the wait if the stop timer never comes.
inline const std::string kFormPrelude = R"(
function show(...$a) { echo implode('|', $a), ';'; }
function other(...$a) { echo 'other:', implode('|', $a), ';'; }
createobj('TForm', 'F1', '');
setprop('F1', 'Width', 400); setprop('F1', 'Height', 300);
createobj('TButton', 'B1', 'F1');
createobj('TPanel', 'P1', 'F1'); setprop('P1', 'Left', 100); setprop('P1', 'Top', 50);
createobj('TEdit', 'E1', 'F1'); setprop('E1', 'Top', 200);
createobj('TMemo', 'M1', 'F1'); setprop('M1', 'Left', 200); setprop('M1', 'Top', 100);
setprop('F1', 'Visible', true);
)";

inline const std::string kWaitLoop = R"(
$GLOBALS['stopped'] = false;
function stopwaiting() { $GLOBALS['stopped'] = true; }
createobj('TTimer', 'StopTimer', 'F1'); setprop('StopTimer', 'Interval', 150);
setevent('StopTimer', 'ontimer', 'stopwaiting');
while (!$GLOBALS['stopped']) processmessages();
echo 'end';
)";

class EventScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(hosttest::host().engineActive()) << hosttest::host().engineError();
        hosttest::observed().reported.clear();
    }
    void TearDown() override
    {
        hosttest::host().ExposedComponents.Count = 0;
        bridgetest::freeScriptObjects();
    }
    static QWidget* widget(const char* name)
    {
        return qobject_cast<QWidget*>(ql::FindScriptObject(name, true).qobject());
    }
    // Runs the bindings, then the input while the script waits.
    static std::string runWithInput(const std::string& bindings, std::function<void()> input)
    {
        QTimer::singleShot(0, [input] { input(); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { hosttest::host().EvalInRun("stopwaiting();"); });
        guard.start(10000);
        return hosttest::run(kFormPrelude + bindings + kWaitLoop);
    }
};

} // namespace bridgetest
