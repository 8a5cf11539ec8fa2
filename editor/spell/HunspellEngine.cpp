#include "HunspellEngine.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iconv.h>

#include <algorithm>
#include <optional>
#include <string>

namespace ql::spell {
namespace {

// iconv's name for a dictionary's SET value.
std::string iconvName(const std::string& set)
{
    QString name = QString::fromLatin1(set.data(), qsizetype(set.size())).trimmed().toUpper();
    if (name.startsWith(QLatin1String("MICROSOFT-")))
        name = name.mid(10);
    if (name == QLatin1String("TIS620-2533"))
        name = QStringLiteral("TIS-620");
    return name.toStdString();
}

} // namespace

// One direction of a conversion; nullopt when a character has no place in the target.
class HunConverter {
public:
    HunConverter(const std::string& to, const std::string& from)
        : m_cd(iconv_open(to.c_str(), from.c_str()))
    {
    }
    ~HunConverter()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    HunConverter(const HunConverter&) = delete;
    HunConverter& operator=(const HunConverter&) = delete;

    bool Usable() const { return m_cd != iconv_t(-1); }

    std::optional<std::string> Convert(const std::string& input) const
    {
        if (!Usable())
            return std::nullopt;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string in = input;
        std::string out(in.size() * 4 + 8, '\0');
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_cd;
};

class THunspellEngine::Loaded {
public:
    explicit Loaded(const THunDictionary& dictionary)
        : speller(QFile::encodeName(dictionary.AffFile).constData(), QFile::encodeName(dictionary.DicFile).constData())
    {
        const std::string set = speller.get_dict_encoding();
        const std::string name = iconvName(set.empty() ? std::string("ISO8859-1") : set);
        utf8 = name == "UTF-8" || name == "UTF8";
        if (!utf8) {
            toDictionary = std::make_unique<HunConverter>(name, "UTF-8");
            fromDictionary = std::make_unique<HunConverter>("UTF-8", name);
        }
    }

    std::optional<std::string> Encode(const QString& word) const
    {
        const std::string text = word.toStdString();
        if (utf8)
            return text;
        return toDictionary->Convert(text);
    }

    QString Decode(const std::string& word) const
    {
        if (utf8)
            return QString::fromStdString(word);
        const std::optional<std::string> text = fromDictionary->Convert(word);
        return text ? QString::fromStdString(*text) : QString();
    }

    bool Usable() const { return utf8 || (toDictionary->Usable() && fromDictionary->Usable()); }

    Hunspell speller;
    bool utf8 = true;
    std::unique_ptr<HunConverter> toDictionary;
    std::unique_ptr<HunConverter> fromDictionary;
};

std::vector<THunDictionary> CollectHunDictionaries(const QStringList& folders)
{
    std::vector<THunDictionary> found;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (folder.isEmpty() || !dir.exists())
            continue;
        const QFileInfoList files = dir.entryInfoList({ QStringLiteral("*.dic") }, QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            const QString name = file.completeBaseName();
            const QString aff = dir.filePath(name + QStringLiteral(".aff"));
            if (!QFileInfo::exists(aff))
                continue;
            const bool hidden = std::any_of(
                found.begin(), found.end(), [&name](const THunDictionary& d) { return d.Name == name; });
            if (!hidden)
                found.push_back({ name, aff, file.filePath() });
        }
    }
    return found;
}

QStringList DefaultHunspellFolders(const QString& programFolder)
{
    return { QDir(programFolder).filePath(QStringLiteral("HunDict")), QStringLiteral("/usr/share/hunspell") };
}

THunspellEngine::THunspellEngine() = default;
THunspellEngine::~THunspellEngine() = default;

void THunspellEngine::ClearDictionaries()
{
    m_dictionaries.clear();
    m_loaded.clear();
    m_loadDone = false;
}

void THunspellEngine::CollectDictionaries(const QStringList& folders)
{
    for (THunDictionary& d : CollectHunDictionaries(folders)) {
        const bool known = std::any_of(m_dictionaries.begin(), m_dictionaries.end(),
            [&d](const THunDictionary& have) { return have.Name == d.Name; });
        if (!known)
            m_dictionaries.push_back(std::move(d));
    }
    m_loaded.clear();
    m_loadDone = false;
}

void THunspellEngine::EnsureLoaded()
{
    if (m_loadDone)
        return;
    m_loadDone = true;
    for (const THunDictionary& d : m_dictionaries) {
        auto loaded = std::make_unique<Loaded>(d);
        if (loaded->Usable())
            m_loaded.push_back(std::move(loaded));
    }
}

int THunspellEngine::LoadedCount()
{
    EnsureLoaded();
    return int(m_loaded.size());
}

bool THunspellEngine::Check(const QString& word)
{
    EnsureLoaded();
    for (const std::unique_ptr<Loaded>& d : m_loaded) {
        const std::optional<std::string> encoded = d->Encode(word);
        if (encoded && d->speller.spell(*encoded))
            return true;
    }
    return false;
}

QStringList THunspellEngine::Suggest(const QString& word)
{
    EnsureLoaded();
    QStringList suggestions;
    for (const std::unique_ptr<Loaded>& d : m_loaded) {
        const std::optional<std::string> encoded = d->Encode(word);
        if (!encoded)
            continue;
        for (const std::string& s : d->speller.suggest(*encoded)) {
            const QString text = d->Decode(s);
            if (!text.isEmpty() && !suggestions.contains(text))
                suggestions << text;
        }
    }
    return suggestions;
}

} // namespace ql::spell
