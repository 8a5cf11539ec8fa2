#pragma once
// The variable header a script may start with: "var", a line break, items "name=value;",
// "end var". Plain text handling, apart from the host, so that it can be checked on its own.
#include <string>
#include <utility>
#include <vector>

namespace ql {

// Splits a variable header ("var", items "name=value;", "end var") off the text: on return Script
// holds the body (unchanged without a header) and the lists the items in order.
void ParseVarHeader(std::string& Script, std::vector<std::string>& Names, std::vector<std::string>& Values);
// Name: everything before the first "=" without CR and LF; value: everything after it without "=".
std::pair<std::string, std::string> SplitNameValue(const std::string& Item);

} // namespace ql
