#pragma once
// Names of tables and fields as Access accepts them: at most 64 bytes, no control
// characters, none of . ! ` [ ] (nor " in a table name), no leading blank, and unique
// within their set regardless of letter case.
#include "AnsiText.h"

#include <string_view>
#include <vector>

namespace ql::jet {

enum class NameKind { Table, Field };

// wanted with every character Access refuses replaced by '_', leading blanks dropped and
// cut to 64 bytes; fallback when nothing is left.
AnsiString ValidName(std::string_view wanted, std::string_view fallback, NameKind kind);

// Hands out names unique regardless of letter case: a taken name gets "_2", "_3", ...
// (shortened to stay within 64 bytes).
class NameSet {
public:
    explicit NameSet(std::vector<AnsiString> reserved = {})
        : m_taken(std::move(reserved))
    {
    }
    AnsiString claim(const AnsiString& name);

private:
    bool taken(std::string_view name) const;

    std::vector<AnsiString> m_taken;
};

} // namespace ql::jet
