#pragma once
// A program folder of its own for language tests: the tests act as the program
// "LangProbe", with no keyboard configuration and no locale variables unless a test
// sets them, and leave the built-in texts in place when they end.
#include "About.h"
#include "CrtLang.h"
#include "KelmoLang.h"
#include "Langs.h"
#include "Folders.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

class LangSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE", "XKB_DEFAULT_LAYOUT" }) {
            if (qEnvironmentVariableIsSet(name))
                savedEnv[name] = qgetenv(name);
            qunsetenv(name);
        }
        ql::setProgramFolderOverride(dir.path());
        ql::SetProgramNameOverride(QStringLiteral("LangProbe"));
        ql::SetKeyboardConfigOverride(path("keyboard"));
    }

    void TearDown() override
    {
        ql::FreeLanguageResources();
        ql::AboutLanguage = 0;
        ql::SetKeyboardConfigOverride({});
        ql::SetProgramNameOverride({});
        ql::setProgramFolderOverride({});
        for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE", "XKB_DEFAULT_LAYOUT" })
            qunsetenv(name);
        for (const auto& [name, value] : savedEnv)
            qputenv(name.c_str(), value);
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // The English pack built for the tests, put into the sandbox's program folder.
    void installPack(const QString& folder = {})
    {
        const QString from = QCoreApplication::applicationDirPath() + QStringLiteral("/LangProbeEng.qm");
        ASSERT_TRUE(QFile::exists(from)) << from.toStdString();
        const QString to = (folder.isEmpty() ? dir.path() : folder) + QStringLiteral("/LangProbeEng.qm");
        ASSERT_TRUE(QFile::copy(from, to));
    }

    QTemporaryDir dir;
    std::map<std::string, QByteArray> savedEnv;
};
