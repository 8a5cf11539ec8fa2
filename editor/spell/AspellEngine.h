#pragma once
// GNU Aspell through libaspell, with the dictionaries installed for it. Its languages are the
// distinct language codes of those dictionaries ("en", "en_GB", "ru"...), in the order the
// library reports them; a language is chosen by its index in that list. The speller of the
// chosen language is made when the first word is checked.
//
// Aspell keeps ignored words for its session and added words in the user's personal word list,
// which is saved at once (in homeDir, ".aspell.<lang>.pws"; the user's home when empty).
//
// The library file that the editor's settings name is not used: libaspell is linked.
#include "SpellEngine.h"

#include <QString>
#include <QStringList>

struct AspellConfig;
struct AspellSpeller;

namespace ql::spell {

class TAspellEngine : public TSpellEngine {
public:
    explicit TAspellEngine(const QString& homeDir = {});
    ~TAspellEngine() override;
    TAspellEngine(const TAspellEngine&) = delete;
    TAspellEngine& operator=(const TAspellEngine&) = delete;

    TSpellEngineKind Kind() const override { return TSpellEngineKind::Aspell; }
    bool HasDictionary() override { return Ready(); }
    bool Check(const QString& word) override;
    QStringList Suggest(const QString& word) override;
    void AddWord(const QString& word) override;
    void IgnoreWord(const QString& word) override;

    const QStringList& Languages() const { return m_languages; }
    // An index outside the list chooses nothing. The speller is made anew on the next word.
    void SelectLanguage(int index);
    int Language() const { return m_language; }
    // Whether the chosen language's speller could be made (makes it when not tried yet); the
    // reason from the library when not.
    bool Ready();
    QString LastError() const { return m_error; }

private:
    AspellSpeller* Speller();
    void DropSpeller();

    QString m_homeDir;
    QStringList m_languages;
    int m_language = -1;
    AspellSpeller* m_speller = nullptr;
    bool m_tried = false;
    QString m_error;
};

} // namespace ql::spell
