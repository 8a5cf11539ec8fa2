/*
 * Chooses the interface language and applies it. The guess reads keyboard layouts and locale
 * variables; the choice is read from and written to the settings ini. Applying it loads the
 * program's pack through CrtLang and, separately, Qt's own translations, so two translators can be
 * installed at once: the pack held in CrtLang and Qt's texts held in SetQtLanguage's static. The
 * menu lists every language LanguageName names, stopping at the first number without a name.
 */
#include "KelmoLang.h"

#include "CrtLang.h"
#include "Langs.h"
#include "Folders.h"
#include "IniFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace ql {
namespace {

const QString SetupSection = QStringLiteral("Setup");
const QString LangKey = QStringLiteral("Lang");

// Only so many layouts are looked at, as the system reports at most that many.
constexpr int MaxLayouts = 64;

// A function-local static, so it exists on first use; while it is empty the system file is read.
QString& keyboardConfigOverride()
{
    static QString fileName;
    return fileName;
}

QString keyboardConfigFile()
{
    return keyboardConfigOverride().isEmpty() ? QStringLiteral("/etc/default/keyboard") : keyboardConfigOverride();
}

// Splits on sep, trims each part and drops parts that are empty or only spaces: " a, ,b" gives "a"
// and "b".
QStringList splitList(const QString& text, QChar sep)
{
    QStringList out;
    for (const QString& part : text.split(sep, Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        if (!item.isEmpty())
            out << item;
    }
    return out;
}

// XKBLAYOUT="us,ru" of the Debian keyboard configuration.
QStringList layoutsFromConfig(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList out;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (!line.startsWith(QLatin1String("XKBLAYOUT=")))
            continue;
        // Ten characters is the length of "XKBLAYOUT="; matching outer quotes are stripped, so
        // "\"us,ru\"" gives "us" and "ru". Every matching line adds its layouts.
        QString value = line.mid(10).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        out << splitList(value, QLatin1Char(','));
    }
    return out;
}

bool isRussianLayout(const QString& layout)
{
    const QString l = layout.trimmed().toLower();
    // Matches "ru" and its variants such as "ru(phonetic)", not other names that merely begin with
    // "ru".
    return l == QLatin1String("ru") || l.startsWith(QLatin1String("ru("));
}

bool isRussianLocale(const QString& locale)
{
    const QString l = locale.trimmed().toLower();
    // After "ru" only the end or a separator may follow, so "ru_RU.UTF-8", "ru-RU" and "ru" count,
    // but a longer language code starting with "ru" does not.
    if (!l.startsWith(QLatin1String("ru")))
        return false;
    if (l.size() == 2)
        return true;
    const QChar c = l.at(2);
    return c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('@');
}

IniFile settings()
{
    return IniFile(SettingsFileName());
}

} // namespace

LanguageEnvironment CurrentLanguageEnvironment()
{
    LanguageEnvironment env;
    // The environment's layouts come first, so they are among those checked before the configured
    // ones.
    env.keyboardLayouts = splitList(qEnvironmentVariable("XKB_DEFAULT_LAYOUT"), QLatin1Char(','));
    env.keyboardLayouts << layoutsFromConfig(keyboardConfigFile());
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty())
            env.locales << value;
    }
    env.locales << splitList(qEnvironmentVariable("LANGUAGE"), QLatin1Char(':'));
    return env;
}

void SetKeyboardConfigOverride(const QString& fileName)
{
    keyboardConfigOverride() = fileName;
}

int DefaultLanguage(const LanguageEnvironment& env)
{
    // Only the first MaxLayouts layouts are checked, but every locale is. Any Russian match wins:
    // layouts "us,ru" with locale "en_US" still give 0.
    const int layouts = std::min<int>(int(env.keyboardLayouts.size()), MaxLayouts);
    for (int i = 0; i < layouts; ++i) {
        if (isRussianLayout(env.keyboardLayouts.at(i)))
            return 0;
    }
    for (const QString& locale : env.locales) {
        if (isRussianLocale(locale))
            return 0;
    }
    return 1;
}

int DefaultLanguage()
{
    return DefaultLanguage(CurrentLanguageEnvironment());
}

QString LanguagePackFile(int number)
{
    const QString name = LanguageName(number, true);
    if (name.isEmpty())
        return {};
    const QString fileName = name + QLatin1String(LanguagePackExtension);
    // The program's folder is searched before the user data folder, so a pack next to the program
    // wins over a copy in the data folder.
    for (const QString& folder : { programFolder(), userDataFolder() }) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool SetLanguage(int number)
{
    const QString file = LanguagePackFile(number);
    // Russian has no pack name, so it returns false without touching the pack already loaded.
    if (file.isEmpty() || !LoadLanguageResources(file))
        return false;
    ReloadAllForms();
    return true;
}

bool SetQtLanguage(int number)
{
    // Lives for the whole process; each call first removes what the previous call installed, so at
    // most one set of Qt texts is active.
    static std::unique_ptr<QTranslator> qtTexts;
    if (qtTexts) {
        QCoreApplication::removeTranslator(qtTexts.get());
        qtTexts.reset();
    }
    // English is built into Qt, so removing the earlier translator is all that is needed.
    if (number == 1)
        return true;
    auto texts = std::make_unique<QTranslator>();
    // Looks up the qtbase translation for the Russian locale in Qt's translations folder. When it
    // is missing, nothing is installed, and the earlier translator is already gone.
    if (!texts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(texts.get());
    qtTexts = std::move(texts);
    return true;
}

int ReadProgramLanguage()
{
    const IniFile ini = settings();
    // The key's default of 0 applies only to an existing file; with no file at all, the
    // environment guess decides.
    if (!QFileInfo(ini.fileName()).isFile())
        return DefaultLanguage();
    return ini.readInteger(SetupSection, LangKey, 0);
}

bool WriteProgramLanguage(int number)
{
    IniFile ini = settings();
    return ini.writeInteger(SetupSection, LangKey, number);
}

void BuildLanguageMenu(QMenu* parent, QObject* owner, const std::function<void(QAction*)>& onClick)
{
    // Numbers start at 1 and stop at the first number without a name, so Russian (0) never gets an
    // item.
    for (int number = 1;; ++number) {
        const QString name = LanguageName(number, false);
        if (name.isEmpty())
            break;
        auto* action = new QAction(name, owner);
        // For example "LangMenus1" for English.
        action->setObjectName(QStringLiteral("LangMenus") + QString::number(number));
        action->setData(number);
        action->setProperty("Tag", number);
        if (onClick)
            QObject::connect(action, &QAction::triggered, action, [action, onClick] { onClick(action); });
        parent->addAction(action);
    }
}

} // namespace ql
