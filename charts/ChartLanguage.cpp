#include "ChartLanguage.h"

#include "CrtLang.h"
#include "KelmoLang.h"
#include "IniFile.h"

#include <QFileInfo>

namespace ql::charts {
namespace {

constexpr int English = 1;
// Built into the program from Charts.Eng.qm (see CMakeLists.txt).
const char* const EnglishPack = ":/charts/Charts.Eng.qm";

} // namespace

int ReadChartLanguage()
{
    // The editor's own rule: without its settings file it takes the guess from the machine.
    const IniFile ini(SettingsFileName(QStringLiteral("Kelmo")));
    if (!QFileInfo(ini.fileName()).isFile())
        return DefaultLanguage();
    return ini.readInteger(QStringLiteral("Setup"), QStringLiteral("Lang"), 0);
}

bool ApplyChartLanguage(int language)
{
    if (language != English)
        return false;
    return LoadLanguageResources(QString::fromLatin1(EnglishPack));
}

} // namespace ql::charts
