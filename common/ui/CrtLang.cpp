/*
 * Keeps at most one language pack installed, held in a function-local static; loading installs the
 * new pack only after its file has loaded, and forms re-read their texts through the TLanguageForm
 * interface.
 */
#include "CrtLang.h"

#include <QApplication>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace ql {
namespace {

std::unique_ptr<QTranslator>& currentPack()
{
    static std::unique_ptr<QTranslator> pack;
    return pack;
}

} // namespace

bool LoadLanguageResources(const QString& fileName)
{
    auto pack = std::make_unique<QTranslator>();
    if (fileName.isEmpty() || !pack->load(fileName))
        return false;
    // The old pack is removed only once the new file has loaded, so a failed load leaves the
    // current pack installed.
    FreeLanguageResources();
    QCoreApplication::installTranslator(pack.get());
    currentPack() = std::move(pack);
    return true;
}

void FreeLanguageResources()
{
    if (!currentPack())
        return;
    QCoreApplication::removeTranslator(currentPack().get());
    currentPack().reset();
}

bool LanguageResourcesLoaded()
{
    return currentPack() != nullptr;
}

bool ReloadForm(QWidget* form)
{
    auto* langForm = dynamic_cast<TLanguageForm*>(form);
    if (!langForm)
        return false;
    langForm->retranslateUi();
    return true;
}

void ReloadAllForms()
{
    // Only top-level widgets are visited; those not derived from TLanguageForm are skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        ReloadForm(w);
}

} // namespace ql
