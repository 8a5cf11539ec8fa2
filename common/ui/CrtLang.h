#pragma once
// Switching the source of the programs' texts. Russian is compiled in: every form text
// and message is written in Russian in the code. A language pack (a compiled Qt
// translation file) replaces them: once it is loaded, every text asked for from then on
// comes from the pack, and forms that already exist re-read theirs.
#include <QString>

class QWidget;

namespace ql {

// A form whose texts can be set again from the current language. Every form class
// puts all of its texts in retranslateUi(); a derived form calls its base first, so
// the texts are laid from the most basic class to the form's own.
class TLanguageForm {
public:
    virtual ~TLanguageForm() = default;
    virtual void retranslateUi() = 0;
};

// Loads the pack and makes it the source of texts, replacing a pack loaded before.
// False when the file cannot be loaded; the texts in use then stay as they are.
bool LoadLanguageResources(const QString& fileName);

// Back to the built-in texts (the forms keep theirs until they are reloaded).
void FreeLanguageResources();

// True while a pack is loaded.
bool LanguageResourcesLoaded();

// Sets the form's texts again from the current language; false when the form does
// not know its texts (it keeps them).
bool ReloadForm(QWidget* form);

// ReloadForm for every form that exists.
void ReloadAllForms();

} // namespace ql
