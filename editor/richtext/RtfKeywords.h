#pragma once
// The RTF control words the reader knows, and what kind of word each is. The words are
// grouped; the parser hands each group to a handler of its own (keywordGroup).
#include <string_view>

namespace ql::richtext::rtf {

enum class Kw {
    // destinations
    FontTable,
    ColorTable,
    Pict,
    Hint,
    NestTableProps,
    SkipDestination,
    Transparent,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    PaperWidth,
    MarginLeft,
    MarginRight,
    // fonts and colours
    Font,
    FontCharSet,
    FontKind,
    FontPitch,
    Red,
    Green,
    Blue,
    // characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineDotted,
    UnderlineDashed,
    UnderlineWave,
    UnderlineNone,
    Strike,
    FontSize,
    ForeColor,
    BackColor,
    Super,
    Sub,
    NoSuperSub,
    LowAnsi,
    HighAnsi,
    DoubleByte,
    // paragraphs
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    InTable,
    Nesting,
    // text
    Par,
    Line,
    Tab,
    Cell,
    NestCell,
    Row,
    NestRow,
    Special,
    Unicode,
    UnicodeSkip,
    // pictures
    PicWidth,
    PicHeight,
    PicGoalWidth,
    PicGoalHeight,
    PicScaleX,
    PicScaleY,
    // rows and cells
    RowDefaults,
    RowGap,
    RowLeft,
    RowHeight,
    RowHeader,
    RowAlignLeft,
    RowAlignCenter,
    RowAlignRight,
    RowPadding,
    RowSpacing,
    RowWidth,
    RowWidthType,
    RowBorder,
    CellBorderLeft,
    CellBorderTop,
    CellBorderRight,
    CellBorderBottom,
    OtherBorder,
    BorderStyle,
    BorderWidth,
    BorderColor,
    CellRight,
    CellMergeFirst,
    CellMerged,
    CellVMergeFirst,
    CellVMerged,
    CellTop,
    CellMiddle,
    CellBottom,
    CellBackground,
    CellPattern,
    CellShading,
};

struct Keyword {
    Kw kw;
    int value = 0; // a character, a border style, ...
    bool prologue = false; // a destination of the template's prologue
};

enum class KeywordGroup { Destination, Document, Character, Paragraph, Text, Picture, Row };

// The word's entry; nullptr for a word the reader does not know.
const Keyword* keyword(std::string_view word);
KeywordGroup keywordGroup(Kw kw);
// Words after which a template's body has begun.
bool startsBody(Kw kw);
// Words that name a destination (must open a group).
bool isDestination(Kw kw);

} // namespace ql::richtext::rtf
