#include "ChartLanguage.h"

#include "CrtLang.h"
#include "KelmoLang.h"
#include "IniFile.h"

namespace ql::charts {
namespace {

constexpr int English = 1;
// Built into the program from ChartsEng.qm (see CMakeLists.txt).
const char* const EnglishPack = ":/charts/ChartsEng.qm";

} // namespace

int ReadChartLanguage()
{
    const IniFile ini(SettingsFileName(QStringLiteral("Kelmo")));
    return ini.readInteger(QStringLiteral("Setup"), QStringLiteral("Lang"), 0);
}

bool ApplyChartLanguage(int language)
{
    if (language != English)
        return false;
    return LoadLanguageResources(QString::fromLatin1(EnglishPack));
}

} // namespace ql::charts
