#pragma once
// The RTF reader's first half: tokens into the model of RtfModel.h, with the template's
// prologue cut out on the way. Tables are assembled from RTF's row-at-the-end syntax
// here: a paragraph's nesting level (\intbl, \itapN) says which open table it belongs
// to, \cell and \nestcell close a cell, \row and \nestrow close a row with the row
// definition in force, and a paragraph of a lower level closes the deeper tables.
#include "RtfCodePage.h"
#include "RtfKeywords.h"
#include "RtfModel.h"
#include "RtfReader.h"
#include "RtfTokenizer.h"

#include <map>

namespace ql::richtext::rtf {

struct ParsedDocument {
    std::vector<Item> body;
    std::map<int, FontEntry> fonts;
    int defaultFont = 0;
    std::vector<QColor> colors; // invalid: automatic
    std::vector<Picture> pictures;
    RtfPrologue prologue;
    int picturesLeftOut = 0;
};

struct ParseFailure {
    RtfReadReason outcome = RtfReadReason::Ok;
    QString reason;
    qsizetype offset = -1;
};

class Parser {
public:
    Parser(QByteArrayView input, const RtfLimits& limits);
    ~Parser();

    // False when the input is refused; failure() says why.
    bool parse();
    ParsedDocument& document() { return m_doc; }
    const ParseFailure& failure() const { return m_failure; }

private:
    enum class Dest { Body, Skip, FontTable, ColorTable, Picture, Hint, NestProps };
    enum class PrologueGroup { None, Fonts, Colors, Other };
    struct GroupState {
        Dest dest = Dest::Body;
        CharState chars;
        ParaState para;
        int uc = 1;
        bool eastAsianFont = false; // after \dbch, \f names the East Asian font
        qsizetype start = 0; // offset of the group's "{"
        PrologueGroup prologue = PrologueGroup::None;
    };
    struct OpenTable {
        Table table;
        std::vector<Cell> rowCells;
        Cell cell;
        qint64 cellCount = 0;
    };
    struct PictureBuilder {
        QByteArray bytes;
        int nibble = -1;
        bool tooLarge = false;
        int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    };

    bool fail(RtfReadReason outcome, const QString& reason, qsizetype offset);
    GroupState& state() { return m_stack.back(); }

    bool groupStart(qsizetype offset);
    bool groupEnd(qsizetype end);
    bool controlWord(const RtfToken& t);
    bool destinationWord(const Keyword& k, const RtfToken& t);
    bool documentWord(const Keyword& k, const RtfToken& t);
    bool characterWord(const Keyword& k, const RtfToken& t);
    bool paragraphWord(const Keyword& k, const RtfToken& t);
    bool textWord(const Keyword& k, const RtfToken& t);
    bool pictureWord(const Keyword& k, const RtfToken& t);
    bool rowWord(const Keyword& k, const RtfToken& t);
    void controlSymbol(const RtfToken& t);
    void textBytes(std::string_view bytes, qsizetype offset);
    void hexByte(int byte);
    void binary(std::string_view bytes);

    void flushText();
    void sinkText(const QString& text);
    void sinkChar(char16_t c);
    int codePage() const;
    bool skipFallback();

    // Tables and paragraphs.
    bool endParagraph();
    bool endCell(int level);
    bool endRow(int level);
    bool placeParagraph(int level);
    bool openTo(int level, qsizetype offset);
    bool closeDeeperThan(int level);
    bool finishRow(int level);
    std::vector<Item>& container(int level);
    RowDef& rowDefOf(int level) { return level <= 1 ? m_rowDef : m_nestedRowDef; }
    RowDef& rowDefTarget() { return state().dest == Dest::NestProps ? m_nestedRowDef : m_rowDef; }

    void finishFontName();
    void finishPicture(Dest parent);
    bool skipIgnorableGroup();
    void startBody(qsizetype offset);
    bool finish(qsizetype end);
    void buildPrologue(qsizetype bodyStart);

    QByteArrayView m_input;
    RtfLimits m_limits;
    RtfTokenizer m_tokens;
    ParsedDocument m_doc;
    ParseFailure m_failure;
    CodePageDecoder m_decoder;

    std::vector<GroupState> m_stack;
    bool m_ignorableNext = false;
    int m_fallbackLeft = 0;
    QByteArray m_pending;
    int m_ansiCodePage = 1252;

    Paragraph m_para;
    std::vector<OpenTable> m_open;
    RowDef m_rowDef;
    RowDef m_nestedRowDef;
    BorderDef* m_border = nullptr; // what \brdr* words describe now
    QString m_hint;
    PictureBuilder m_picture;

    int m_font = -1; // font table entry being read
    QString m_fontName;
    bool m_fontNameDone = false;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    bool m_inBody = false;
    qsizetype m_bodyStart = -1;
    qsizetype m_firstGroupAt = -1;
    std::vector<std::pair<qsizetype, qsizetype>> m_tableSpans; // font and colour tables of the prologue
    int m_paperWidth = 0, m_marginLeft = 0, m_marginRight = 0;
    bool m_pageGiven = false;
    bool m_finished = false;
};

} // namespace ql::richtext::rtf
