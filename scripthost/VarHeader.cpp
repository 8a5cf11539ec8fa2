/*
 * Splits a leading variable header off script text by scanning once from just after the first
 * "var". Each ';' closes an item that SplitNameValue divides into name and value, and reaching
 * "end var" replaces Script with what follows it. Without both markers, nothing changes.
 */
#include "VarHeader.h"

#include <algorithm>

namespace ql {

void ParseVarHeader(std::string& Script, std::vector<std::string>& Names, std::vector<std::string>& Values)
{
    const size_t var = Script.find("var");
    if (var == std::string::npos || Script.find("end var", var + 3) == std::string::npos)
        return;
    const std::string rest = Script.substr(var + 3);
    // The line break after "var": CR LF, or LF alone as editors on this platform write it.
    size_t start = rest.compare(0, 1, "\n") == 0 ? 1 : 2;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest.compare(i, 7, "end var") == 0) {
            Script = rest.substr(i + 7);
            return;
        }
        if (rest[i] == ';') {
            // An empty item, as between ";;", gives an empty name and value. Text after the last
            // ';' before "end var" forms no item.
            auto [name, value] = SplitNameValue(i > start ? rest.substr(start, i - start) : std::string());
            Names.push_back(std::move(name));
            Values.push_back(std::move(value));
            start = i + 1;
        }
    }
}

std::pair<std::string, std::string> SplitNameValue(const std::string& Item)
{
    const size_t eq = Item.find('=');
    std::string name;
    for (size_t i = 0; i < std::min(eq, Item.size()); ++i)
        if (Item[i] != '\r' && Item[i] != '\n')
            name += Item[i];
    std::string value;
    if (eq != std::string::npos)
        for (size_t i = eq + 1; i < Item.size(); ++i)
            if (Item[i] != '=')
                value += Item[i];
    return { std::move(name), std::move(value) };
}

} // namespace ql
