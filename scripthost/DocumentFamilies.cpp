// The methods of the animation, the rich edit (those beyond the edit family) and the print
// preview. Embedded objects of the rich edit and printer forms have nothing behind them here:
// their methods do nothing and give what "none" is (false, no result).
#include "ClassFamilies.h"

#include "AnsiText.h"
#include "Animate.h"
#include "Bitmaps.h"
#include "DropFiles.h"
#include "Previews.h"
#include "RichEdit.h"
#include "Strings.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace ql::dispatch {

namespace {

// A point as "x,y": an array would not survive the result's conversion to a text, and list
// boxes give their rectangles in the same form.
ScriptValue pointResult(QPoint p)
{
    // Formats x, then y, separated by a comma: QPoint(12, -3) gives "12,-3".
    return ScriptValue::text(std::to_string(p.x()) + "," + std::to_string(p.y()));
}

// The undo kinds of the platform's rich edit: 0 none, 1 typing.
ScriptValue undoKind(bool available)
{
    // True maps to 1 (typing) and false to 0 (none); undoname and redoname both go through here,
    // so neither returns a name text.
    return ScriptValue::integer(available ? 1 : 0);
}

// Inserts a file at the caret: HTML as formatted text, anything else as Windows-1251 text.
void insertFromFile(comp::TRichEdit98& r, const QString& fileName)
{
    QFile file(fileName);
    // A missing or unreadable file stops the call with an ArgumentError before anything is
    // inserted.
    if (!file.open(QIODevice::ReadOnly))
        throw ArgumentError("Cannot read the file");
    const QByteArray bytes = file.readAll();
    // Only the first 512 bytes, read as Latin-1, are tested for markup; when they look like rich
    // text, the whole file is decoded as UTF-8 and inserted as HTML at the caret.
    if (Qt::mightBeRichText(QString::fromLatin1(bytes.left(512))))
        r.textCursor().insertHtml(QString::fromUtf8(bytes));
    else
        r.textCursor().insertText(fromAnsi(std::string(bytes.constData(), size_t(bytes.size()))));
}

} // namespace

const Family& animateFamily()
{
    using A = comp::TAnimate;
    static const Family table = {
        { "play", on<A>([](A& x, Args& a) {
             // Arguments 1 to 3 are passed to play unchanged, in the order from, to, count.
             const int from = argInt(a, 1), to = argInt(a, 2), count = argInt(a, 3);
             x.play(from, to, count);
         }) },
        { "reset", on<A>([](A& x, Args&) { x.reset(); }) },
        { "seek", on<A>([](A& x, Args& a) { x.seek(argInt(a, 1)); }) },
        { "stop", on<A>([](A& x, Args&) { x.stop(); }) },
    };
    return table;
}

const Family& richEditFamily()
{
    using R = comp::TRichEdit98;
    // Shared by the embedded-object methods below: it accepts any arguments, does nothing and
    // returns no value.
    auto noObject = on<R>([](R&, Args&) {});
    static const Family table = {
        { "objectselected", on<R>([](R&, Args&) { return ScriptValue::boolean(false); }) },
        { "createlinktofile", noObject },
        { "createobject", noObject },
        { "createobjectfromfile", noObject },
        { "insertobjectdialog", noObject },
        { "pastespecialdialog", noObject },
        { "changeicondialog", on<R>([](R&, Args&) { return ScriptValue::boolean(false); }) },
        { "insertfromfile", on<R>([](R& r, Args& a) { insertFromFile(r, argText(a, 1)); }) },
        // The caret to the character nearest a client point.
        { "setcaret", on<R>([](R& r, Args& a) {
             // Arguments 1 and 2 are a client point; cursorForPosition picks the nearest character
             // position, and the caret moves there.
             const QPoint at(argInt(a, 1), argInt(a, 2));
             r.setTextCursor(r.cursorForPosition(at));
         }) },
        { "findtext", on<R>([](R& r, Args& a) {
             const QString text = argText(a, 1);
             const int start = argInt(a, 2), length = argInt(a, 3);
             // Returns whatever findText reports for the text, searched from start over length
             // characters; findwidetext below makes the same call, so the two methods behave
             // identically.
             return ScriptValue::integer(r.findText(text, start, length));
         }) },
        { "findwidetext", on<R>([](R& r, Args& a) {
             const QString text = argText(a, 1);
             const int start = argInt(a, 2), length = argInt(a, 3);
             return ScriptValue::integer(r.findText(text, start, length));
         }) },
        { "undoname", on<R>([](R& r, Args&) { return undoKind(r.document()->isUndoAvailable()); }) },
        { "canredo", on<R>([](R& r, Args&) { return ScriptValue::boolean(r.document()->isRedoAvailable()); }) },
        { "redo", on<R>([](R& r, Args&) { r.redo(); }) },
        { "redoname", on<R>([](R& r, Args&) { return undoKind(r.document()->isRedoAvailable()); }) },
        // Typing is grouped per edit already; the next keystroke starts a step of its own.
        { "stopgrouptyping", noObject },
        { "getwordatpos", on<R>([](R& r, Args& a) {
             const int position = argInt(a, 1);
             // Makes sure elements 2 and 3 exist before they are overwritten below, since they
             // serve as out-parameters.
             requireArgs(a, 3);
             int start = 0, end = 0;
             const QString word = r.wordAt(position, start, end);
             // The word's start and end go back to the script through its second and third
             // arguments, while the word itself, converted by toAnsi, is the result.
             a[2] = ScriptValue::integer(start);
             a[3] = ScriptValue::integer(end);
             return ScriptValue::text(toAnsi(word));
         }) },
        { "charatpos", on<R>([](R& r, Args& a) {
             const QPoint at(argInt(a, 1), argInt(a, 2));
             // A client point goes in, and the character index that charAtPos reports comes out.
             return ScriptValue::integer(r.charAtPos(at));
         }) },
    };
    return table;
}

// The thumbnail family: a thumbnail preview shows the pages of one print preview, which is its
// member.
const Family& thumbnailFamily()
{
    using T = comp::TThumbnailPreview;
    static const Family table = {
        { "hasasmember", on<T>([](T& t, Args& a) {
             const auto* preview = argObject(a, 1).as<comp::TPrintPreview>();
             // The null check keeps a non-preview argument from matching a thumbnail whose own
             // preview is also null; only the very same preview object gives true.
             return ScriptValue::boolean(preview && preview == t.printPreview());
         }) },
    };
    return table;
}

const Family& dropFileSourceFamily()
{
    using D = comp::TDropFileSource;
    static const Family table = {
        // Drags the files until the user lets go; the drop's type, -1 when nothing took them.
        { "execute", on<D>([](D& d, Args&) { return ScriptValue::integer(d.execute()); }) },
    };
    return table;
}

const Family& printPreviewFamily()
{
    using P = comp::TPrintPreview;
    // Several update methods share these: refreshes redraws through refresh, and nothing accepts
    // any arguments and does nothing.
    auto refreshes = on<P>([](P& p, Args&) { p.refresh(); });
    auto nothing = on<P>([](P&, Args&) {});
    static const Family table = {
        { "convertx", on<P>([](P&, Args& a) {
             const int v = argInt(a, 1), from = argInt(a, 2), to = argInt(a, 3);
             // Both axes use the same conversion, so convertx and converty give equal results for
             // equal arguments.
             return ScriptValue::integer(comp::convertUnits(v, from, to));
         }) },
        { "converty", on<P>([](P&, Args& a) {
             const int v = argInt(a, 1), from = argInt(a, 2), to = argInt(a, 3);
             return ScriptValue::integer(comp::convertUnits(v, from, to));
         }) },
        { "convertxy", on<P>([](P&, Args& a) {
             const int x = argInt(a, 1), y = argInt(a, 2), from = argInt(a, 3), to = argInt(a, 4);
             // Converts both coordinates with the same from and to units and returns them as one
             // "x,y" text.
             return pointResult(QPoint(comp::convertUnits(x, from, to), comp::convertUnits(y, from, to)));
         }) },
        { "clienttopaper", on<P>([](P& p, Args& a) {
             const QPoint at(argInt(a, 1), argInt(a, 2));
             return pointResult(p.clientToPaper(at));
         }) },
        { "papertoclient", on<P>([](P& p, Args& a) {
             const QPoint at(argInt(a, 1), argInt(a, 2));
             return pointResult(p.paperToClient(at));
         }) },
        { "paintgraphic", on<P>([](P& p, Args& a) {
             const int x = argInt(a, 1), y = argInt(a, 2);
             const QImage image = comp::graphicImage(argObject(a, 3));
             // A null image from graphicImage stops the call before anything is painted.
             if (image.isNull())
                 throw ArgumentError("No picture");
             p.paintImage(x, y, image);
         }) },
        { "paintwincontrol", on<P>([](P& p, Args& a) {
             const int x = argInt(a, 1), y = argInt(a, 2);
             auto* control = qobject_cast<QWidget*>(argObject(a, 3).qobject());
             // qobject_cast yields null for an object that is not a widget, and that case is
             // reported rather than dereferenced.
             if (!control)
                 throw ArgumentError("Not a control");
             // The control is grabbed as it currently renders and is painted as a still image at
             // x, y.
             p.paintImage(x, y, control->grab().toImage());
         }) },
        // The offset is element 7, in and out: where the text starts, then where it stopped.
        { "paintrichtext", on<P>([](P& p, Args& a) {
             // Arguments 3 and 4 are exclusive right and bottom edges: 0, 0, 100, 50 gives corners
             // (0,0) and (99,49), a rectangle 100 wide and 50 high.
             const QRect rect(QPoint(argInt(a, 1), argInt(a, 2)), QPoint(argInt(a, 3) - 1, argInt(a, 4) - 1));
             auto* rich = argObject(a, 5).as<comp::TRichEdit98>();
             if (!rich)
                 throw ArgumentError("Not a rich edit");
             const int maxPages = argInt(a, 6);
             int offset = argInt(a, 7);
             // paintRichText moves offset to where painting stopped, and that value is written
             // back into element 7 so the script can continue from it; the page count it returns
             // is the result.
             const int pages = p.paintRichText(rect, *rich->document(), maxPages, offset);
             a[7] = ScriptValue::integer(offset);
             return ScriptValue::integer(pages);
         }) },
        { "clear", on<P>([](P& p, Args&) { p.clear(); }) },
        { "beginedit", on<P>([](P& p, Args& a) { return ScriptValue::boolean(p.beginEdit(argInt(a, 1))); }) },
        { "endedit", on<P>([](P& p, Args&) { p.endEdit(); }) },
        { "begindoc", on<P>([](P& p, Args&) { p.beginDoc(); }) },
        { "enddoc", on<P>([](P& p, Args&) { p.endDoc(); }) },
        { "newpage", on<P>([](P& p, Args&) { p.newPage(); }) },
        { "abort", on<P>([](P& p, Args&) { p.abort(); }) },
        { "print", on<P>([](P& p, Args&) {
             // Prints pages 0 through pageCount() - 1; a false return from print is reported as a
             // missing printer.
             if (!p.print(0, p.pageCount() - 1))
                 throw ArgumentError("No printer");
         }) },
        { "printpages", on<P>([](P& p, Args& a) {
             const int first = argInt(a, 1), last = argInt(a, 2);
             // Script page numbers start at 1 and are shifted to 0-based indices: printpages(2, 3)
             // prints indices 1 and 2.
             if (!p.print(first - 1, last - 1))
                 throw ArgumentError("No printer");
         }) },
        { "updatezoom", refreshes },
        { "updateannotation", refreshes },
        { "updatebackground", refreshes },
        { "setprinteroptions", nothing },
        { "getprinteroptions", nothing },
        // Printer forms belong to the printer's own settings here.
        { "fetchformnames", on<P>([](P&, Args& a) {
             // The argument is read and discarded, and the method always answers false.
             argObject(a, 1);
             return ScriptValue::boolean(false);
         }) },
        { "addnewform", on<P>([](P&, Args& a) {
             // All three arguments are read and discarded, and the result is always false, as with
             // fetchformnames and removeform.
             argText(a, 1);
             argInt(a, 2);
             argInt(a, 3);
             return ScriptValue::boolean(false);
         }) },
        { "removeform", on<P>([](P&, Args& a) {
             argText(a, 1);
             return ScriptValue::boolean(false);
         }) },
        { "loadfromfile", on<P>([](P& p, Args& a) {
             // A false return from loadFromFile becomes an ArgumentError; savetofile and saveaspdf
             // below do the same, each with its own message.
             if (!p.loadFromFile(argText(a, 1)))
                 throw ArgumentError("Cannot read the pages");
         }) },
        { "savetofile", on<P>([](P& p, Args& a) {
             if (!p.saveToFile(argText(a, 1)))
                 throw ArgumentError("Cannot write the pages");
         }) },
        { "saveaspdf", on<P>([](P& p, Args& a) {
             if (!p.saveAsPdf(argText(a, 1)))
                 throw ArgumentError("Cannot write the PDF");
         }) },
        { "cansaveaspdf", on<P>([](P&, Args&) { return ScriptValue::boolean(true); }) },
    };
    return table;
}

} // namespace ql::dispatch
