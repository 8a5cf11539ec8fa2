#pragma once
// Hunspell through libhunspell. The dictionaries are the "*.dic" files (with their ".aff" beside
// them) of a list of folders, each named by its file name without ".dic"; a name found in an
// earlier folder hides the same name in a later one. A word is right when any dictionary takes
// it; suggestions are those of every dictionary, in dictionary order, without repeats.
//
// Each dictionary is read in its own encoding (its ".aff" file's SET line: UTF-8, KOI8-R,
// microsoft-cp1251, ISO8859-x...); a word that its encoding cannot hold is unknown to it.
// Dictionaries are loaded when the first word is checked, so switching engines stays cheap.
//
// The engine also keeps the check's lists (ignored, added and change-all words) for its life.
#include "SpellEngine.h"
#include "SpellLists.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace ql::spell {

struct THunDictionary {
    QString Name;
    QString AffFile;
    QString DicFile;
};

// The dictionaries of the folders (missing folders give none), sorted by name within a folder.
std::vector<THunDictionary> CollectHunDictionaries(const QStringList& folders);

// The folders the editor takes dictionaries from: "HunDict" in the program's folder, then the
// distribution's hunspell folder.
QStringList DefaultHunspellFolders(const QString& programFolder);

class THunspellEngine : public TSpellEngine {
public:
    THunspellEngine();
    ~THunspellEngine() override;

    TSpellEngineKind Kind() const override { return TSpellEngineKind::Hunspell; }
    bool HasDictionary() override { return LoadedCount() > 0; }
    bool Check(const QString& word) override;
    QStringList Suggest(const QString& word) override;
    void AddWord(const QString&) override { }
    void IgnoreWord(const QString&) override { }

    // Empties the dictionary list, then takes those of the folders.
    void ClearDictionaries();
    void CollectDictionaries(const QStringList& folders);
    const std::vector<THunDictionary>& Dictionaries() const { return m_dictionaries; }
    // Dictionaries that loaded (loads them when not done yet).
    int LoadedCount();

    TSpellLists& Lists() { return m_lists; }

private:
    class Loaded;
    void EnsureLoaded();

    std::vector<THunDictionary> m_dictionaries;
    std::vector<std::unique_ptr<Loaded>> m_loaded;
    bool m_loadDone = false;
    TSpellLists m_lists;
};

} // namespace ql::spell
