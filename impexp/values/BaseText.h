#pragma once
// Text of another code page into the base's Windows-1251, with an account of the letters
// that code page lacks. Such a letter is written without its accent when that gives a
// Windows-1251 letter ("é" as "e"), otherwise as "?"; either way it is counted, so that the
// import can say so once instead of changing texts silently.
#include "AnsiText.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace ql::impexp {

// The characters of a text one by one (a pair of surrogates is one).
QStringList CharactersOf(QStringView text);

class BaseText {
public:
    AnsiString convert(QStringView text);

    // Letters written otherwise than they were, over every convert() so far.
    int64_t missingCount() const { return m_missing; }
    // The distinct ones among them, in the order first met (at most kShownLetters).
    const QString& missingLetters() const { return m_letters; }

    static constexpr int kShownLetters = 20;

private:
    void noteMissing(char32_t letter);
    void show(QStringView letter);
    int64_t m_missing = 0;
    QString m_letters;
    int m_shown = 0;
};

} // namespace ql::impexp
