#pragma once
// The one exception the writer's parts raise: it carries the outcome the caller receives.
#include "JetWriter.h"

#include <exception>
#include <string_view>

namespace ql::jet {

class JetError : public std::exception {
public:
    explicit JetError(JetWriteOutcome outcome)
        : m_outcome(std::move(outcome))
    {
    }
    const JetWriteOutcome& outcome() const { return m_outcome; }
    const char* what() const noexcept override { return "Jet writer failure"; }

private:
    JetWriteOutcome m_outcome;
};

// The failures with their messages. Table names are Windows-1251; rows and columns count from 1.
[[noreturn]] void failBadPassword(int length);
[[noreturn]] void failTooManyColumns(std::string_view table, int columns);
[[noreturn]] void failRecordTooLong(std::string_view table, int row, int bytes);
[[noreturn]] void failValueTooLong(std::string_view table, int column, int row, size_t bytes);
[[noreturn]] void failFileTooLarge();
[[noreturn]] void failWrite(const QString& fileName, const QString& why);
JetWriteOutcome outOfMemory(const QString& fileName);

} // namespace ql::jet
