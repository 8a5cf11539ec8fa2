// Any edit mask with any text. Besides "no crash": the display and the edit text hold every
// position of the mask, and a value that fills every position with what it accepts is
// parsed back from its edit text as itself.
//
// Input: byte 0 picks the settings (bit 0: Russian, else neutral); the rest is UTF-8, the
// mask up to the first line break and the text after it.
#include "EditMask.h"
#include "FuzzSupport.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& mask, const QString& text)
{
    qlfuzz::fail(what, QStringLiteral("mask [%1], text [%2]").arg(mask, text).toUtf8());
}

// A character that position i accepts, after its case conversion, that is not the blank:
// the text's own where it can, else one of a few that every class but a literal takes.
QChar fillFor(const ql::EditMask& mask, qsizetype i, QChar wanted)
{
    const QChar candidates[] = { wanted, u'5', u'7', u'k', u'Q' };
    for (const QChar c : candidates) {
        const QChar converted = mask.convertCase(i, c);
        if (converted != mask.blank() && converted != u' ' && mask.accepts(i, converted))
            return converted;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const ql::FormatSettings fs = data[0] & 1 ? ql::FormatSettings::russian() : ql::FormatSettings::neutral();
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype eol = input.indexOf(u'\n');
    const QString maskText = eol < 0 ? input : input.left(eol);
    const QString text = eol < 0 ? QString() : input.mid(eol + 1);

    const ql::EditMask mask(maskText, fs);
    const qsizetype positions = qsizetype(mask.positions().size());
    const QString shown = mask.formatText(text);
    const QString edit = mask.editText(text);
    if (!mask.isEmpty() && (shown.size() < positions || edit.size() < positions))
        fail("a display leaves out positions of the mask", maskText, text);
    mask.valueFromEditText(text);
    const qsizetype invalid = mask.firstInvalidPosition(text);
    if (invalid > positions || (invalid < 0) != mask.parse(text).has_value())
        fail("the first fault and the parse disagree", maskText, text);
    mask.toQtInputMask();
    ql::formatMaskText(maskText, text, fs);

    // A complete value: each input position filled, the literals in it when they are saved.
    QString value;
    qsizetype next = 0;
    for (qsizetype i = 0; i < positions; ++i) {
        const ql::EditMask::Position& p = mask.positions()[size_t(i)];
        if (p.charClass == ql::EditMask::CharClass::Literal) {
            if (mask.saveLiterals())
                value += p.literal;
            continue;
        }
        const QChar wanted = next < text.size() ? text[next++] : u'5';
        const QChar c = fillFor(mask, i, wanted);
        if (c.isNull())
            return 0;
        value += c;
    }
    const QString filled = mask.editText(value);
    const std::optional<QString> parsed = mask.parse(filled);
    if (!parsed || *parsed != value)
        fail("a complete value is not parsed back from its edit text", maskText, value);
    return 0;
}
