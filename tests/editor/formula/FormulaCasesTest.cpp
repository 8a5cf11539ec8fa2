#include "FormulaScript.h"

#include <gtest/gtest.h>

namespace ql::kelmo {
namespace {

TEST(FormulaCases, Placeholder)
{
    AnsiString f = "=1+2";
    int n = 0;
    AnsiString h;
    PreprocessFormula(f, n, h, {});
    EXPECT_EQ(f, "=1+2");
}

} // namespace
} // namespace ql::kelmo
