/*
 * Defines the suite's logging categories, each with warnings and above enabled by default.
 * LogCaught turns the exception being handled into one warning.
 */
#include "Log.h"

#include <exception>

namespace ql {

Q_LOGGING_CATEGORY(logApp, "ql.app", QtWarningMsg)
Q_LOGGING_CATEGORY(logGrid, "ql.grid", QtWarningMsg)
Q_LOGGING_CATEGORY(logLinks, "ql.links", QtWarningMsg)
Q_LOGGING_CATEGORY(logScript, "ql.script", QtWarningMsg)
Q_LOGGING_CATEGORY(logKelmo, "ql.kelmo", QtWarningMsg)
Q_LOGGING_CATEGORY(logImpExp, "ql.impexp", QtWarningMsg)

void LogCaught(const QLoggingCategory& category, const char* where) noexcept
{
    // The outer try keeps the noexcept promise if formatting or logging throws.
    try {
        const std::exception_ptr caught = std::current_exception();
        // Outside a catch block there is no current exception, so only the place is logged.
        if (!caught) {
            qCWarning(category, "%s failed", where);
            return;
        }
        try {
            // Rethrowing is the only way to reach the exception's type and what() from an
            // exception_ptr.
            std::rethrow_exception(caught);
        } catch (const std::exception& e) {
            qCWarning(category, "%s failed: %s", where, e.what());
        } catch (...) {
            qCWarning(category, "%s failed", where);
        }
    } catch (...) {
        // No memory left for the message: the caller has ended the failure already.
    }
}

} // namespace ql
