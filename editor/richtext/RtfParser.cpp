/*
 * Turns RTF bytes into a ParsedDocument in one pass: the tokenizer yields tokens, parse()
 * dispatches each, and a stack of GroupState, one per open brace, carries the destination and the
 * character and paragraph formats that a closing brace restores. Text gathers as bytes in
 * m_pending and is decoded with the current font's code page at every format change or boundary
 * (flushText), then goes to the paragraph, hint or font name its destination names. m_open keeps
 * one open table per nesting level, closed into its parent when a shallower paragraph or the end
 * arrives. The text before the body becomes the prologue.
 */
#include "RtfParser.h"

#include "RtfKeywords.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace ql::richtext::rtf {
namespace {

// Returns -1 for anything that is not a hex digit, which lets picture data skip the line ends and
// blanks written between its digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only spaces and tabs count; an empty view is blank.
bool isBlank(std::string_view bytes)
{
    for (char c : bytes)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

} // namespace

// The input is kept only as a view, so its bytes must outlive the parser; m_input serves the
// prologue slices while the tokenizer walks its own copy.
Parser::Parser(QByteArrayView input, const RtfLimits& limits)
    : m_input(input)
    , m_limits(limits)
    , m_tokens(input, limits)
{
}

Parser::~Parser() = default;

// Keeps only the first failure: later calls leave it as it is. Always returns false, so callers
// can write "return fail(...)".
bool Parser::fail(RtfReadReason outcome, const QString& reason, qsizetype offset)
{
    if (m_failure.outcome == RtfReadReason::Ok)
        m_failure = { outcome, reason, offset };
    return false;
}

// Returns false on the first failure, true once the document's group closes or the input ends.
// Tokens before the first brace reach an empty stack and every handler drops them.
bool Parser::parse()
{
    // The text opens with "{\rtf", perhaps after blanks and line ends.
    qsizetype start = 0;
    while (start < m_input.size() && QChar::isSpace(uchar(m_input[start])))
        ++start;
    // "{\rtf" ends there: a version number, a blank or the next word follows.
    const QByteArrayView head = m_input.sliced(start);
    // The byte after "{\rtf" must not be a letter: "{\rtf1" and "{\rtf " pass, while a longer word
    // such as "{\rtfx" is rejected.
    if (!head.startsWith("{\\rtf") || (head.size() > 5 && QChar::isLetter(uchar(head[5]))))
        return fail(
            RtfReadReason::NotRtf, QStringLiteral("The text is not RTF: it does not begin with {\\rtf."), start);
    for (;;) {
        const RtfToken t = m_tokens.next();
        bool ok = true;
        switch (t.kind) {
        // The input ran out with groups still open; finish closes what is open and keeps it.
        case RtfToken::Kind::End:
            return finish(t.offset);
        case RtfToken::Kind::Error:
            return fail(RtfReadReason::Malformed,
                QStringLiteral("The RTF text is damaged at byte %1: %2.").arg(t.offset).arg(QLatin1StringView(t.word)),
                t.offset);
        case RtfToken::Kind::GroupStart:
            ok = groupStart(t.offset);
            break;
        case RtfToken::Kind::GroupEnd:
            // groupEnd gets the offset just past the '}', so a table span it records includes the
            // brace.
            ok = groupEnd(t.offset + 1);
            // A '}' that closes the document's group, or one met with no group open, ends the
            // parse: bytes after it are not read.
            if (ok && m_stack.empty())
                return finish(t.offset);
            break;
        case RtfToken::Kind::ControlWord:
            ok = controlWord(t);
            break;
        case RtfToken::Kind::ControlSymbol:
            controlSymbol(t);
            break;
        case RtfToken::Kind::HexByte:
            // A hex byte at the document's level is text, so it begins the body like plain text
            // would.
            if (m_stack.size() == 1 && !m_inBody && state().dest == Dest::Body)
                startBody(t.offset);
            hexByte(t.parameter);
            break;
        case RtfToken::Kind::Text:
            textBytes(t.word, t.offset);
            break;
        case RtfToken::Kind::Binary:
            // Data at the document's own level is content, never prologue: kept there, it
            // would swallow what a writer puts after the prologue.
            if (m_stack.size() == 1 && !m_inBody && state().dest == Dest::Body)
                startBody(t.offset);
            binary(t.word);
            break;
        }
        if (!ok)
            return false;
    }
}

// --- groups -------------------------------------------------------------------------

bool Parser::groupStart(qsizetype offset)
{
    flushText();
    m_fallbackLeft = 0;
    // A "\*" directly before a brace marks the group that held it as skipped; the new group then
    // inherits that Skip.
    if (m_ignorableNext)
        skipIgnorableGroup();
    if (qsizetype(m_stack.size()) >= m_limits.maxGroupDepth)
        return fail(RtfReadReason::LimitExceeded,
            QStringLiteral("The RTF text nests groups deeper than %1 at byte %2.")
                .arg(m_limits.maxGroupDepth)
                .arg(offset),
            offset);
    // The new group starts from its parent's state, so formats and destination carry inward; the
    // document's own group starts from defaults.
    GroupState next = m_stack.empty() ? GroupState {} : state();
    next.start = offset;
    next.prologue = PrologueGroup::None;
    // A group directly inside the document's: the first such offset is kept for the prologue's
    // tablesAt when no table is cut out.
    if (m_stack.size() == 1) {
        if (m_firstGroupAt < 0)
            m_firstGroupAt = offset;
        if (!m_inBody) {
            // A group of the prologue, or the first of the body? Its first word tells.
            RtfTokenizer peek = m_tokens;
            RtfToken t = peek.next();
            if (t.kind == RtfToken::Kind::ControlSymbol && t.symbol == '*') {
                // Any ignorable group, but for those whose content belongs to the body.
                t = peek.next();
                const Keyword* k = t.kind == RtfToken::Kind::ControlWord ? keyword(t.word) : nullptr;
                // Ignorable groups that hold body content (field results, our hint, nested table
                // properties, pictures) start the body; any other stays in the prologue.
                const bool body = k
                    && (k->kw == Kw::Transparent || k->kw == Kw::Hint || k->kw == Kw::NestTableProps
                        || k->kw == Kw::Pict);
                if (!body)
                    next.prologue = PrologueGroup::Other;
            } else if (t.kind == RtfToken::Kind::ControlWord) {
                const Keyword* k = keyword(t.word);
                if (k && k->prologue)
                    next.prologue = k->kw == Kw::FontTable ? PrologueGroup::Fonts
                        : k->kw == Kw::ColorTable          ? PrologueGroup::Colors
                                                           : PrologueGroup::Other;
            }
            // A group the prologue does not claim, such as "{\b text}" at the document's level,
            // begins the body at its brace.
            if (next.prologue == PrologueGroup::None)
                startBody(offset);
        }
    }
    m_stack.push_back(next);
    return true;
}

// end is the offset just past the '}'.
bool Parser::groupEnd(qsizetype end)
{
    flushText();
    m_fallbackLeft = 0;
    m_ignorableNext = false;
    if (m_stack.empty())
        return true;
    // The document's group is not popped here; finish clears the whole stack.
    if (m_stack.size() == 1) {
        // The document's own group closes: what is still open ends here.
        return finish(end - 1);
    }
    // The group is popped first, so finishPicture and the hint code see the parent's state: a
    // picture run takes the enclosing group's character formats.
    const GroupState closing = state();
    m_stack.pop_back();
    const Dest parent = state().dest;
    if (closing.dest == Dest::FontTable)
        finishFontName();
    // Only the outermost picture group finishes the picture; a \pict group nested in another keeps
    // adding to the same builder.
    if (closing.dest == Dest::Picture && parent != Dest::Picture)
        finishPicture(parent);
    if (closing.dest == Dest::Hint && parent != Dest::Hint) {
        m_para.hint = m_hint;
        m_hint.clear();
    }
    // Spans of font and colour table groups, '{' to just past '}', are cut out of the prologue by
    // buildPrologue.
    if (closing.prologue == PrologueGroup::Fonts || closing.prologue == PrologueGroup::Colors)
        m_tableSpans.push_back({ closing.start, end });
    return true;
}

// Returns false in the document's own group, so the caller then handles the token normally.
bool Parser::skipIgnorableGroup()
{
    // "\*" before something that names no destination we know: the group is skipped,
    // but never the document's own (there the "\*" means nothing).
    m_ignorableNext = false;
    if (m_stack.size() <= 1)
        return false;
    state().dest = Dest::Skip;
    return true;
}

// Only the first call records an offset; later calls leave the body's start where it is.
void Parser::startBody(qsizetype offset)
{
    if (!m_inBody) {
        m_inBody = true;
        m_bodyStart = offset;
    }
}

// --- control words ------------------------------------------------------------------

bool Parser::skipFallback()
{
    if (m_fallbackLeft <= 0)
        return false;
    --m_fallbackLeft;
    return true;
}

bool Parser::controlWord(const RtfToken& t)
{
    if (m_stack.empty())
        return true;
    flushText();
    // A "\*" applies only to the very next word; the flag is cleared whatever that word is.
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;
    GroupState& s = state();
    if (s.dest == Dest::Skip)
        return true;
    const Keyword* k = keyword(t.word);
    if (k && k->kw == Kw::Unicode) {
        m_fallbackLeft = 0;
    } else if (skipFallback()) {
        return true; // a control word standing in as the fallback of \uN
    }
    if (isDestination(k ? k->kw : Kw::SkipDestination) && m_stack.size() == 1)
        return true; // the document's own group is no destination
    // An ignorable destination we do not know, or a word that is none.
    if (!k) {
        if (ignorable)
            skipIgnorableGroup();
        return true;
    }
    // "\*" before a known word that names no destination skips the group; before a known
    // destination, destinationWord decides.
    if (ignorable && !isDestination(k->kw) && skipIgnorableGroup())
        return true;
    // Destinations of the body, and row definitions, mean something only in the body: in
    // a font table, a hint or a picture they would reach the body's tables.
    const bool inBodyText = s.dest == Dest::Body || s.dest == Dest::NestProps;
    // Hint and nested-table groups opened outside the body text are skipped whole, so their
    // content cannot reach a font name or a picture.
    if (!inBodyText && (keywordGroup(k->kw) == KeywordGroup::Row || k->kw == Kw::Hint || k->kw == Kw::NestTableProps)) {
        if (k->kw == Kw::Hint || k->kw == Kw::NestTableProps)
            s.dest = Dest::Skip;
        return true;
    }
    if (m_stack.size() == 1 && !m_inBody && startsBody(k->kw))
        startBody(t.offset);
    switch (keywordGroup(k->kw)) {
    case KeywordGroup::Destination:
        return destinationWord(*k, t);
    case KeywordGroup::Document:
        return documentWord(*k, t);
    case KeywordGroup::Character:
        return characterWord(*k, t);
    case KeywordGroup::Paragraph:
        return paragraphWord(*k, t);
    case KeywordGroup::Text:
        return textWord(*k, t);
    case KeywordGroup::Picture:
        return pictureWord(*k, t);
    case KeywordGroup::Row:
        return rowWord(*k, t);
    }
    return true;
}

// Words that open a destination.
bool Parser::destinationWord(const Keyword& k, const RtfToken&)
{
    GroupState& s = state();
    switch (k.kw) {
    case Kw::FontTable:
        s.dest = Dest::FontTable;
        break;
    case Kw::ColorTable:
        s.dest = Dest::ColorTable;
        // The components are reset too, so a first entry without colour words stores an invalid,
        // automatic colour.
        m_doc.colors.clear(); // a second table replaces the first
        m_colorGiven = false;
        m_red = m_green = m_blue = 0;
        break;
    case Kw::Pict:
        // In the body a \pict starts a fresh builder; inside a picture the builder is kept, so a
        // nested \pict adds to it. Anywhere else the group is skipped.
        if (s.dest == Dest::Body || s.dest == Dest::Picture) {
            if (s.dest == Dest::Body)
                m_picture = {};
            s.dest = Dest::Picture;
        } else {
            s.dest = Dest::Skip;
        }
        break;
    case Kw::Hint:
        s.dest = Dest::Hint;
        m_hint.clear();
        break;
    case Kw::NestTableProps:
        s.dest = Dest::NestProps;
        break;
    case Kw::SkipDestination:
        s.dest = Dest::Skip;
        break;
    case Kw::Transparent:
        break;
    default:
        break;
    }
    return true;
}

// Document settings, font and colour tables.
bool Parser::documentWord(const Keyword& k, const RtfToken& t)
{
    GroupState& s = state();
    const int p = t.parameter;
    const bool has = t.hasParameter;
    switch (k.kw) {
    case Kw::Ansi:
        // The fixed numbers are the code pages that these charset words stand for in RTF.
        m_ansiCodePage = 1252;
        break;
    case Kw::Mac:
        m_ansiCodePage = 10000;
        break;
    case Kw::Pc:
        m_ansiCodePage = 437;
        break;
    case Kw::Pca:
        m_ansiCodePage = 850;
        break;
    case Kw::AnsiCodePage:
        if (has && p > 0)
            m_ansiCodePage = p;
        break;
    case Kw::DefaultFont:
        // Without a parameter the token's parameter is used as it is, so "\deff" sets whatever
        // value the tokenizer gives.
        m_doc.defaultFont = p;
        break;
    case Kw::PaperWidth:
        m_paperWidth = p;
        m_pageGiven = true;
        break;
    case Kw::MarginLeft:
        m_marginLeft = p;
        m_pageGiven = true;
        break;
    case Kw::MarginRight:
        m_marginRight = p;
        m_pageGiven = true;
        break;
    case Kw::Font:
        // In the font table \fN starts an entry: the previous entry's name is committed first,
        // then the entry is reset, so a font index given twice keeps only its last definition.
        if (s.dest == Dest::FontTable) {
            finishFontName();
            m_font = p;
            m_doc.fonts[p] = FontEntry {}; // a font named again is defined anew
            m_fontName.clear();
            m_fontNameDone = false;
        } else if (!s.eastAsianFont) {
            s.chars.font = p;
        }
        break;
    case Kw::FontCharSet:
        if (s.dest == Dest::FontTable && m_font >= 0)
            m_doc.fonts[m_font].charSet = p;
        break;
    case Kw::FontKind:
        if (s.dest == Dest::FontTable && m_font >= 0)
            m_doc.fonts[m_font].kind = QByteArray(t.word.data(), qsizetype(t.word.size()));
        break;
    case Kw::FontPitch:
        if (s.dest == Dest::FontTable && m_font >= 0)
            m_doc.fonts[m_font].pitch = qBound(0, p, 2);
        break;
    case Kw::Red:
        // A colour component marks the entry as given, so the next ';' stores that colour rather
        // than the automatic one.
        m_red = qBound(0, p, 255);
        m_colorGiven = true;
        break;
    case Kw::Green:
        m_green = qBound(0, p, 255);
        m_colorGiven = true;
        break;
    case Kw::Blue:
        m_blue = qBound(0, p, 255);
        m_colorGiven = true;
        break;
    default:
        break;
    }
    return true;
}

// Character formats.
bool Parser::characterWord(const Keyword& k, const RtfToken& t)
{
    GroupState& s = state();
    const int p = t.parameter;
    const bool has = t.hasParameter;
    // A word without parameter, or with a non-zero one, turns its format on: "\b" and "\b1" set
    // bold, "\b0" clears it.
    const bool on = !has || p != 0;
    switch (k.kw) {
    case Kw::Plain:
        // Resets only the character formats; paragraph formats stay until \pard.
        s.chars = CharState {};
        s.eastAsianFont = false;
        break;
    case Kw::Bold:
        s.chars.bold = on;
        break;
    case Kw::Italic:
        s.chars.italic = on;
        break;
    case Kw::Underline:
        s.chars.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineDotted:
        s.chars.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineDashed:
        s.chars.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineWave:
        s.chars.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineNone:
        s.chars.underline = QTextCharFormat::NoUnderline;
        break;
    case Kw::Strike:
        s.chars.strike = on;
        break;
    case Kw::FontSize:
        if (has && p > 0)
            s.chars.halfPoints = qMin(p, 3276);
        break;
    case Kw::ForeColor:
        // Negative indexes become 0, the automatic colour.
        s.chars.foreground = qMax(0, p);
        break;
    case Kw::BackColor:
        // Index 0 or below means no background, so "\cb0" and "\highlight0" clear it.
        s.chars.background = p > 0 ? p : -1;
        break;
    case Kw::Super:
        s.chars.position = on ? VerticalPosition::Super : VerticalPosition::Normal;
        break;
    case Kw::Sub:
        s.chars.position = on ? VerticalPosition::Sub : VerticalPosition::Normal;
        break;
    case Kw::NoSuperSub:
        s.chars.position = VerticalPosition::Normal;
        break;
    case Kw::LowAnsi:
    case Kw::HighAnsi:
        s.eastAsianFont = false;
        break;
    case Kw::DoubleByte:
        s.eastAsianFont = true;
        break;
    default:
        break;
    }
    return true;
}

// Paragraph formats.
bool Parser::paragraphWord(const Keyword& k, const RtfToken& t)
{
    GroupState& s = state();
    const int p = t.parameter;
    const bool on = !t.hasParameter || p != 0;
    switch (k.kw) {
    case Kw::Pard:
        s.para = ParaState {};
        break;
    case Kw::AlignLeft:
        s.para.alignment = Qt::AlignLeft;
        break;
    case Kw::AlignCenter:
        s.para.alignment = Qt::AlignHCenter;
        break;
    case Kw::AlignRight:
        s.para.alignment = Qt::AlignRight;
        break;
    case Kw::AlignJustify:
        s.para.alignment = Qt::AlignJustify;
        break;
    case Kw::LeftIndent:
        s.para.leftIndent = p;
        break;
    case Kw::RightIndent:
        s.para.rightIndent = p;
        break;
    case Kw::FirstIndent:
        s.para.firstIndent = p;
        break;
    case Kw::SpaceBefore:
        s.para.spaceBefore = p;
        break;
    case Kw::SpaceAfter:
        s.para.spaceAfter = p;
        break;
    case Kw::LineSpacing:
        s.para.lineSpacing = p;
        break;
    case Kw::LineMultiple:
        s.para.lineMultiple = on;
        break;
    case Kw::InTable:
        s.para.inTable = true;
        break;
    case Kw::Nesting:
        // Negative levels become 0; a level above maxTableNesting stops the parse.
        s.para.nesting = qMax(0, p);
        if (s.para.nesting > m_limits.maxTableNesting)
            return fail(RtfReadReason::LimitExceeded,
                QStringLiteral("The RTF text nests tables deeper than %1 at byte %2.")
                    .arg(m_limits.maxTableNesting)
                    .arg(t.offset),
                t.offset);
        break;
    default:
        break;
    }
    return true;
}

// Paragraph, cell and row ends, special characters, Unicode.
bool Parser::textWord(const Keyword& k, const RtfToken& t)
{
    GroupState& s = state();
    const int p = t.parameter;
    switch (k.kw) {
    case Kw::Par:
        // A \par ends a paragraph only in the body; in a hint, font table or nested-table
        // properties it has no effect.
        if (s.dest == Dest::Body)
            return endParagraph();
        break;
    case Kw::Line:
        // A line break becomes U+2028, which documentText keeps inside the paragraph.
        sinkChar(0x2028);
        break;
    case Kw::Tab:
        sinkChar(u'\t');
        break;
    case Kw::Cell:
        // \cell always ends a cell of the outermost table; \nestcell ends one at the paragraph's
        // \itap level, at least 2.
        if (s.dest == Dest::Body)
            return endCell(1);
        break;
    case Kw::NestCell:
        if (s.dest == Dest::Body)
            return endCell(qMax(2, s.para.level()));
        break;
    case Kw::Row:
        // Also accepted in the nested-table properties, where \nestrow appears.
        if (s.dest == Dest::Body || s.dest == Dest::NestProps)
            return endRow(1);
        break;
    case Kw::NestRow:
        if (s.dest == Dest::Body || s.dest == Dest::NestProps)
            return endRow(qMax(2, s.para.level()));
        break;
    case Kw::Special:
        sinkChar(char16_t(k.value));
        break;
    case Kw::Unicode: {
        int code = p < 0 ? p + 65536 : p;
        if (code > 0 && code <= 0xFFFF)
            sinkChar(char16_t(code));
        m_fallbackLeft = s.uc;
        break;
    }
    case Kw::UnicodeSkip:
        s.uc = qBound(0, p, 16);
        break;
    default:
        break;
    }
    return true;
}

// Picture sizes.
bool Parser::pictureWord(const Keyword& k, const RtfToken& t)
{
    // Stored as given; finishPicture turns them into a display size. These words reach the builder
    // in any destination, but a \pict in the body resets it, so only those after the \pict count.
    const int p = t.parameter;
    switch (k.kw) {
    case Kw::PicWidth:
        m_picture.picw = p;
        break;
    case Kw::PicHeight:
        m_picture.pich = p;
        break;
    case Kw::PicGoalWidth:
        m_picture.goalw = p;
        break;
    case Kw::PicGoalHeight:
        m_picture.goalh = p;
        break;
    case Kw::PicScaleX:
        m_picture.scalex = p;
        break;
    case Kw::PicScaleY:
        m_picture.scaley = p;
        break;
    default:
        break;
    }
    return true;
}

// Row and cell definitions.
bool Parser::rowWord(const Keyword& k, const RtfToken& t)
{
    // Border words choose m_border, and the style, width and colour words after them write into
    // it. Cell properties gather in next until \cellx stores them:
    // "\clbrdrl\brdrs\brdrw10\cellx2000" gives a cell with a solid left border 10 twips wide and
    // its right edge at 2000.
    const int p = t.parameter;
    switch (k.kw) {
    case Kw::RowDefaults:
        rowDefTarget() = RowDef {};
        m_border = nullptr;
        break;
    case Kw::RowGap:
        rowDefTarget().gap = p;
        break;
    case Kw::RowLeft:
        rowDefTarget().left = p;
        break;
    case Kw::RowHeight:
        rowDefTarget().height = p;
        break;
    case Kw::RowHeader:
        rowDefTarget().header = true;
        break;
    case Kw::RowAlignLeft:
        rowDefTarget().alignment = TableAlignment::Left;
        break;
    case Kw::RowAlignCenter:
        rowDefTarget().alignment = TableAlignment::Center;
        break;
    case Kw::RowAlignRight:
        rowDefTarget().alignment = TableAlignment::Right;
        break;
    case Kw::RowPadding:
        rowDefTarget().padding = qMax(0, p);
        break;
    case Kw::RowSpacing:
        rowDefTarget().spacing = qMax(0, p);
        break;
    case Kw::RowWidth:
        rowDefTarget().width = p;
        break;
    case Kw::RowWidthType:
        rowDefTarget().widthType = p;
        break;
    case Kw::RowBorder:
        m_border = &rowDefTarget().tableBorder;
        break;
    case Kw::CellBorderLeft:
        m_border = &rowDefTarget().next.borders[size_t(CellSide::Left)];
        break;
    case Kw::CellBorderTop:
        m_border = &rowDefTarget().next.borders[size_t(CellSide::Top)];
        break;
    case Kw::CellBorderRight:
        m_border = &rowDefTarget().next.borders[size_t(CellSide::Right)];
        break;
    case Kw::CellBorderBottom:
        m_border = &rowDefTarget().next.borders[size_t(CellSide::Bottom)];
        break;
    case Kw::OtherBorder:
        m_border = nullptr;
        break;
    case Kw::BorderStyle:
        if (m_border) {
            m_border->style = QTextFrameFormat::BorderStyle(k.value);
            m_border->set = true;
        }
        break;
    case Kw::BorderWidth:
        if (m_border)
            m_border->width = qBound(0, p, 1440);
        break;
    case Kw::BorderColor:
        if (m_border)
            m_border->color = p;
        break;
    case Kw::CellRight: {
        RowDef& def = rowDefTarget();
        // Checked before the push, so a row keeps at most maxTableColumns cell definitions.
        if (qsizetype(def.cells.size()) >= m_limits.maxTableColumns)
            return fail(RtfReadReason::LimitExceeded,
                QStringLiteral("A table row of the RTF text has more than %1 cells at byte %2.")
                    .arg(m_limits.maxTableColumns)
                    .arg(t.offset),
                t.offset);
        def.next.right = p;
        def.cells.push_back(def.next);
        // next starts afresh and the border target is cleared, so words after \cellx describe the
        // following cell.
        def.next = CellDef {};
        m_border = nullptr;
        break;
    }
    case Kw::CellMergeFirst:
        rowDefTarget().next.hMergeFirst = true;
        break;
    case Kw::CellMerged:
        rowDefTarget().next.hMerged = true;
        break;
    case Kw::CellVMergeFirst:
        rowDefTarget().next.vMergeFirst = true;
        break;
    case Kw::CellVMerged:
        rowDefTarget().next.vMerged = true;
        break;
    case Kw::CellTop:
        rowDefTarget().next.vAlign = CellVAlign::Top;
        break;
    case Kw::CellMiddle:
        rowDefTarget().next.vAlign = CellVAlign::Middle;
        break;
    case Kw::CellBottom:
        rowDefTarget().next.vAlign = CellVAlign::Bottom;
        break;
    case Kw::CellBackground:
        rowDefTarget().next.background = p;
        break;
    case Kw::CellPattern:
        rowDefTarget().next.patternColor = p;
        break;
    case Kw::CellShading:
        rowDefTarget().next.shading = qBound(0, p, 10000);
        break;
    default:
        break;
    }
    return true;
}

void Parser::controlSymbol(const RtfToken& t)
{
    if (m_stack.empty() || state().dest == Dest::Skip)
        return;
    if (t.symbol == '*') {
        m_ignorableNext = true;
        return;
    }
    if (m_ignorableNext && skipIgnorableGroup())
        return;
    if (skipFallback())
        return;
    const bool text = t.symbol == '\\' || t.symbol == '{' || t.symbol == '}' || t.symbol == '~' || t.symbol == '-'
        || t.symbol == '_';
    if (text && m_stack.size() == 1 && !m_inBody && state().dest == Dest::Body)
        startBody(t.offset);
    switch (t.symbol) {
    case '\\':
    case '{':
    case '}':
        textBytes(std::string_view(&t.symbol, 1), t.offset);
        break;
    case '~':
        sinkChar(0x00A0);
        break;
    case '-':
        sinkChar(0x00AD);
        break;
    case '_':
        sinkChar(0x2011);
        break;
    default:
        break; // \:, \|, a broken \' and the unknown
    }
}

// --- text -----------------------------------------------------------------------------

int Parser::codePage() const
{
    // In the font table, the charset of the font being defined, so names decode in their own
    // charset. Elsewhere the run's font, falling back to the default font when the run's is
    // unknown or has no family. No charset, or a code page of 0 for it, leaves the document's code
    // page.
    const GroupState& s = m_stack.back();
    int charSet = -1;
    if (s.dest == Dest::FontTable) {
        if (m_font >= 0) {
            const auto f = m_doc.fonts.find(m_font);
            if (f != m_doc.fonts.end())
                charSet = f->second.charSet;
        }
    } else {
        auto f = m_doc.fonts.find(s.chars.font >= 0 ? s.chars.font : m_doc.defaultFont);
        if (f == m_doc.fonts.end() || f->second.family.isEmpty())
            f = m_doc.fonts.find(m_doc.defaultFont);
        if (f != m_doc.fonts.end())
            charSet = f->second.charSet;
    }
    const int cp = charSet >= 0 ? codePageOfCharSet(charSet) : 0;
    return cp != 0 ? cp : m_ansiCodePage;
}

// What bytes mean depends on the destination: hex digits of a picture, ';' separators of the
// colour table, otherwise text or a font name.
void Parser::textBytes(std::string_view bytes, qsizetype offset)
{
    if (m_stack.empty())
        return;
    if (m_ignorableNext && skipIgnorableGroup())
        return;
    GroupState& s = state();
    switch (s.dest) {
    case Dest::Skip:
    case Dest::NestProps:
        return;
    case Dest::Picture:
        // Digits pair into bytes, high nibble first: "af" gives 175. Non-hex bytes are skipped; a
        // lone digit waits for the next chunk. Past maxPictureBytes the data is cleared and marked
        // too large, and the rest is still consumed.
        for (char c : bytes) {
            const int v = hexValue(c);
            if (v < 0)
                continue;
            if (m_picture.nibble < 0) {
                m_picture.nibble = v;
                continue;
            }
            if (!m_picture.tooLarge) {
                if (m_picture.bytes.size() >= m_limits.maxPictureBytes) {
                    m_picture.tooLarge = true;
                    m_picture.bytes.clear();
                } else {
                    m_picture.bytes.append(char(m_picture.nibble * 16 + v));
                }
            }
            m_picture.nibble = -1;
        }
        return;
    case Dest::ColorTable:
        // Only ';' counts; each stores one entry, invalid when no component was given, so a table
        // opening with ';' has the automatic colour at index 0.
        for (char c : bytes)
            if (c == ';') {
                m_doc.colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
                m_colorGiven = false;
                m_red = m_green = m_blue = 0;
            }
        return;
    default:
        break;
    }
    if (m_stack.size() == 1 && !m_inBody) {
        // Blanks between header words do not begin the body; any other text does.
        if (isBlank(bytes))
            return; // blanks between the header words
        startBody(offset);
    }
    size_t i = 0;
    // Each remaining fallback unit drops one byte of this chunk.
    while (i < bytes.size() && m_fallbackLeft > 0) {
        --m_fallbackLeft;
        ++i;
    }
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // ';' ends the font's name; later text of the entry is ignored until the next \f.
        if (s.dest == Dest::FontTable && c == ';') {
            finishFontName();
            m_fontNameDone = true;
            continue;
        }
        // A tab is flushed apart so it is sunk as a tab character; bytes below 0x20, such as line
        // ends, are dropped.
        if (c == '\t') {
            flushText();
            sinkChar(u'\t');
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            m_pending.append(c);
        }
    }
}

// A \'hh byte joins the pending bytes, so a multi-byte character written as several \' escapes
// decodes as one.
void Parser::hexByte(int byte)
{
    if (m_stack.empty())
        return;
    if (m_ignorableNext && skipIgnorableGroup())
        return;
    const Dest d = state().dest;
    if (d == Dest::Skip || d == Dest::Picture || d == Dest::ColorTable || d == Dest::NestProps)
        return;
    if (skipFallback())
        return;
    m_pending.append(char(byte));
}

// Binary data counts only inside a picture. A chunk that would pass maxPictureBytes marks the
// picture too large and clears what was read.
void Parser::binary(std::string_view bytes)
{
    if (m_stack.empty() || state().dest != Dest::Picture || m_picture.tooLarge)
        return;
    if (m_picture.bytes.size() + qsizetype(bytes.size()) > m_limits.maxPictureBytes) {
        m_picture.tooLarge = true;
        m_picture.bytes.clear();
        return;
    }
    m_picture.bytes.append(bytes.data(), qsizetype(bytes.size()));
}

// Decodes with the code page in force now, which is why each format change flushes first: the
// pending bytes belong to the previous font.
void Parser::flushText()
{
    if (m_pending.isEmpty())
        return;
    if (m_stack.empty()) {
        m_pending.clear();
        return;
    }
    const QString text = m_decoder.decode(codePage(), m_pending);
    m_pending.clear();
    sinkText(text);
}

// Flushes first, so the character lands after the text that came before it.
void Parser::sinkChar(char16_t c)
{
    flushText();
    sinkText(QString(QChar(c)));
}

namespace {

// Text as a document holds it: no control characters but the tab, a paragraph
// separator inside a paragraph is a line break, and the object character belongs to
// pictures only.
QString documentText(const QString& text)
{
    // "a", U+0001, "b", U+2029, "c" becomes "ab", U+2028, "c"; text with nothing unfit is returned
    // unchanged.
    const auto unfit = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t') || u == 0x2029 || u == 0xFFFC;
    };
    if (std::none_of(text.begin(), text.end(), unfit))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() == 0x2029)
            out += QChar(0x2028);
        else if (!unfit(c))
            out += c;
    }
    return out;
}

} // namespace

void Parser::sinkText(const QString& raw)
{
    if (m_stack.empty())
        return;
    const QString text = documentText(raw);
    if (text.isEmpty())
        return;
    const GroupState& s = state();
    switch (s.dest) {
    case Dest::Body:
        // Text joins the last run when that run has the same character formats and is not a
        // picture; otherwise it opens a new run.
        if (!m_para.runs.empty() && m_para.runs.back().picture < 0 && m_para.runs.back().chars == s.chars)
            m_para.runs.back().text += text;
        else
            m_para.runs.push_back({ text, s.chars, -1 });
        break;
    case Dest::Hint:
        m_hint += text;
        break;
    case Dest::FontTable:
        // The name stops growing once ';' has closed it.
        if (!m_fontNameDone)
            m_fontName += text;
        break;
    default:
        break;
    }
}

void Parser::finishFontName()
{
    flushText();
    // An empty name leaves the family unchanged; the name is trimmed of blanks around it.
    if (m_font >= 0 && !m_fontNameDone && !m_fontName.isEmpty())
        m_doc.fonts[m_font].family = m_fontName.trimmed();
    m_fontName.clear();
}

void Parser::finishPicture(Dest parent)
{
    // The builder is taken out and reset, so the next picture starts clean even when this one is
    // left out.
    PictureBuilder pic = std::move(m_picture);
    m_picture = {};
    const PictureKind kind = pictureKind(pic.bytes);
    // Too large, or not PNG or JPEG as pictureKind reports: counted as left out.
    if (pic.tooLarge || (kind != PictureKind::Png && kind != PictureKind::Jpeg)) {
        ++m_doc.picturesLeftOut;
        return;
    }
    QBuffer buffer(&pic.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader::size reads the size from the image header, so the pixel limit is checked
    // before any decoding.
    const QSize size = reader.size();
    if (!reader.canRead() || size.isEmpty() || qint64(size.width()) * size.height() > m_limits.maxPicturePixels) {
        ++m_doc.picturesLeftOut;
        return;
    }
    // A valid picture outside the body text is neither kept nor counted as left out.
    if (parent != Dest::Body)
        return;
    Picture picture;
    picture.bytes = std::move(pic.bytes);
    picture.pixels = size;
    // Goal sizes are twips, scales percent: "\picwgoal1440\picscalex50" gives half of
    // twipsToPixels(1440). Each side is capped at 100000.
    const qreal sx = pic.scalex > 0 ? pic.scalex / 100.0 : 1.0;
    const qreal sy = pic.scaley > 0 ? pic.scaley / 100.0 : 1.0;
    const qreal w = pic.goalw > 0 ? twipsToPixels(pic.goalw) : size.width();
    const qreal h = pic.goalh > 0 ? twipsToPixels(pic.goalh) : size.height();
    picture.display = QSizeF(qMin(w * sx, 100000.0), qMin(h * sy, 100000.0));
    m_doc.pictures.push_back(std::move(picture));
    Run run;
    run.chars = state().chars;
    run.picture = int(m_doc.pictures.size()) - 1;
    m_para.runs.push_back(std::move(run));
}

// --- paragraphs and tables -----------------------------------------------------------

std::vector<Item>& Parser::container(int level)
{
    // Level 0 is the body; level n is the current cell of the open table n. m_open must hold at
    // least level tables.
    return level == 0 ? m_doc.body : m_open[size_t(level - 1)].cell.items;
}

// Opens empty tables up to level: a paragraph at \itap2 with no table open opens two. Fails above
// maxTableNesting.
bool Parser::openTo(int level, qsizetype offset)
{
    if (level > m_limits.maxTableNesting)
        return fail(RtfReadReason::LimitExceeded,
            QStringLiteral("The RTF text nests tables deeper than %1 at byte %2.")
                .arg(m_limits.maxTableNesting)
                .arg(offset),
            offset);
    while (int(m_open.size()) < level)
        m_open.emplace_back();
    return true;
}

// Innermost first: a cell with items becomes the row's last, the row is finished, and the table
// goes to its parent's container, the current cell one level up or the body. A table with no rows
// is dropped.
bool Parser::closeDeeperThan(int level)
{
    while (int(m_open.size()) > level) {
        const int closing = int(m_open.size());
        OpenTable& t = m_open.back();
        if (!t.cell.items.empty()) {
            t.rowCells.push_back(std::move(t.cell));
            t.cell = {};
        }
        if (!t.rowCells.empty() && !finishRow(closing))
            return false;
        auto table = std::make_unique<Table>(std::move(m_open.back().table));
        m_open.pop_back();
        if (!table->rows.empty())
            container(int(m_open.size())).push_back({ {}, std::move(table) });
    }
    return true;
}

// Deeper tables close first, so a paragraph after a nested table lands in the outer cell after
// that table. The formats are those in force at the paragraph's end.
bool Parser::placeParagraph(int level)
{
    if (!closeDeeperThan(level) || !openTo(level, m_tokens.offset()))
        return false;
    Paragraph p = std::move(m_para);
    m_para = {};
    p.para = state().para;
    p.mark = state().chars;
    if (level > 0) {
        Cell& cell = m_open[size_t(level - 1)].cell;
        // A cell keeps the first hint met among its paragraphs.
        if (cell.hint.isEmpty())
            cell.hint = p.hint;
    }
    container(level).push_back({ std::move(p), nullptr });
    return true;
}

bool Parser::endParagraph()
{
    flushText();
    return placeParagraph(state().para.level());
}

// The paragraph is placed even when empty, so an empty cell holds one empty paragraph; then the
// cell joins its row.
bool Parser::endCell(int level)
{
    flushText();
    if (!placeParagraph(level))
        return false;
    OpenTable& t = m_open[size_t(level - 1)];
    if (qsizetype(t.rowCells.size()) >= m_limits.maxTableColumns)
        return fail(RtfReadReason::LimitExceeded,
            QStringLiteral("A table row of the RTF text has more than %1 cells at byte %2.")
                .arg(m_limits.maxTableColumns)
                .arg(m_tokens.offset()),
            m_tokens.offset());
    t.rowCells.push_back(std::move(t.cell));
    t.cell = {};
    return true;
}

bool Parser::endRow(int level)
{
    flushText();
    // Text after the last \cell would otherwise be lost; it is ended as a cell of its own.
    if (!m_para.empty() && !endCell(level)) // text after the last \cell is a cell of its own
        return false;
    if (!closeDeeperThan(level) || !openTo(level, m_tokens.offset()))
        return false;
    OpenTable& t = m_open[size_t(level - 1)];
    // A cell holding items but never ended, such as one a nested table was closed into, joins the
    // row.
    if (!t.cell.items.empty()) {
        t.rowCells.push_back(std::move(t.cell));
        t.cell = {};
    }
    return finishRow(level);
}

bool Parser::finishRow(int level)
{
    OpenTable& t = m_open[size_t(level - 1)];
    Row row;
    // A definition of 3 \cellx with 2 \cell gets a third, empty cell; cells beyond the definitions
    // are kept.
    row.def = rowDefOf(level);
    row.cells = std::move(t.rowCells);
    t.rowCells.clear();
    // A row defines at least as many cells as it holds and holds as many as it defines;
    // a row of no cells is none.
    while (row.cells.size() < row.def.cells.size())
        row.cells.emplace_back();
    if (row.cells.empty())
        return true;
    // Counted over the whole table, so the limit caps rows times cells.
    t.cellCount += qint64(row.cells.size());
    if (t.cellCount > m_limits.maxTableCells)
        return fail(RtfReadReason::LimitExceeded,
            QStringLiteral("A table of the RTF text has more than %1 cells at byte %2.")
                .arg(m_limits.maxTableCells)
                .arg(m_tokens.offset()),
            m_tokens.offset());
    t.table.rows.push_back(std::move(row));
    return true;
}

// --- the end ----------------------------------------------------------------------------

bool Parser::finish(qsizetype end)
{
    // Runs only once: both the document's closing brace and the end of input can reach it.
    if (m_finished)
        return true;
    m_finished = true;
    flushText();
    // Text after the last \par is a last paragraph; a \par right before the end is the
    // mark of the last paragraph, not the start of an empty one.
    if (!m_stack.empty() && !m_para.empty() && !placeParagraph(state().para.level()))
        return false;
    if (!closeDeeperThan(0))
        return false;
    // A prologue ends at the document's own level: a group of it still open at the end
    // is damaged and left out, or the body written after it would land inside it.
    qsizetype bodyStart = m_inBody ? m_bodyStart : end;
    if (!m_inBody && m_stack.size() > 1)
        bodyStart = m_stack[1].start;
    buildPrologue(bodyStart);
    m_stack.clear();
    return true;
}

// The prologue is the input from the first '{' up to bodyStart, with the font and colour table
// groups cut out; tablesAt records where in that text the first cut was, where the tables are
// written anew.
void Parser::buildPrologue(qsizetype bodyStart)
{
    RtfPrologue& p = m_doc.prologue;
    qsizetype start = 0;
    while (start < m_input.size() && m_input[start] != '{')
        ++start;
    bodyStart = qBound(start, bodyStart, m_input.size());
    // The font and colour tables come out of the text; they are written anew.
    std::vector<std::pair<qsizetype, qsizetype>> cuts;
    for (const auto& span : m_tableSpans)
        if (span.first >= start && span.second <= bodyStart && span.first < span.second)
            cuts.push_back(span);
    std::sort(cuts.begin(), cuts.end());
    QByteArray text;
    qsizetype at = start;
    for (const auto& [from, to] : cuts) {
        // A span starting before the current position is skipped, so overlapping spans are cut
        // once.
        if (from < at)
            continue;
        text += m_input.sliced(at, from - at).toByteArray();
        if (p.tablesAt < 0)
            p.tablesAt = text.size();
        at = to;
    }
    text += m_input.sliced(at, bodyStart - at).toByteArray();
    if (p.tablesAt < 0)
        p.tablesAt = m_firstGroupAt >= start && m_firstGroupAt < bodyStart ? m_firstGroupAt - start : text.size();
    p.text = text;
    for (const auto& [index, font] : m_doc.fonts)
        p.fonts.push_back({ index, font.family, font.charSet, font.kind, font.pitch });
    p.colors = m_doc.colors;
    if (m_pageGiven) {
        // Missing or non-positive values take defaults: paper 12240 with both margins 1800 gives
        // 12240 - 1800 - 1800 = 8640 twips of text width; a negative result becomes 0.
        const int paper = m_paperWidth > 0 ? m_paperWidth : 12240;
        const int width = paper - (m_marginLeft > 0 ? m_marginLeft : 1800) - (m_marginRight > 0 ? m_marginRight : 1800);
        p.textWidth = qMax(0, width);
    }
}

} // namespace ql::richtext::rtf
