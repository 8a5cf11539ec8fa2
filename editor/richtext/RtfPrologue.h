#pragma once
// What a template keeps around its body: everything before the first paragraph (the
// header words, font table, colour table, style sheet, document and page settings,
// section settings, header and footer). Reading a template yields it; writing the filled
// document with it gives back the template's page, header and footer.
//
// The font and colour tables are held apart from the rest of the text and written anew,
// entry for entry, with the fonts and colours the filled body adds behind the template's
// own: indexes the header and footer use stay valid. (A font entry is written from what
// was read of it, not copied: a copy could mean something else where it lands.)
#include <QByteArray>
#include <QColor>
#include <QString>
#include <vector>

namespace ql::richtext {

struct RtfPrologue {
    struct Font {
        int index = 0;
        QString family;
        int charSet = -1; // -1: not given
        QByteArray kind; // the family word without backslash ("froman", "fswiss", ...), or empty
        int pitch = -1; // \fprq; -1: not given
    };

    QByteArray text; // from "{\rtf" up to the body, without the font and colour tables
    qsizetype tablesAt = -1; // where in text the font and colour tables belong
    std::vector<Font> fonts;
    std::vector<QColor> colors; // the colour table in order; an invalid colour is "automatic"
    int textWidth = 0; // twips between the page margins; 0 when the template gives no page

    bool isEmpty() const { return text.isEmpty(); }
};

} // namespace ql::richtext
