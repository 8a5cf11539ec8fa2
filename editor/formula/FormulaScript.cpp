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

AnsiString BuildLibraryScript(
    std::string_view preprocessed, int nameLength, std::string_view header, std::string_view entryScript)
{
    AnsiString items(header);
    items += ";namefunc=";
    items += afterFirst(preprocessed, nameLength);
    items += ';';
    AnsiString out = headerBlock(items);
    out += kCrLf;
    out += entryScript;
    return out;
}

AnsiString BuildAppCommandScript(std::string_view caption, std::string_view entryScript)
{
    AnsiString items = "namefunc=";
    items += caption;
    items += ";paramcount=0;";
    AnsiString out = headerBlock(items);
    out += entryScript;
    return out;
}

FormulaScript ComposeFormulaScript(
    std::string_view storedFormula, int col, int row, const LinkedValueReader& read, const TArrayList& library)
{
    FormulaScript result;
    result.preprocessed.assign(storedFormula);
    int nameLength = 0;
    AnsiString header;
    PreprocessFormula(result.preprocessed, nameLength, header, read);
    result.libraryEntry = FindLibraryEntry(library, FormulaLookupName(storedFormula, nameLength));
    if (result.libraryEntry)
        result.script = BuildLibraryScript(
            result.preprocessed, nameLength, header, LibraryScriptAt(library, *result.libraryEntry));
    else
        result.script = BuildExpressionScript(result.preprocessed, col, row);
    return result;
}

} // namespace ql::kelmo
