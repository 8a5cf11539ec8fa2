// Outcome: a default-made outcome is done whatever the reason enum calls its zero value, and
// a failure keeps its reason, the system's errno and the detail for the message.
#include "Outcome.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

enum class ZeroIsNone { None, Refused };

} // namespace

TEST(Outcome, ZeroReasonIsDoneAndAFailureKeepsErrnoAndDetail)
{
    using ql::Outcome;
    EXPECT_TRUE(Outcome<ZeroIsNone>().ok());
    EXPECT_TRUE(static_cast<bool>(Outcome<ZeroIsNone>::done()));

    const auto refused = Outcome<ZeroIsNone>::failed(ZeroIsNone::Refused, EACCES, QStringLiteral("other.mb"));
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(static_cast<bool>(refused));
    EXPECT_EQ(refused.What, ZeroIsNone::Refused);
    EXPECT_EQ(refused.SysError, EACCES);
    EXPECT_EQ(refused.Detail, QStringLiteral("other.mb"));
}
