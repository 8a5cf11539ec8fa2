#pragma once
// The suite's logging categories, and how a catch-all that ends a failure says what it ended.
// Warnings are on by default and go where Qt's message handler sends them (standard error);
// QT_LOGGING_RULES turns a category off or on, e.g. "ql.grid.warning=false".
#include <QLoggingCategory>

namespace ql {

Q_DECLARE_LOGGING_CATEGORY(logApp) // ql.app: the application object and its event loop
Q_DECLARE_LOGGING_CATEGORY(logGrid) // ql.grid: the grid model and its views
Q_DECLARE_LOGGING_CATEGORY(logLinks) // ql.links: cells read and written in other bases
Q_DECLARE_LOGGING_CATEGORY(logScript) // ql.script: the script host
Q_DECLARE_LOGGING_CATEGORY(logKelmo) // ql.kelmo: the database editor
Q_DECLARE_LOGGING_CATEGORY(logImpExp) // ql.impexp: import and export

// Called inside a catch block: a warning in the category, "<where> failed: <what()>" for a
// std::exception, "<where> failed" for anything else. Never throws, so a noexcept function
// and a catch block that must not fail again may call it.
void LogCaught(const QLoggingCategory& category, const char* where) noexcept;

} // namespace ql
