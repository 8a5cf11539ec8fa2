#include "FormulaScript.h"

#include "FunctionLibrary.h"

#include <string>

namespace ql::kelmo {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The part of text after its first character, at most n characters of it.
std::string_view afterFirst(std::string_view text, int n)
{
    if (text.empty() || n <= 0)
        return {};
    return text.substr(1, size_t(n));
}

AnsiString headerBlock(std::string_view items)
{
    AnsiString out = "var";
    out += kCrLf;
    out += items;
    out += kCrLf;
    out += "end var";
    return out;
}

AnsiString argumentCountItem(size_t count)
{
    return "paramcount=" + std::to_string(count) + ";";
}

} // namespace

AnsiString FormulaLookupName(std::string_view storedFormula, int nameLength)
{
    return AnsiString(afterFirst(storedFormula, nameLength));
}

AnsiString BuildExpressionScript(std::string_view preprocessed, int col, int row)
{
    AnsiString out = headerBlock("COLN=" + std::to_string(col) + ";ROWN=" + std::to_string(row) + ";");
    out += kCrLf;
    out += "echo ";
    if (!preprocessed.empty())
        out += preprocessed.substr(1);
    out += ';';
    return out;
}

AnsiString BuildLibraryScript(size_t argCount, std::string_view entryScript)
{
    AnsiString out = headerBlock(argumentCountItem(argCount));
    out += kCrLf;
    out += entryScript;
    return out;
}

FormulaVariables LibraryVariables(const std::vector<AnsiString>& arguments, std::string_view name)
{
    FormulaVariables vars;
    vars.reserve(arguments.size() + 1);
    for (size_t i = 0; i < arguments.size(); ++i)
        vars.emplace_back("param" + std::to_string(i + 1), arguments[i]);
    vars.emplace_back("namefunc", AnsiString(name));
    return vars;
}

AnsiString BuildAppCommandScript(std::string_view entryScript)
{
    AnsiString out = headerBlock(argumentCountItem(0));
    out += entryScript;
    return out;
}

FormulaVariables AppCommandVariables(std::string_view caption)
{
    return { { "namefunc", AnsiString(caption) } };
}

FormulaScript ComposeFormulaScript(
    std::string_view storedFormula, int col, int row, const LinkedValueReader& read, const TArrayList& library)
{
    FormulaScript result;
    PreprocessedFormula pre = PreprocessFormula(storedFormula, read);
    result.preprocessed = std::move(pre.text);
    // A value that could not stand where its reference is refuses the call of a library
    // function too: its arguments keep the form of script text, which the function may read so.
    if (pre.refused || pre.unsafeAsCode) {
        result.refused = pre.refused ? std::move(pre.refused) : std::move(pre.unsafeAsCode);
        return result;
    }
    result.libraryEntry = FindLibraryEntry(library, FormulaLookupName(storedFormula, pre.nameLength));
    if (result.libraryEntry) {
        // The formula's text is not run: its arguments and name are data for the entry's script.
        result.script = BuildLibraryScript(pre.arguments.size(), LibraryScriptAt(library, *result.libraryEntry));
        result.variables = LibraryVariables(pre.arguments, afterFirst(result.preprocessed, pre.nameLength));
        return result;
    }
    result.script = BuildExpressionScript(result.preprocessed, col, row);
    return result;
}

} // namespace ql::kelmo
