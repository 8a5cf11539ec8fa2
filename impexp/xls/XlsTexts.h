#pragma once
// The workbook conversion's texts for the user. Written in Russian like the rest of the
// plug-in's and translated in the same context ("Dravex", impexp/translations/dravex_en.ts),
// so that the host's English pack covers them too.
#include <QCoreApplication>

namespace ql {

class XlsTexts {
    Q_DECLARE_TR_FUNCTIONS(Dravex)
};

} // namespace ql
