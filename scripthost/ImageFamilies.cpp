// The methods of image lists, bitmaps and icons. Images cross as the names of the
// bitmaps and icons that hold them; handles, clipboard formats and Windows resources have nothing
// behind them here: the resource loaders do nothing, and handle or clipboard transfers are
// refused.
#include "ClassFamilies.h"

#include "Bitmaps.h"
#include "ImageLists.h"
#include "MethodDispatch.h"

namespace ql::dispatch {

namespace {

using comp::TImageList;

QImage imageArg(const Args& a, size_t i)
{
    // An object without an image throws, so a method that needs a picture fails before it changes
    // the list.
    const QImage image = comp::graphicImage(argObject(a, i));
    if (image.isNull())
        throw ArgumentError("No image");
    return image;
}

// An optional mask: none when the name finds no graphic.
QImage maskArg(const Args& a, size_t i)
{
    return comp::graphicImage(argObject(a, i));
}

comp::TGraphic& graphicArg(const Args& a, size_t i)
{
    // Anything that is not a bitmap or an icon gives null here and becomes a script error.
    auto* g = argObject(a, i).as<comp::TGraphic>();
    if (!g)
        throw ArgumentError("Not a bitmap or an icon");
    return *g;
}

TImageList& listArg(const Args& a, size_t i)
{
    auto* l = argObject(a, i).as<TImageList>();
    if (!l)
        throw ArgumentError("Not an image list");
    return *l;
}

// Converts every argument a method takes, then does nothing: a Windows resource or handle.
Method convertsOnly(std::vector<char> kinds)
{
    // Each argument is read and the value discarded, so a wrong type still raises the error a
    // working method would. Script arguments start at index 1 in these tables, hence i + 1. An 'i'
    // reads an integer; any other letter reads text.
    return [kinds](const comp::ObjectRef&, Args& a) -> ScriptValue {
        for (size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] == 'i')
                argInt(a, i + 1);
            else
                argText(a, i + 1);
        }
        return {};
    };
}

void loadGraphic(comp::TGraphic& g, Args& a)
{
    QString why;
    // The graphic's own reason for failing becomes the script's error text.
    if (!g.loadFromFile(argText(a, 1), &why))
        throw ArgumentError(why.toStdString());
}

void saveGraphic(comp::TGraphic& g, Args& a)
{
    QString why;
    if (!g.saveToFile(argText(a, 1), &why))
        throw ArgumentError(why.toStdString());
}

// Handles and clipboard formats of another system.
ScriptValue refused(const comp::ObjectRef&, Args&)
{
    throw ArgumentError("Handles are refused");
}

} // namespace

const Family& imageListFamily()
{
    using L = TImageList;
    // The table is built once, on the first call, and then shared.
    static const Family table = {
        { "add", on<L>([](L& l, Args& a) {
             // The image is read into a local first because C++ leaves the order of call arguments
             // unspecified. This way a missing image is always reported before the mask is looked
             // up.
             const QImage image = imageArg(a, 1);
             l.add(image, maskArg(a, 2));
         }) },
        { "addicon", on<L>([](L& l, Args& a) { l.add(imageArg(a, 1)); }) },
        { "addimage", on<L>([](L& l, Args& a) {
             const TImageList& other = listArg(a, 1);
             // The index is read into the other list before this list is touched.
             const QImage image = other.image(argInt(a, 2));
             l.add(image);
         }) },
        { "addimages", on<L>([](L& l, Args& a) {
             const TImageList& other = listArg(a, 1);
             // The images are copied out before any add. Adding a list to itself then doubles it
             // once, instead of looping while count() grows.
             std::vector<QImage> images;
             for (int i = 0; i < other.count(); ++i)
                 images.push_back(other.image(i));
             for (const QImage& image : images)
                 l.add(image);
         }) },
        { "addmasked", on<L>([](L& l, Args& a) {
             const QImage image = imageArg(a, 1);
             // The argument's integer is passed to addMasked as the colour.
             l.addMasked(image, argInt(a, 2));
         }) },
        { "clear", on<L>([](L& l, Args&) { l.clear(); }) },
        // -1 takes every image.
        { "delete", on<L>([](L& l, Args& a) {
             const int index = argInt(a, 1);
             // Any other index removes only that one image.
             if (index == -1)
                 l.clear();
             else
                 l.remove(index);
         }) },
        // The resource type says what the file holds; every kind is read as an image.
        { "fileload", on<L>([](L& l, Args& a) {
             // The resource type is only checked for being an integer; its value is not used.
             argInt(a, 1);
             const QString name = argText(a, 2);
             if (!l.fileLoad(name, argInt(a, 3)))
                 throw ArgumentError("Cannot read the file");
         }) },
        { "getbitmap", on<L>([](L& l, Args& a) {
             const QImage& image = l.image(argInt(a, 1));
             // The image at the index is copied into the bitmap or icon given as the second
             // argument.
             graphicArg(a, 2).setImage(image);
         }) },
        { "geticon", on<L>([](L& l, Args& a) {
             const QImage& image = l.image(argInt(a, 1));
             graphicArg(a, 2).setImage(image);
         }) },
        { "gethotspot", on<L>([](L&, Args&) {}) },
        { "getimagebitmap", on<L>([](L&, Args&) {}) },
        { "getmaskbitmap", on<L>([](L&, Args&) {}) },
        { "handleallocated", on<L>([](L&, Args&) {}) },
        { "getresource", convertsOnly({ 'i', 't', 'i', 'i', 'i' }) },
        { "getinstres", convertsOnly({ 'i', 'i', 'i', 'i', 'i', 'i' }) },
        { "resourceload", convertsOnly({ 'i', 't', 'i' }) },
        { "resinstload", convertsOnly({ 'i', 'i', 't', 'i' }) },
        { "insert", on<L>([](L& l, Args& a) {
             const int index = argInt(a, 1);
             // The index and then the image are read into locals, fixing the order in which their
             // errors appear.
             const QImage image = imageArg(a, 2);
             l.insert(index, image, maskArg(a, 3));
         }) },
        { "inserticon", on<L>([](L& l, Args& a) {
             const int index = argInt(a, 1);
             l.insert(index, imageArg(a, 2));
         }) },
        { "insertmasked", on<L>([](L& l, Args& a) {
             const int index = argInt(a, 1);
             const QImage image = imageArg(a, 2);
             const int color = argInt(a, 3);
             // In an unmasked list the colour is still read, which checks its type, but it is
             // ignored.
             l.insert(index, l.masked ? comp::imageWithoutColor(image, color) : image);
         }) },
        { "move", on<L>([](L& l, Args& a) {
             const int from = argInt(a, 1), to = argInt(a, 2);
             l.move(from, to);
         }) },
        // Overlay images are drawn by the platform's image list only.
        { "overlay", on<L>([](L& l, Args& a) {
             // The image lookup with the first index and the read of the overlay number are all
             // that happens; nothing records an overlay.
             l.image(argInt(a, 1));
             argInt(a, 2);
         }) },
        { "replace", on<L>([](L& l, Args& a) {
             const int index = argInt(a, 1);
             const QImage image = imageArg(a, 2);
             l.replace(index, image, maskArg(a, 3));
         }) },
        { "replaceicon", on<L>([](L& l, Args& a) {
             const int index = argInt(a, 1);
             l.replace(index, imageArg(a, 2));
         }) },
        { "replacemasked", on<L>([](L& l, Args& a) {
             const int index = argInt(a, 1);
             const QImage image = imageArg(a, 2);
             const int color = argInt(a, 3);
             l.replace(index, l.masked ? comp::imageWithoutColor(image, color) : image);
         }) },
    };
    return table;
}

const Family& bitmapFamily()
{
    using B = comp::TBitmap;
    // One do-nothing method is shared by several names that need no work on a bitmap.
    auto nothing = on<B>([](B&, Args&) {});
    static const Family table = {
        { "loadfromfile", on<B>(loadGraphic) },
        { "savetofile", on<B>(saveGraphic) },
        { "dormant", nothing },
        { "freeimage", nothing },
        { "handleallocated", nothing },
        { "loadfromclipboardformat", refused },
        { "loadfromresourcename", convertsOnly({ 'i', 't' }) },
        { "loadfromresourceid", convertsOnly({ 'i', 'i' }) },
        { "mask", on<B>([](B& b, Args& a) { b.mask(argInt(a, 1)); }) },
        // No handle is ever made: releasing one gives none.
        { "releasehandle", on<B>([](B&, Args&) { return ScriptValue::integer(0); }) },
        { "releasemaskhandle", on<B>([](B&, Args&) { return ScriptValue::integer(0); }) },
        { "releasepalette", on<B>([](B&, Args&) { return ScriptValue::integer(0); }) },
        { "savetoclipboardformat", refused },
    };
    return table;
}

const Family& iconFamily()
{
    using I = comp::TIcon;
    static const Family table = {
        { "loadfromfile", on<I>(loadGraphic) },
        { "savetofile", on<I>(saveGraphic) },
        { "handleallocated", on<I>([](I&, Args&) {}) },
        { "loadfromclipboardformat", refused },
        { "releasehandle", on<I>([](I&, Args&) {}) },
        { "savetoclipboardformat", refused },
    };
    return table;
}

} // namespace ql::dispatch
