// The cell font through the script's font object "fontbase": getbase and setbase code 2.
#include "Component.h"
#include "HostTest.h"
#include "ObjectLookup.h"
#include "PlatformObjects.h"
#include "TableFunc.h"

#include <gtest/gtest.h>

#include <string>

using hosttest::host;
using hosttest::run;

namespace {

class BaseFont : public ::testing::Test {
protected:
    // Each test needs the script engine; engineError says why it is not running.
    void SetUp() override { ASSERT_TRUE(host().engineActive()) << host().engineError(); }
    void TearDown() override
    {
        // Deletes the components the scripts created, from the last to the first, so the form and
        // font objects of one test do not reach the next.
        const std::vector<QObject*> owned = ql::comp::ownedComponents(&ql::scriptApplication());
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            delete *it;
    }
};

// e() echoes var_export of each argument followed by ';'. newbase(0) gives slot 0 a fresh base.
const std::string kFontPrelude = "function e(...$xs) { foreach ($xs as $x) echo var_export($x, true), ';'; }\n"
                             "newbase(0);\n";

TEST_F(BaseFont, FontGoesBetweenTheCellAndTheFontObject)
{
    // The font object is created as 'FontBase' and then used as 'fontbase'. setbase code 2 copies
    // the object's font into cell (1,1). setbase code 9 on (0,0) attaches a default format, and
    // getbase code 2 copies that format's font back into the object: 'Arial', 8, charset 1, no
    // style. Reading cell (1,1) then returns the values set on the object, except the charset,
    // which stays 1.
    EXPECT_EQ(run(kFontPrelude
                  + "createobj('TForm', 'F1', ''); createobj('TFont', 'FontBase', 'F1');"
                    "setprop('fontbase', 'Name', 'Courier New'); setprop('fontbase', 'Size', 12);"
                    "setprop('fontbase', 'Color', 255); setprop('fontbase', 'Style', 'fsBold,fsUnderline');"
                    "setprop('fontbase', 'Charset', 204);"
                    "e(setbase('0', '0', 1, 1, 2, 0));"
                    // the default font of a new format comes back into the object
                    "e(setbase('0', '0', 0, 0, 9, 'h'), getbase(0, 0, 0, 0, 2), getprop('fontbase', 'Name'),"
                    " getprop('fontbase', 'Size'), getprop('fontbase', 'Charset'), getprop('fontbase', 'Style'));"
                    "e(getbase(0, 0, 1, 1, 2), getprop('fontbase', 'Name'), getprop('fontbase', 'Size'),"
                    " getprop('fontbase', 'Color'), getprop('fontbase', 'Style'), getprop('fontbase', 'Charset'));"),
        "true;"
        "true;true;'Arial';8;1;'';"
        "true;'Courier New';12;255;'fsBold,fsUnderline';1;");
    // setbase leaves the stored character set alone.
    const ql::TGridObj* cell = ql::GetCellObj(host().BaseSlotsTable[0].Lists[0], 1, 1, 100);
    ASSERT_TRUE(cell && cell->Formating);
    EXPECT_EQ(cell->Formating->Fonts.Name, "Courier New");
    // The cell keeps the default format's character set of 1, not the 204 set on the object.
    EXPECT_EQ(cell->Formating->Fonts.Charset, 1);
}

} // namespace
