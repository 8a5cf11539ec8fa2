// Every name a script sees of the program's classes stays as it is: the class, its ancestor,
// whether scripts can make it, and its properties and events in the order scripts enumerate
// them, with their kinds and, for enumerations and sets, the value names. A rename in the code
// that would break a stored script fails here first.
#include "ClassInfo.h"
#include "ComponentClasses.h"
#include "GoldenFile.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using ql::comp::PropInfo;
using ql::comp::TypeInfo;
using ql::comp::TypeKind;

const char* kindName(TypeKind kind)
{
    switch (kind) {
    case TypeKind::Integer: return "Integer";
    case TypeKind::Char: return "Char";
    case TypeKind::Enumeration: return "Enumeration";
    case TypeKind::Set: return "Set";
    case TypeKind::Float: return "Float";
    case TypeKind::String: return "String";
    case TypeKind::Class: return "Class";
    case TypeKind::Method: return "Event";
    case TypeKind::Variant: return "Variant";
    }
    return "?";
}

std::string joined(const std::vector<std::string>& values)
{
    std::string out;
    for (const std::string& v : values)
        out += (out.empty() ? "" : ",") + v;
    return out;
}

QString propLine(const char* section, const PropInfo& p)
{
    std::string line = std::string("  ") + section + p.name + ": ";
    if (!p.type) {
        line += "untyped";
    } else {
        const TypeInfo& t = *p.type;
        line += std::string(kindName(t.kind)) + " " + t.name;
        if (t.kind == TypeKind::Enumeration)
            line += " (" + joined(t.values) + ")";
        if (t.kind == TypeKind::Set && t.element)
            line += " of " + t.element->name + " (" + joined(t.element->values) + ")";
        if (t.kind == TypeKind::Class)
            line += " -> " + t.className;
    }
    // Events are set through the binding functions, never through a setter.
    if (!p.set && !(p.type && p.type->kind == TypeKind::Method))
        line += " read-only";
    if (p.stored)
        line += " stored";
    return QString::fromStdString(line);
}

TEST(ScriptNames, ClassesPropertiesAndEventsStayAsScriptsKnowThem)
{
    ql::comp::declareComponentClasses();
    QStringList lines;
    for (const ql::comp::ClassInfo& cls : ql::comp::declaredClasses()) {
        std::string head = cls.name;
        if (cls.ancestor)
            head += " < " + cls.ancestor->name;
        if (cls.creatable())
            head += " [creatable]";
        lines << QString::fromStdString(head);
        for (const PropInfo& p : cls.props)
            lines << propLine("", p);
        for (const PropInfo& p : cls.publicProps)
            lines << propLine("public ", p);
    }
    ASSERT_GT(lines.size(), 100);
    ExpectLinesAsInFile(lines, QStringLiteral("scripthost/script-names.txt"));
}

} // namespace
