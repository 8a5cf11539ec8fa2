#include "AspellEngine.h"

#include <aspell.h>

#include <QFile>

#include <memory>

namespace ql::spell {
namespace {

struct ConfigDeleter {
    void operator()(AspellConfig* c) const { delete_aspell_config(c); }
};
using ConfigPtr = std::unique_ptr<AspellConfig, ConfigDeleter>;

ConfigPtr newConfig(const QString& homeDir)
{
    ConfigPtr config(new_aspell_config());
    aspell_config_replace(config.get(), "encoding", "utf-8");
    if (!homeDir.isEmpty())
        aspell_config_replace(config.get(), "home-dir", QFile::encodeName(homeDir).constData());
    return config;
}

QStringList installedLanguages(AspellConfig* config)
{
    QStringList codes;
    AspellDictInfoList* list = get_aspell_dict_info_list(config);
    AspellDictInfoEnumeration* items = aspell_dict_info_list_elements(list);
    while (const AspellDictInfo* info = aspell_dict_info_enumeration_next(items)) {
        const QString code = QString::fromUtf8(info->code);
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    delete_aspell_dict_info_enumeration(items);
    return codes;
}

} // namespace

TAspellEngine::TAspellEngine(const QString& homeDir)
    : m_homeDir(homeDir)
{
    ConfigPtr config = newConfig(m_homeDir);
    m_languages = installedLanguages(config.get());
    if (!m_languages.isEmpty())
        m_language = 0;
}

TAspellEngine::~TAspellEngine()
{
    DropSpeller();
}

void TAspellEngine::DropSpeller()
{
    if (m_speller)
        delete_aspell_speller(m_speller);
    m_speller = nullptr;
    m_tried = false;
    m_error.clear();
}

void TAspellEngine::SelectLanguage(int index)
{
    if (index < 0 || index >= m_languages.size() || index == m_language)
        return;
    DropSpeller();
    m_language = index;
}

AspellSpeller* TAspellEngine::Speller()
{
    if (m_tried)
        return m_speller;
    m_tried = true;
    if (m_language < 0) {
        m_error = QStringLiteral("no Aspell dictionary is installed");
        return nullptr;
    }
    ConfigPtr config = newConfig(m_homeDir);
    aspell_config_replace(config.get(), "lang", m_languages[m_language].toUtf8().constData());
    AspellCanHaveError* made = new_aspell_speller(config.get());
    if (aspell_error_number(made) != 0) {
        m_error = QString::fromUtf8(aspell_error_message(made));
        delete_aspell_can_have_error(made);
        return nullptr;
    }
    m_speller = to_aspell_speller(made);
    return m_speller;
}

bool TAspellEngine::Ready()
{
    return Speller() != nullptr;
}

bool TAspellEngine::Check(const QString& word)
{
    AspellSpeller* speller = Speller();
    if (!speller)
        return false;
    const QByteArray text = word.toUtf8();
    return aspell_speller_check(speller, text.constData(), int(text.size())) == 1;
}

QStringList TAspellEngine::Suggest(const QString& word)
{
    QStringList suggestions;
    AspellSpeller* speller = Speller();
    if (!speller)
        return suggestions;
    const QByteArray text = word.toUtf8();
    const AspellWordList* list = aspell_speller_suggest(speller, text.constData(), int(text.size()));
    if (!list)
        return suggestions;
    AspellStringEnumeration* items = aspell_word_list_elements(list);
    while (const char* item = aspell_string_enumeration_next(items))
        suggestions << QString::fromUtf8(item);
    delete_aspell_string_enumeration(items);
    return suggestions;
}

void TAspellEngine::AddWord(const QString& word)
{
    AspellSpeller* speller = Speller();
    if (!speller)
        return;
    const QByteArray text = word.toUtf8();
    aspell_speller_add_to_personal(speller, text.constData(), int(text.size()));
    aspell_speller_save_all_word_lists(speller);
}

void TAspellEngine::IgnoreWord(const QString& word)
{
    AspellSpeller* speller = Speller();
    if (!speller)
        return;
    const QByteArray text = word.toUtf8();
    aspell_speller_add_to_session(speller, text.constData(), int(text.size()));
}

} // namespace ql::spell
