#include "ScriptText.h"

#include "AnsiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace ql::ide {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool hasHighByte(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 127)
            return true;
    return false;
}

} // namespace

ScriptFileText DecodeScriptBytes(std::string_view bytes)
{
    ScriptFileText file;
    std::string_view body = bytes;
    const bool bom = body.substr(0, kUtf8Bom.size()) == kUtf8Bom;
    if (bom)
        body.remove_prefix(kUtf8Bom.size());
    if (hasHighByte(body) || bom) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(QByteArrayView(body.data(), qsizetype(body.size())));
        if (!utf8.hasError()) {
            file.Text = std::move(text);
            file.Encoding = ScriptEncoding::Utf8;
            file.ByteOrderMark = bom;
            return file;
        }
    }
    file.Text = fromAnsi(bytes);
    return file;
}

UnrepresentableChars FindUnrepresentable(const QString& text)
{
    UnrepresentableChars lost;
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        // '?' itself maps to '?': anything else that comes out as '?' is lost.
        const bool fits = !pair && (ch == u'?' || unicodeToAnsi(ch.unicode()) != '?');
        if (!fits) {
            if (lost.Count++ == 0) {
                lost.FirstLine = line;
                lost.FirstColumn = column;
                lost.FirstChar = pair ? text.mid(i, 2) : QString(ch);
            }
        }
        if (pair)
            ++i;
        if (ch == u'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return lost;
}

QByteArray EncodeScriptText(const QString& text, ScriptEncoding encoding, bool byteOrderMark)
{
    if (encoding == ScriptEncoding::Utf8) {
        QByteArray out = byteOrderMark ? QByteArray(kUtf8Bom.data(), qsizetype(kUtf8Bom.size())) : QByteArray();
        out += text.toUtf8();
        return out;
    }
    const std::string bytes = toAnsi(text);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

EngineText ToEngineText(const QString& text)
{
    return { toAnsi(text), FindUnrepresentable(text) };
}

QString UnrepresentableMessage(const UnrepresentableChars& lost)
{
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
    if (f.error() != QFileDevice::NoError) {
        why = QCoreApplication::translate("ScriptText", "Не удалось прочитать файл %1: %2")
                  .arg(QDir::toNativeSeparators(fileName), f.errorString());
        return false;
    }
    file = DecodeScriptBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
    return true;
}

} // namespace ql::ide
