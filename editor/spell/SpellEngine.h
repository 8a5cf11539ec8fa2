#pragma once
// A spell engine as the editor's check uses it: one word at a time, as a Qt string (each engine
// converts to what its dictionaries want).
//
//   TSpellEngine            the calls the check makes
//   +-- THunspellEngine     libhunspell, ".dic"/".aff" dictionaries from folders (HunspellEngine.h)
//   +-- TAspellEngine       libaspell with its installed dictionaries (AspellEngine.h)
//
// An engine without a usable dictionary finds every word wrong and suggests nothing.
#include <QString>
#include <QStringList>

namespace ql::spell {

enum class TSpellEngineKind { Hunspell, Aspell };

class TSpellEngine {
public:
    virtual ~TSpellEngine() = default;
    virtual TSpellEngineKind Kind() const = 0;
    // Whether a dictionary could be loaded (loads it when not done yet).
    virtual bool HasDictionary() = 0;
    virtual bool Check(const QString& word) = 0;
    virtual QStringList Suggest(const QString& word) = 0;
    // The user's Add and Ignore All as the engine keeps them (Aspell: its personal word list,
    // saved at once, and its session list). Engines that leave them to the check do nothing.
    virtual void AddWord(const QString& word) = 0;
    virtual void IgnoreWord(const QString& word) = 0;
};

} // namespace ql::spell
