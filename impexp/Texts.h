#pragma once
// The plug-in's texts for the user are written in Russian and shown in English once the host
// has loaded its English language pack: the library shares the host's Qt translators, and the
// host's pack includes translations/dravex_en.ts (context "Dravex").
#include <QCoreApplication>

namespace ql::impexp {

class Dravex {
    Q_DECLARE_TR_FUNCTIONS(Dravex)
};

} // namespace ql::impexp
