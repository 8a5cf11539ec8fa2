/*
 * Maps each RTF control word the reader knows to a Keyword entry (its kind, an optional value, and
 * whether it opens a destination of the prologue), built once into a static hash map on the first
 * lookup. keyword() looks a word up; keywordGroup() picks the parser's handler for a kind from
 * where the kind sits in the Kw enumeration; startsBody() and isDestination() sort kinds for the
 * parser's prologue and group logic. Many words share one kind, so the parser treats, for example,
 * \li and \lin alike.
 */
#include "RtfKeywords.h"

#include <QTextCharFormat>
#include <QTextFrameFormat>
#include <unordered_map>

namespace ql::richtext::rtf {

namespace {

const std::unordered_map<std::string_view, Keyword>& keywords()
{
    // An immediately invoked lambda fills a function-local static, so the map is built once, on
    // the first call, and C++ makes that first initialisation thread-safe. The keys are views of
    // string literals, which live for the whole program, so they never dangle.
    static const std::unordered_map<std::string_view, Keyword> table = [] {
        std::unordered_map<std::string_view, Keyword> k;
        // Only these two and the words of the next loop carry prologue = true; groupStart uses
        // that flag to keep a group at the document's level in the prologue instead of starting
        // the body there.
        k["fonttbl"] = { Kw::FontTable, 0, true };
        k["colortbl"] = { Kw::ColorTable, 0, true };
        k["pict"] = { Kw::Pict };
        k["qlcellhint"] = { Kw::Hint };
        k["nesttableprops"] = { Kw::NestTableProps };
        for (const char* w : { "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
                 "footerr", "footerf", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "pgdsctbl",
                 "userprops", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "latentstyles", "xmlnstbl",
                 "themedata", "colorschememapping", "datastore", "mmathPr", "filetbl", "private", "template", "defchp",
                 "defpap", "pnseclvl", "background" })
            k[w] = { Kw::SkipDestination, 0, true };
        // Skipped like the words above, but with prologue false: a group at the document's level
        // that opens with one of these starts the body.
        for (const char* w : { "nonesttables", "nonshppict", "footnote", "annotation", "atnid", "atnauthor", "xe", "tc",
                 "txe", "rxe", "fldinst", "datafield", "objdata", "objclass", "upr", "title", "subject", "author",
                 "operator", "keywords", "comment", "doccomm", "creatim", "revtim", "printim", "buptim", "pntxta",
                 "pntxtb", "bkmkstart", "bkmkend", "shpinst" })
            k[w] = { Kw::SkipDestination };
        // Transparent: destinationWord leaves the group's destination unchanged, so what these
        // groups hold is read as ordinary text of the surrounding group, as with a field's result.
        for (const char* w : { "shppict", "field", "fldrslt", "shprslt", "result" })
            k[w] = { Kw::Transparent };
        // Each of these sets the code page that codePage() falls back to when a run's font names
        // no character set.
        k["ansi"] = { Kw::Ansi };
        k["mac"] = { Kw::Mac };
        k["pc"] = { Kw::Pc };
        k["pca"] = { Kw::Pca };
        k["ansicpg"] = { Kw::AnsiCodePage };
        k["deff"] = { Kw::DefaultFont };
        k["paperw"] = { Kw::PaperWidth };
        k["pgwsxn"] = { Kw::PaperWidth };
        k["margl"] = { Kw::MarginLeft };
        k["marglsxn"] = { Kw::MarginLeft };
        k["margr"] = { Kw::MarginRight };
        k["margrsxn"] = { Kw::MarginRight };
        k["f"] = { Kw::Font };
        k["fcharset"] = { Kw::FontCharSet };
        // All family words share one kind; documentWord stores the word itself as the font's kind,
        // so the word, not the kind, tells them apart.
        for (const char* w : { "fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor", "ftech", "fbidi" })
            k[w] = { Kw::FontKind };
        k["fprq"] = { Kw::FontPitch };
        k["red"] = { Kw::Red };
        k["green"] = { Kw::Green };
        k["blue"] = { Kw::Blue };
        k["plain"] = { Kw::Plain };
        k["b"] = { Kw::Bold };
        k["i"] = { Kw::Italic };
        for (const char* w : { "ul", "uldb", "ulth", "ulw", "ulthd" })
            k[w] = { Kw::Underline };
        for (const char* w : { "uld", "ulthdash", "uldashd" })
            k[w] = { Kw::UnderlineDotted };
        for (const char* w : { "uldash", "ulthdash", "uldashdd", "ulldash", "ulthldash" })
            k[w] = { Kw::UnderlineDashed };
        for (const char* w : { "ulwave", "ulhwave", "ululdbwave" })
            k[w] = { Kw::UnderlineWave };
        k["ulnone"] = { Kw::UnderlineNone };
        k["strike"] = { Kw::Strike };
        k["striked"] = { Kw::Strike };
        k["fs"] = { Kw::FontSize };
        k["cf"] = { Kw::ForeColor };
        k["cb"] = { Kw::BackColor };
        k["chcbpat"] = { Kw::BackColor };
        k["highlight"] = { Kw::BackColor };
        k["super"] = { Kw::Super };
        k["sub"] = { Kw::Sub };
        k["nosupersub"] = { Kw::NoSuperSub };
        k["loch"] = { Kw::LowAnsi };
        k["hich"] = { Kw::HighAnsi };
        k["dbch"] = { Kw::DoubleByte };
        k["pard"] = { Kw::Pard };
        k["ql"] = { Kw::AlignLeft };
        k["qc"] = { Kw::AlignCenter };
        k["qr"] = { Kw::AlignRight };
        k["qj"] = { Kw::AlignJustify };
        k["qd"] = { Kw::AlignJustify };
        k["li"] = { Kw::LeftIndent };
        k["lin"] = { Kw::LeftIndent };
        k["ri"] = { Kw::RightIndent };
        k["rin"] = { Kw::RightIndent };
        k["fi"] = { Kw::FirstIndent };
        k["sb"] = { Kw::SpaceBefore };
        k["sa"] = { Kw::SpaceAfter };
        k["sl"] = { Kw::LineSpacing };
        k["slmult"] = { Kw::LineMultiple };
        k["intbl"] = { Kw::InTable };
        k["itap"] = { Kw::Nesting };
        k["par"] = { Kw::Par };
        k["sect"] = { Kw::Par };
        k["line"] = { Kw::Line };
        k["tab"] = { Kw::Tab };
        k["cell"] = { Kw::Cell };
        k["nestcell"] = { Kw::NestCell };
        k["row"] = { Kw::Row };
        k["nestrow"] = { Kw::NestRow };
        // A Special word carries in value the UTF-16 code unit it inserts; textWord hands it to
        // sinkChar unchanged.
        k["emdash"] = { Kw::Special, 0x2014 };
        k["endash"] = { Kw::Special, 0x2013 };
        k["emspace"] = { Kw::Special, 0x2003 };
        k["enspace"] = { Kw::Special, 0x2002 };
        k["qmspace"] = { Kw::Special, 0x2005 };
        k["bullet"] = { Kw::Special, 0x2022 };
        k["lquote"] = { Kw::Special, 0x2018 };
        k["rquote"] = { Kw::Special, 0x2019 };
        k["ldblquote"] = { Kw::Special, 0x201C };
        k["rdblquote"] = { Kw::Special, 0x201D };
        k["zwj"] = { Kw::Special, 0x200D };
        k["zwnj"] = { Kw::Special, 0x200C };
        k["zwbo"] = { Kw::Special, 0x200B };
        k["ltrmark"] = { Kw::Special, 0x200E };
        k["rtlmark"] = { Kw::Special, 0x200F };
        k["u"] = { Kw::Unicode };
        k["uc"] = { Kw::UnicodeSkip };
        k["picw"] = { Kw::PicWidth };
        k["pich"] = { Kw::PicHeight };
        k["picwgoal"] = { Kw::PicGoalWidth };
        k["pichgoal"] = { Kw::PicGoalHeight };
        k["picscalex"] = { Kw::PicScaleX };
        k["picscaley"] = { Kw::PicScaleY };
        k["trowd"] = { Kw::RowDefaults };
        k["trgaph"] = { Kw::RowGap };
        k["trleft"] = { Kw::RowLeft };
        k["trrh"] = { Kw::RowHeight };
        k["trhdr"] = { Kw::RowHeader };
        k["trql"] = { Kw::RowAlignLeft };
        k["trqc"] = { Kw::RowAlignCenter };
        k["trqr"] = { Kw::RowAlignRight };
        k["trpaddl"] = { Kw::RowPadding };
        k["trspdl"] = { Kw::RowSpacing };
        k["trwWidth"] = { Kw::RowWidth };
        k["trftsWidth"] = { Kw::RowWidthType };
        // All four table-border words select the row's single tableBorder, so a later \brdr style,
        // width or colour word writes into that one BorderDef.
        for (const char* w : { "trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr" })
            k[w] = { Kw::RowBorder };
        k["clbrdrl"] = { Kw::CellBorderLeft };
        k["clbrdrt"] = { Kw::CellBorderTop };
        k["clbrdrr"] = { Kw::CellBorderRight };
        k["clbrdrb"] = { Kw::CellBorderBottom };
        // These select no border: rowWord clears its border target, so the style, width and colour
        // words after them change nothing.
        for (const char* w : { "trbrdrh", "trbrdrv", "brdrt", "brdrb", "brdrl", "brdrr", "box", "brdrbtw", "brdrbar",
                 "chbrdr", "pgbrdrt", "pgbrdrb", "pgbrdrl", "pgbrdrr" })
            k[w] = { Kw::OtherBorder };
        // A BorderStyle entry carries a QTextFrameFormat::BorderStyle in value, which rowWord
        // casts back; RTF styles with no Qt counterpart share the nearest one, such as Solid for
        // the triple and wavy lines.
        k["brdrnone"] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_None };
        k["brdrnil"] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_None };
        for (const char* w : { "brdrs", "brdrth", "brdrsh", "brdrhair", "brdrtriple", "brdrwavy", "brdrframe" })
            k[w] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_Solid };
        k["brdrdb"] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_Double };
        k["brdrdot"] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_Dotted };
        for (const char* w : { "brdrdash", "brdrdashsm" })
            k[w] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_Dashed };
        k["brdrdashd"] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_DotDash };
        k["brdrdashdd"] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_DotDotDash };
        k["brdrinset"] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_Inset };
        k["brdroutset"] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_Outset };
        k["brdrengrave"] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_Groove };
        k["brdremboss"] = { Kw::BorderStyle, QTextFrameFormat::BorderStyle_Ridge };
        k["brdrw"] = { Kw::BorderWidth };
        k["brdrcf"] = { Kw::BorderColor };
        k["cellx"] = { Kw::CellRight };
        k["clmgf"] = { Kw::CellMergeFirst };
        k["clmrg"] = { Kw::CellMerged };
        k["clvmgf"] = { Kw::CellVMergeFirst };
        k["clvmrg"] = { Kw::CellVMerged };
        k["clvertalt"] = { Kw::CellTop };
        k["clvertalc"] = { Kw::CellMiddle };
        k["clvertalb"] = { Kw::CellBottom };
        k["clcbpat"] = { Kw::CellBackground };
        k["clcfpat"] = { Kw::CellPattern };
        k["clshdng"] = { Kw::CellShading };
        return k;
    }();
    return table;
}

} // namespace

// Returns a pointer into the static map, valid for the rest of the program, or nullptr for an
// unknown word. The match is exact and case-sensitive, as "trwWidth" shows.
const Keyword* keyword(std::string_view word)
{
    const auto& k = keywords();
    const auto found = k.find(word);
    return found == k.end() ? nullptr : &found->second;
}

// Each comparison tests the last kind of one group, so the checks must run in enumeration order:
// Kw::Red is past Transparent but not past Blue, and lands in Document. A kind added outside its
// group's range would reach the wrong handler; every kind after PicScaleY falls to Row.
KeywordGroup keywordGroup(Kw kw)
{
    // The groups follow each other in the enumeration.
    if (kw <= Kw::Transparent)
        return KeywordGroup::Destination;
    if (kw <= Kw::Blue)
        return KeywordGroup::Document;
    if (kw <= Kw::DoubleByte)
        return KeywordGroup::Character;
    if (kw <= Kw::Nesting)
        return KeywordGroup::Paragraph;
    if (kw <= Kw::UnicodeSkip)
        return KeywordGroup::Text;
    if (kw <= Kw::PicScaleY)
        return KeywordGroup::Picture;
    return KeywordGroup::Row;
}

// Kinds that put text, paragraph or table structure into the document: met at the document's own
// level before the body, controlWord takes the body to begin at that word.
bool startsBody(Kw kw)
{
    switch (kw) {
    case Kw::Pard:
    case Kw::Par:
    case Kw::Line:
    case Kw::Tab:
    case Kw::Cell:
    case Kw::NestCell:
    case Kw::Row:
    case Kw::NestRow:
    case Kw::RowDefaults:
    case Kw::InTable:
    case Kw::Nesting:
    case Kw::Special:
    case Kw::Unicode:
    case Kw::Pict:
        return true;
    default:
        return false;
    }
}

// The kinds of the Destination group. controlWord ignores them in the document's own group and
// treats an unknown word as if it were one of them there.
bool isDestination(Kw kw)
{
    switch (kw) {
    case Kw::FontTable:
    case Kw::ColorTable:
    case Kw::Pict:
    case Kw::Hint:
    case Kw::NestTableProps:
    case Kw::SkipDestination:
    case Kw::Transparent:
        return true;
    default:
        return false;
    }
}

} // namespace ql::richtext::rtf
