// The names scripts and files find the editor's windows, controls, menu items and dialogs by:
// they stay as tests/data/editor/object-names.txt has them, whatever the code around them
// becomes. Menu items and tool-bar actions are looked up by name through the window, so one
// action answering to several names still keeps every name.
#include "EditorSandbox.h"
#include "GoldenFile.h"

#include "ComunicForm.h"
#include "CopyTableForm.h"
#include "HyperlinkPasteForm.h"
#include "LenPoleDialog.h"
#include "ObjectLookup.h"
#include "ObjectNames.h"
#include "ScriptForm.h"
#include "SpellWordDialog.h"

#include <QAction>
#include <QFile>
#include <QSet>

#include <memory>

using namespace ql;
using namespace ql::kelmo;

namespace {

const QString kObjectNamesFile = QStringLiteral("editor/object-names.txt");

// Named objects below `root` that are not menu items or tool-bar actions, as "class name".
QStringList namedChildren(const QObject& root)
{
    QStringList lines;
    for (const QObject* o : root.findChildren<QObject*>()) {
        const QString name = o->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name.startsWith(QLatin1Char('_')) || qobject_cast<const QAction*>(o))
            continue;
        lines << QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + name;
    }
    lines.sort();
    return lines;
}

// The action names the golden file lists under `section`.
QSet<QString> goldenActions(const QString& section)
{
    QSet<QString> names;
    const QString text = QString::fromStdString(qltest::readFileBytes(qltest::dataPath(kObjectNamesFile)));
    bool inSection = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inSection = line == section;
        else if (inSection && line.startsWith(QLatin1String("action ")))
            names << line.mid(7);
        else if (inSection && line.startsWith(QLatin1String("not-looked-up ")))
            names << line.mid(14);
    }
    return names;
}

// A window's own name and Tag, its named children, and its menu items and tool-bar actions:
// "action X" resolves through Action(X); "not-looked-up X" is an action object named X
// that the window does not look up (tool-bar separators, items made outside the tables).
QStringList windowLines(const TFormEditBase1& w, const QString& section)
{
    QStringList lines { section,
        QStringLiteral("%1 %2 Tag=%3").arg(QString::fromLatin1(w.metaObject()->className()), w.objectName(),
            w.property("Tag").toString()) };
    lines << namedChildren(w);
    QSet<QString> names = goldenActions(section);
    QSet<QString> objects;
    for (const QAction* a : w.findChildren<QAction*>())
        if (!a->objectName().isEmpty())
            objects << a->objectName();
    names.unite(objects);
    QStringList actionLines;
    for (const QString& name : names) {
        if (w.Action(name))
            actionLines << QStringLiteral("action ") + name;
        else if (objects.contains(name))
            actionLines << QStringLiteral("not-looked-up ") + name;
    }
    actionLines.sort();
    return lines << actionLines;
}

QStringList dialogLines(const QObject& dialog)
{
    QStringList lines { QStringLiteral("[dialog %1]").arg(dialog.objectName()),
        QStringLiteral("%1 %2").arg(QString::fromLatin1(dialog.metaObject()->className()), dialog.objectName()) };
    return lines << namedChildren(dialog);
}

} // namespace

TEST_F(EditorSandbox, ObjectNamesScriptsAndFilesFindStayAsTheyAre)
{
    TFormEditBase1* main = startMain();
    auto* extra = new TFormEditBase1(7);
    QStringList lines = windowLines(*main, QStringLiteral("[window 0]"));
    lines << windowLines(*extra, QStringLiteral("[window 7]"));

    TComunicForm links(main);
    TCopyTableForm copy;
    TFormHyperlinkPaste hyperlink;
    TFormLenPoleEditBase lengths;
    TScriptForm library;
    TSpellQuestion question;
    question.Word = QStringLiteral("word");
    question.Context = QStringLiteral("a word");
    TfrmRVSpellWord spell(question);
    for (const QObject* dialog : std::initializer_list<const QObject*> { &links, &copy, &hyperlink, &lengths, &library, &spell })
        lines << dialogLines(*dialog);
    ExpectLinesAsInFile(lines, kObjectNamesFile);

    // The header that gathers the names names these very objects.
    EXPECT_EQ(main->objectName(), QLatin1String(names::MainWindow));
    EXPECT_EQ(extra->objectName(), QLatin1String(names::ExtraWindowPrefix) + QStringLiteral("7"));
    for (const char* name : { names::Sheet, names::CentralPanel, names::Grid, names::Tabs, names::SearchBar,
             names::StartPage, names::MainMenu, names::FileBar, names::ExtrasBar, names::AppBar, names::FormatBar,
             names::BorderBar, names::ScaleBox, names::FontBox, names::SizeBox, names::StatusBar, names::Progress,
             names::ColourPopup, names::ColourBox, names::MoreColours, names::MenuPainter, names::ReloadTimer,
             names::SlideTimer })
        EXPECT_NE(main->findChild<QObject*>(QLatin1String(name)), nullptr) << name;
    for (const char* name :
        { names::TablesPopup, names::SortPopup, names::FitWidthPopup, names::FitHeightPopup, names::SelectionPopup })
        EXPECT_NE(main->Menu(QLatin1String(name)), nullptr) << name;
    EXPECT_NE(main->findChild<QObject*>(QLatin1String(names::StatusPanelPrefix) + QStringLiteral("2")), nullptr);
    EXPECT_EQ(links.objectName(), QLatin1String(names::LinkDialog));
    EXPECT_EQ(copy.objectName(), QLatin1String(names::CopyTableDialog));
    EXPECT_EQ(hyperlink.objectName(), QLatin1String(names::HyperlinkDialog));
    EXPECT_EQ(lengths.objectName(), QLatin1String(names::DataLengthDialog));
    EXPECT_EQ(library.objectName(), QLatin1String(names::FunctionLibraryDialog));
    EXPECT_EQ(spell.objectName(), QLatin1String(names::SpellWordDialog));

    // The script host knows the editor's own forms by these names.
    for (const char* name : { "FormEditBase1", "FormEditBases17", "FormHyperlinkPaste" })
        EXPECT_TRUE(IsHostFormName(name)) << name;
    EXPECT_FALSE(IsHostFormName("StringGridTable"));
}
