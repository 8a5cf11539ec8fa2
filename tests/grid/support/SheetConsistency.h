#pragma once
// Tests check a sheet's structure after every change that can break it: its lists, sections
// and merged ranges (TXLCustomSheet::CheckConsistency).
#include "XLSheet.h"

#include <gtest/gtest.h>

namespace ql::sheettest {

inline ::testing::AssertionResult Consistent(const TXLCustomSheet& sheet)
{
    const std::string why = sheet.CheckConsistency();
    if (why.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
}

} // namespace ql::sheettest

#define EXPECT_CONSISTENT(sheet) EXPECT_TRUE(::ql::sheettest::Consistent(sheet))
