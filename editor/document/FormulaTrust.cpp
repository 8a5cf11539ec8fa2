/*
 * Decides whether a base's formulas and links may run. A SHA-256 digest over every cell that holds
 * a formula or link is kept per file in the editor's settings file. A base is trusted when its
 * path is listed there with the same digest. TFormulaTrust holds the verdict for one open
 * document: Opened computes the digest and looks it up, Answered records the user's reply, and
 * Saved refreshes the digest and renews the entry of a trusted base. While the base is untrusted,
 * the formulas and links the user types are remembered per cell.
 */
#include "FormulaTrust.h"

#include "SettingsFile.h"
#include "SettingsKeys.h"

#include "IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace ql::kelmo {
namespace {

const QString kTrustSection = QLatin1String(keys::FormulaTrust);
// A hex SHA-256 digest is 64 characters long. An entry is the digest, a blank, then the path.
constexpr qsizetype kDigestLength = 64;

void addNumber(QCryptographicHash& hash, qint64 value)
{
    // The number's raw bytes are hashed in the machine's byte order.
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
}

void addText(QCryptographicHash& hash, std::string_view text)
{
    // The length goes in first, so "ab" followed by "c" hashes differently from "a" followed by
    // "bc".
    addNumber(hash, qint64(text.size()));
    hash.addData(QByteArrayView(text.data(), qsizetype(text.size())));
}

bool activeCell(const TGridObj* obj)
{
    return obj && (!obj->Formula.empty() || !obj->RelationShipDb.empty());
}

// A listed entry: the digest, a blank, the path; an entry of another form gives nothing.
bool entryFor(const QString& value, QString& path, QByteArray& digest)
{
    // The value needs the 64 digest characters, the blank and at least one path character.
    if (value.size() < kDigestLength + 2 || value[kDigestLength] != QLatin1Char(' '))
        return false;
    digest = value.left(kDigestLength).toLatin1();
    // Only lowercase hex is accepted, which is the form toHex produces.
    for (const char c : digest)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    path = value.mid(kDigestLength + 1);
    return true;
}

} // namespace

QString FormulaTrustKey(const QString& fileName)
{
    // The key is an absolute, cleaned path, so different spellings of one file give one key.
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

QByteArray ContentDigest(const TArrayList& base)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int t = 0; t < base.TableCount && t < kTableSlots; ++t) {
        const TCellListPtr& list = base.Lists[size_t(t)];
        if (!list)
            continue;
        // The column count places every cell.
        addNumber(hash, t);
        addNumber(hash, base.Tables[size_t(t)].ColCount);
        for (size_t i = 0; i < list->size(); ++i) {
            const TGridObj* obj = (*list)[i].Object.get();
            // Cells without a formula or link are skipped, so editing plain texts leaves the
            // digest and the trust as they were.
            if (!activeCell(obj))
                continue;
            addNumber(hash, qint64(i));
            addText(hash, obj->Formula.view());
            addText(hash, obj->RelationShipDb.view());
            addNumber(hash, obj->RelationShipD);
        }
    }
    return hash.result().toHex();
}

bool HoldsFormulas(const TArrayList& base)
{
    for (int t = 0; t < base.TableCount && t < kTableSlots; ++t) {
        const TCellListPtr& list = base.Lists[size_t(t)];
        if (!list)
            continue;
        for (const TCellEntry& entry : *list)
            if (activeCell(entry.Object.get()))
                return true;
    }
    return false;
}

bool IsContentTrusted(const QString& fileName, const QByteArray& digest)
{
    // An unnamed file is never trusted through the list.
    if (fileName.isEmpty())
        return false;
    const QString wanted = FormulaTrustKey(fileName);
    const IniFile ini(EditorSettingsFile());
    for (const QString& key : ini.readSection(kTrustSection)) {
        QString path;
        QByteArray listed;
        if (entryFor(ini.readString(kTrustSection, key), path, listed) && path == wanted && listed == digest)
            return true;
    }
    return false;
}

bool TrustContent(const QString& fileName, const QByteArray& digest)
{
    if (fileName.isEmpty())
        return false;
    const QString wanted = FormulaTrustKey(fileName);
    IniFile ini(EditorSettingsFile());
    QString slot;
    int next = 1;
    for (const QString& key : ini.readSection(kTrustSection)) {
        // A new entry takes the key after the highest numeric key: with keys 1, 2 and 5 it is
        // written as 6. A key that is not a number reads as 0 and does not raise next.
        next = std::max(next, key.toInt() + 1);
        const QString value = ini.readString(kTrustSection, key);
        QString path;
        QByteArray listed;
        // The file's earlier entry, of either form, gives way to the new content.
        if (value == wanted || (entryFor(value, path, listed) && path == wanted))
            slot = key;
    }
    // When several entries name the file, the last one read is overwritten.
    if (slot.isEmpty())
        slot = QString::number(next);
    // The entry is written as the digest, a blank and the path, the form that entryFor reads back.
    return ini.writeString(kTrustSection, slot, QString::fromLatin1(digest) + QLatin1Char(' ') + wanted);
}

void TFormulaTrust::Opened(const QString& file, const TArrayList& doc)
{
    m_typed.Clear();
    m_links.Clear();
    m_refused = false;
    m_digest = ContentDigest(doc);
    // An unnamed base, or one without formulas or links, is trusted at once. Any other base is
    // trusted only when its path is listed with the same digest.
    m_trusted = file.isEmpty() || !HoldsFormulas(doc) || IsContentTrusted(file, m_digest);
}

void TFormulaTrust::Saved(const QString& file, const TArrayList& doc)
{
    // The digest is refreshed even for an untrusted base, so a later Answered(true) lists the
    // content that was saved.
    m_digest = ContentDigest(doc);
    // Only what the user trusted or made is kept as trusted; a refused or unanswered base asks
    // again when it is opened again. A base without formulas and links needs no entry.
    if (m_trusted && HoldsFormulas(doc))
        TrustContent(file, m_digest);
}

void TFormulaTrust::Typed(int table, int col, int row, const AnsiString& formula)
{
    // Once the base is trusted every formula runs, so nothing needs to be remembered.
    if (!m_trusted)
        m_typed.Set(table, col, row, formula);
}

bool TFormulaTrust::IsTyped(int table, int col, int row, const AnsiString& formula) const
{
    return m_typed.Holds(table, col, row, formula);
}

void TFormulaTrust::LinkSet(int table, int col, int row, const AnsiString& link)
{
    if (!m_trusted)
        m_links.Set(table, col, row, link);
}

bool TFormulaTrust::IsOwnLink(int table, int col, int row, const AnsiString& link) const
{
    return m_links.Holds(table, col, row, link);
}

FormulaPermission TFormulaTrust::StoredFormulas() const
{
    if (m_trusted)
        return FormulaPermission::Run;
    // A refused base skips its stored formulas; an unanswered one asks.
    return m_refused ? FormulaPermission::Skip : FormulaPermission::Ask;
}

void TFormulaTrust::Answered(bool yes, const QString& fileName)
{
    if (!yes) {
        m_refused = true;
        return;
    }
    m_trusted = true;
    m_refused = false;
    // The per-cell records are dropped because every formula and link may now run.
    m_typed.Clear();
    m_links.Clear();
    if (!fileName.isEmpty())
        TrustContent(fileName, m_digest);
}

} // namespace ql::kelmo
