/*
 * Turns script text into file bytes or engine bytes and reads script files from disk. Decoding and
 * the count of characters Windows-1251 lacks come from AnsiText, so the editor and the engine
 * judge a text the same way. Failures of reading come back as a translated sentence naming the
 * file and the system's reason.
 */
#include "ScriptText.h"

#include "AnsiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace ql::ide {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

QByteArray EncodeScriptText(const QString& text, ScriptEncoding encoding, bool byteOrderMark)
{
    if (encoding == ScriptEncoding::Utf8) {
        // The UTF-8 byte-order mark is prepended only for UTF-8 and only when asked.
        QByteArray out = byteOrderMark ? QByteArray(kUtf8Bom.data(), qsizetype(kUtf8Bom.size())) : QByteArray();
        out += text.toUtf8();
        return out;
    }
    // Any encoding other than UTF-8 is written as Windows-1251.
    const std::string bytes = toAnsi(text);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

EngineText ToEngineText(const QString& text)
{
    // Bytes and the lost-character count are taken from the same text, so the count matches the
    // '?' in the bytes.
    return { toAnsi(text), FindUnrepresentable(text) };
}

QString UnrepresentableMessage(const UnrepresentableChars& lost)
{
    // Arguments fill the placeholders in order: count, first character, its line, its column.
    return QCoreApplication::translate("ScriptText",
        "Символов, которых нет в кодировке Windows-1251, в тексте: %1 (первый: «%2», строка %3, позиция %4). "
        "Скрипт получит вместо них «?».")
        .arg(lost.Count)
        .arg(lost.FirstChar)
        .arg(lost.FirstLine)
        .arg(lost.FirstColumn);
}

bool ReadScriptFile(const QString& fileName, ScriptFileText& file, QString& why)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        why = QCoreApplication::translate("ScriptText", "Не удалось открыть файл %1: %2")
                  .arg(QDir::toNativeSeparators(fileName), f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll reports failure only through the file's error state, so it is checked after reading.
    if (f.error() != QFileDevice::NoError) {
        why = QCoreApplication::translate("ScriptText", "Не удалось прочитать файл %1: %2")
                  .arg(QDir::toNativeSeparators(fileName), f.errorString());
        return false;
    }
    // DecodeScriptBytes decides between UTF-8 and Windows-1251 from the bytes.
    file = DecodeScriptBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
    return true;
}

} // namespace ql::ide
