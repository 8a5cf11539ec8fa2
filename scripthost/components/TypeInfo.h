#pragma once
// The kinds of the properties that scripts read and write by name, with the names of
// enumeration values and set members. A property's type decides how a script's value is taken
// and what a read gives back (PropAccess.h):
//
//   Integer, Char   a number within the type's range (TColor, TCursor, TShortCut are integer
//                   types with their own ranges); a type that names its first numbers
//                   (TModalResult: mrNone is 0, mrOk 1...) also takes those names
//   Enumeration     a value name ("alClient"); Boolean is the enumeration False, True
//   Set             member names joined by "," in declaration order, or a bit mask (bit n =
//                   member n)
//   Float           a number (dates are days since 30 December 1899)
//   String          a text
//   Class           an object held by the property; read as an identity number, written only
//                   by copying or referring to another object, never by a script value
//   Method          an event; read as its type's name, never written by a value
//   Variant         a value of its own kind
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql::comp {

enum class TypeKind { Integer, Char, Enumeration, Set, Float, String, Class, Method, Variant };

struct TypeInfo {
    std::string name; // "Integer", "TAlign", "TFont", "TNotifyEvent"...
    TypeKind kind = TypeKind::Integer;
    int64_t minValue = 0; // Integer, Char: the range
    int64_t maxValue = 0;
    std::vector<std::string> values; // Enumeration: value names by ordinal; Integer: names of 0, 1...
    const TypeInfo* element = nullptr; // Set: the enumeration of its members
    std::string className; // Class: the class the property holds (or a descendant)

    bool isBoolean() const { return kind == TypeKind::Enumeration && name == "Boolean"; }
    // The ordinal of a value name compared without regard to case; nullopt when none matches.
    std::optional<int> valueOf(std::string_view name) const;
    // "" for an ordinal outside the values.
    std::string nameOf(int64_t ordinal) const;
};

// Types are made once and live for the process; properties refer to them.
const TypeInfo& integerType(std::string name, int64_t minValue, int64_t maxValue);
const TypeInfo& enumType(std::string name, std::initializer_list<const char*> values);
const TypeInfo& enumType(std::string name, const std::vector<std::string>& values);
const TypeInfo& setType(std::string name, const TypeInfo& element);
const TypeInfo& classType(const std::string& className);
const TypeInfo& eventType(const std::string& name);

// The common types.
const TypeInfo& tInteger(); // 32-bit signed
const TypeInfo& tCardinal(); // 32-bit unsigned
const TypeInfo& tWord(); // 16-bit unsigned
const TypeInfo& tByte();
const TypeInfo& tChar();
const TypeInfo& tBoolean();
const TypeInfo& tString();
const TypeInfo& tFloat(); // Double
const TypeInfo& tDateTime();
const TypeInfo& tVariant();
const TypeInfo& tColor(); // TColor, signed 32-bit
const TypeInfo& tCursor(); // TCursor, -32768..32767
const TypeInfo& tShortCut(); // TShortCut, 0..65535
const TypeInfo& tModalResult(); // TModalResult, an Integer whose values 0 to 10 have names
const TypeInfo& tNotifyEvent();

// Set texts: members in declaration order joined by ","; parsing tolerates blanks and one pair
// of brackets, and gives the first unknown name in `unknown`.
std::string setToText(const TypeInfo& set, uint64_t bits);
std::optional<uint64_t> textToSet(const TypeInfo& set, std::string_view text, std::string& unknown);

} // namespace ql::comp
