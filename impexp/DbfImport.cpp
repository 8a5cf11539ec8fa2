// DBF import: the one table of a DBF file, through shapelib. Field names become the column
// titles, every record that is not marked deleted a row, and every value a text by the
// exchange rule (ValueText.h): characters and memo texts in the base's code page, numbers,
// dates and logical values in their fixed form.
#include "Conversions.h"
#include "DbfCodePage.h"
#include "DbfFiles.h"
#include "DbtMemo.h"
#include "ImportedTable.h"
#include "Texts.h"
#include "ValueText.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <shapefil.h>
#include <vector>

namespace ql::impexp {
namespace {

// Reads the single table of a DBF file into a fresh base, checking what the header claims before
// relying on it. DbfReader::read opens the file through DbfFiles' hooks, checks that the file can
// hold the stated records, and sets up the code-page decoder. Only then does it read the field
// descriptions, which need that decoder, and check the header's layout against them. Memo fields
// open the .dbt file next to the table, and each live record then adds its fields' texts to the
// table in field order. ImportDbf clears the base whenever the outcome is a failure.
struct Field {
    AnsiString name;
    // shapelib's native type letter, which fieldText switches on.
    char type = 'C';
    int offset = 0; // in the record, after its deletion flag
    // In bytes; readFields makes sure offset plus width stays inside the record.
    int width = 0;
};

// The first byte of every record; only this byte marks a record as deleted.
constexpr char kDeleted = '*';
constexpr unsigned char kHeaderEnd = 0x0D;
// The header is 32 bytes, followed by one 32-byte description per field, so checkLayout looks for
// the terminator only at 32, 64, 96 and so on.
constexpr qint64 kFileHeader = 32;
constexpr qint64 kFieldDescriptor = 32;
// Visual FoxPro tables keep 263 bytes (the database they belong to) after the terminator.
constexpr qint64 kFoxProBacklink = 263;

// The version bytes that allow a header to carry the 263-byte block after the terminator.
bool foxPro(uint8_t version)
{
    return version == 0x30 || version == 0x31 || version == 0x32;
}

std::string_view trimRight(std::string_view s)
{
    // Only spaces and zero bytes are trimmed, from the right; leading spaces are kept for
    // character fields.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

// DBF pads with spaces (and zero bytes on the right); other control bytes are data.
std::string_view trimmedField(std::string_view s)
{
    s = trimRight(s);
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

AnsiString logicalText(std::string_view raw)
{
    const std::string_view s = trimmedField(raw);
    // A logical value must be one character once padding is gone: " T " gives true, while "TR" and
    // "?" give an empty cell.
    if (s.size() != 1)
        return {};
    switch (s.front()) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return BooleanText(true);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return BooleanText(false);
    default:
        return {}; // '?': not set
    }
}

// "YYYYMMDD"; blanks or zeros are no date, anything else stays as written.
AnsiString dateText(std::string_view raw)
{
    const std::string_view s = trimmedField(raw);
    // Blank and all-zero fields ("00000000") mean no date and give an empty cell.
    if (s.empty() || s.find_first_not_of('0') == std::string_view::npos)
        return {};
    // Eight digits split into year (digits 0 to 3), month (4 to 5) and day (6 to 7). If DateText
    // gives back nothing, the trimmed raw text is kept instead.
    if (s.size() == 8 && s.find_first_not_of("0123456789") == std::string_view::npos) {
        const auto number = [&](size_t at, size_t n) {
            int v = 0;
            for (size_t i = at; i < at + n; ++i)
                v = v * 10 + (s[i] - '0');
            return v;
        };
        const AnsiString date = DateText(number(0, 4), number(4, 2), number(6, 2));
        if (!date.empty())
            return date;
    }
    return AnsiString(s);
}

class DbfReader {
public:
    // m_files is built from the same path, so every ".dbf" name shapelib derives is sent to this
    // file, whatever its extension.
    explicit DbfReader(const QString& source)
        : m_source(source)
        , m_files(source)
    {
    }

    // The order matters: the size check comes before any count is trusted; the decoder comes
    // before readFields, which decodes the names with it; checkLayout comes after readFields,
    // which it compares against. The base is started only once all header checks have passed.
    ConversionOutcome read(TArrayList& base)
    {
        // A missing path or a directory gets a plain "not found" instead of shapelib's generic
        // failure to open.
        if (!QFileInfo(m_source).isFile())
            return ConversionOutcome::failed(
                ConversionReason::Failed, 0, Dravex::tr("Файл «%1» не найден").arg(m_source));
        m_handle.reset(DBFOpenLL(QFile::encodeName(m_source).constData(), "rb", m_files.hooks()));
        if (!m_handle)
            return failure(Dravex::tr("Файл «%1» не является таблицей DBF или не читается").arg(m_source));
        if (ConversionOutcome o = checkSize(); !o.ok())
            return o;
        // m_text must exist before readFields, because field names pass through toBase.
        m_text = std::make_unique<DbfText>(DbfCodePageNumber(DBFGetCodePage(m_handle.get())));
        if (ConversionOutcome o = readFields(); !o.ok())
            return o;
        if (ConversionOutcome o = checkLayout(); !o.ok())
            return o;
        if (ConversionOutcome o = openMemo(); !o.ok())
            return o;
        StartImportedBase(base);
        std::vector<AnsiString> titles;
        for (const Field& f : m_fields)
            titles.push_back(f.name);
        // The table takes its name from the file: "a.b.dbf" becomes "a.b".
        ImportedTable table(base, toAnsi(QFileInfo(m_source).completeBaseName()), titles);
        // checkSize() made sure that the file holds every record the header claims.
        table.reserveRows(size_t(DBFGetRecordCount(m_handle.get())));
        if (ConversionOutcome o = readRecords(table); !o.ok())
            return o;
        if (!table.finish())
            return ConversionOutcome::failed(
                ConversionReason::Failed, 0, Dravex::tr("Таблица «%1» слишком велика").arg(m_source));
        QStringList notes;
        if (const QString letters
            = MissingLettersNote(m_text->converted().missingCount(), m_text->converted().missingLetters());
            !letters.isEmpty())
            notes << letters;
        // The file can hold more whole records than the header counts. Only the counted ones are
        // read, and the user is told: with room for 12 and a count of 10, the note names both
        // numbers.
        if (m_wholeRecords > DBFGetRecordCount(m_handle.get()))
            notes << Dravex::tr("В файле %1 записей, а заголовок насчитывает %2; перенесены записи, которые он "
                                "насчитывает.")
                         .arg(m_wholeRecords)
                         .arg(DBFGetRecordCount(m_handle.get()));
        // With nothing to report, the detail stays empty.
        return DoneWithNotes(notes.join(QLatin1Char('\n')));
    }

private:
    ConversionOutcome failure(const QString& reason) const
    {
        // The first I/O failure the hooks caught is added to the reason, since shapelib reports it
        // only on its error stream.
        return ConversionOutcome::failed(ConversionReason::Failed, 0,
            m_files.failure().isEmpty() ? reason : reason + QStringLiteral(": ") + m_files.failure());
    }

    // The header's record count is only a claim: the file must hold that many records of the
    // header's length, or nothing is reserved or read on its word.
    ConversionOutcome checkSize() const
    {
        const DBFInfo* h = m_handle.get();
        const qint64 size = QFileInfo(m_source).size();
        const qint64 records = h->nRecords;
        const qint64 length = h->nRecordLength;
        const qint64 header = h->nHeaderLength;
        // Dividing, rather than multiplying records by length, cannot overflow, and the earlier
        // tests keep the divisor positive and size minus header non-negative. Example: a 1000-byte
        // file with a 200-byte header and 50-byte records has room for 16, so a claimed 17 is
        // refused.
        if (records < 0 || length < 1 || header < 0 || header > size
            || records > (size - header) / length)
            return ConversionOutcome::failed(ConversionReason::Failed, 0,
                Dravex::tr("Таблица «%1» повреждена: по заголовку в ней %2 записей по %3 байт "
                           "после заголовка в %4 байт, а файл длиной %5 байт вмещает не больше %6")
                    .arg(m_source)
                    .arg(records)
                    .arg(length)
                    .arg(header)
                    .arg(size)
                    .arg(length < 1 || header > size ? 0 : (size - header) / length));
        return ConversionOutcome::done();
    }

    // The records start right after the terminator of the field descriptions and are as long
    // as the fields with the deletion flag: a header that says otherwise would shift every
    // value or take header bytes for a record.
    ConversionOutcome checkLayout()
    {
        const DBFInfo* h = m_handle.get();
        QFile file(m_source);
        if (!file.open(QIODevice::ReadOnly))
            return ConversionOutcome::failed(
                ConversionReason::Failed, 0, Dravex::tr("Файл «%1» не читается: %2").arg(m_source, file.errorString()));
        const qint64 header = h->nHeaderLength;
        // One byte past the claimed header is read, so a terminator sitting exactly there is still
        // found and reported as a mismatch rather than as missing.
        const QByteArray head = file.read(header + 1);
        qint64 terminator = -1;
        for (qint64 at = kFileHeader; at < head.size(); at += kFieldDescriptor)
            if (uint8_t(head[at]) == kHeaderEnd) {
                terminator = at;
                break;
            }
        const bool foxProTable = !head.isEmpty() && foxPro(uint8_t(head[0]));
        // Three layouts are accepted. With 3 fields the terminator is at 32 + 3 × 32 = 128, so the
        // header may be 129 bytes, 392 bytes for FoxPro (129 + 263), or 130 bytes when byte 129 is
        // zero.
        const bool fits = terminator >= 0
            && (header == terminator + 1
                || (foxProTable && header == terminator + 1 + kFoxProBacklink)
                // dBase III+ wrote a zero byte after the terminator
                || (header == terminator + 2 && head.size() > terminator + 1 && head[terminator + 1] == '\0'));
        if (!fits)
            return ConversionOutcome::failed(ConversionReason::Failed, 0,
                terminator < 0
                    ? Dravex::tr("Таблица «%1» повреждена: заголовок длиной %2 байт не кончается признаком конца "
                                 "описаний полей (0x0D)")
                          .arg(m_source)
                          .arg(header)
                    : Dravex::tr("Таблица «%1» повреждена: по заголовку записи начинаются с байта %2, а описания "
                                 "полей кончаются на байте %3")
                          .arg(m_source)
                          .arg(header)
                          .arg(terminator + 1));
        // The number of descriptions before the terminator must match shapelib's field count: (128
        // − 32) / 32 = 3.
        if (qint64((terminator - kFileHeader) / kFieldDescriptor) != qint64(m_fields.size()))
            return ConversionOutcome::failed(
                ConversionReason::Failed, 0, Dravex::tr("Заголовок таблицы «%1» повреждён").arg(m_source));
        // The count starts at 1 for the deletion flag: fields 10 and 8 bytes wide need a record
        // length of 19.
        qint64 widths = 1;
        for (const Field& f : m_fields)
            widths += f.width;
        if (widths != h->nRecordLength)
            return ConversionOutcome::failed(ConversionReason::Failed, 0,
                Dravex::tr("Таблица «%1» повреждена: по заголовку запись длиной %2 байт, а её поля с признаком "
                           "удаления занимают %3")
                    .arg(m_source)
                    .arg(h->nRecordLength)
                    .arg(widths));
        // Integer division drops a partial record at the end of the file.
        m_wholeRecords = (QFileInfo(m_source).size() - header) / h->nRecordLength;
        return ConversionOutcome::done();
    }

    ConversionOutcome readFields()
    {
        DBFInfo* h = m_handle.get();
        const int count = DBFGetFieldCount(h);
        if (count < 1)
            return ConversionOutcome::failed(
                ConversionReason::Failed, 0, Dravex::tr("В таблице «%1» нет полей").arg(m_source));
        for (int i = 0; i < count; ++i) {
            // Zero-filled, with one spare byte, so the name is always terminated whatever shapelib
            // copies in.
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            int width = 0;
            int decimals = 0;
            DBFGetFieldInfo(h, i, name, &width, &decimals);
            Field f;
            f.name = m_text->toBase(trimRight(name));
            f.type = DBFGetNativeFieldType(h, i);
            f.offset = h->panFieldOffset[i];
            f.width = h->panFieldSize[i];
            // Byte 0 holds the deletion flag, so a field must start at 1 or later and end inside
            // the record. This bounds the views that readRecords takes of each record.
            if (f.offset < 1 || f.width < 0 || f.offset + f.width > h->nRecordLength)
                return ConversionOutcome::failed(
                    ConversionReason::Failed, 0, Dravex::tr("Заголовок таблицы «%1» повреждён").arg(m_source));
            m_fields.push_back(std::move(f));
        }
        return ConversionOutcome::done();
    }

    ConversionOutcome openMemo()
    {
        // A .dbt file is needed, and looked for, only when some field is a memo.
        bool memo = false;
        for (const Field& f : m_fields)
            memo = memo || f.type == 'M';
        if (!memo)
            return ConversionOutcome::done();
        const std::optional<QString> path = DbtMemo::besideTable(m_source);
        if (!path)
            return ConversionOutcome::failed(ConversionReason::Failed, 0,
                Dravex::tr("Рядом с таблицей «%1» нет её файла примечаний (.dbt)").arg(m_source));
        // The version byte: 0x8B and 0xCB mark dBase IV tables with memos.
        QFile table(m_source);
        // The first byte of the file is its version.
        char version = 0;
        if (!table.open(QIODevice::ReadOnly) || !table.getChar(&version))
            return ConversionOutcome::failed(ConversionReason::Failed, 0,
                Dravex::tr("Файл «%1» не читается: %2").arg(m_source, table.errorString()));
        const bool dBaseIV = uint8_t(version) == 0x8B || uint8_t(version) == 0xCB;
        m_memo = std::make_unique<DbtMemo>();
        return m_memo->open(*path, dBaseIV);
    }

    ConversionOutcome readRecords(ImportedTable& table)
    {
        DBFInfo* h = m_handle.get();
        const int records = DBFGetRecordCount(h);
        for (int r = 0; r < records; ++r) {
            // A null record fails the import, with the hooks' first I/O failure added to the
            // reason.
            const char* record = DBFReadTuple(h, r);
            if (!record)
                return failure(Dravex::tr("Запись %1 таблицы «%2» не читается").arg(r + 1).arg(m_source));
            // Any first byte other than '*' counts as a live record.
            if (record[0] == kDeleted)
                continue;
            for (const Field& f : m_fields) {
                AnsiString text;
                if (ConversionOutcome o = fieldText(f, std::string_view(record + f.offset, size_t(f.width)), text);
                    !o.ok())
                    return ConversionOutcome::failed(ConversionReason::Failed, 0,
                        Dravex::tr("Запись %1, поле «%2»: %3").arg(r + 1).arg(fromAnsi(f.name), o.Detail));
                // Cells are added in field order, so each record fills exactly one row of the
                // table.
                table.add(std::move(text));
            }
        }
        return ConversionOutcome::done();
    }

    ConversionOutcome fieldText(const Field& f, std::string_view raw, AnsiString& text)
    {
        // N and F become decimal text and D and L their fixed forms. C and any other letter are
        // decoded as text with only the right padding trimmed.
        switch (f.type) {
        case 'N':
        case 'F':
            text = DecimalText(raw);
            return ConversionOutcome::done();
        case 'D':
            text = dateText(raw);
            return ConversionOutcome::done();
        case 'L':
            text = logicalText(raw);
            return ConversionOutcome::done();
        case 'M': {
            AnsiString bytes;
            ConversionOutcome o = m_memo->read(raw, bytes);
            // The memo bytes are decoded even when the read fails; the read's outcome is what gets
            // returned.
            text = m_text->toBase(bytes);
            return o;
        }
        default:
            text = m_text->toBase(trimRight(raw));
            return ConversionOutcome::done();
        }
    }

    QString m_source;
    DbfFiles m_files;
    // Members are destroyed in reverse order, so the handle closes, through the hooks, while
    // m_files is still active.
    DbfHandle m_handle;
    // Held by pointer because the code page is known only after the file has been opened.
    std::unique_ptr<DbfText> m_text;
    std::vector<Field> m_fields;
    std::unique_ptr<DbtMemo> m_memo;
    // Records of the header's length that the file holds after the header.
    qint64 m_wholeRecords = 0;
};

} // namespace

ConversionOutcome ImportDbf(const QString& source, TArrayList& base)
{
    DbfReader reader(source);
    ConversionOutcome outcome = reader.read(base);
    // A refused table leaves nothing half read behind.
    if (!outcome.ok())
        ClearBase(base);
    return outcome;
}

} // namespace ql::impexp
