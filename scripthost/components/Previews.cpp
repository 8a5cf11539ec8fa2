/*
 * Implements a print preview that records pages as QPicture objects and shows them in
 * QPrintPreviewWidget, a thumbnail list of those pages, and their script classes. Drawing uses one
 * QPainter on m_recording: startPage opens it, copying any existing page first, and finishPage
 * stores the picture at m_recordingIndex. beginDoc, newPage and endDoc, or beginEdit and endEdit,
 * bracket those calls. Pages are drawn at 96 pixels per inch on paper kept in hundredths of a
 * millimetre. refresh pushes the paper to the preview printer, redraws and emits pagesChanged,
 * which the thumbnail preview follows.
 */
#include "Previews.h"

#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"

#include <QAbstractTextDocumentLayout>
#include <QDataStream>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QListWidget>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ql::comp {

namespace {

// Units per inch, in the order of TUnits below; e.g. index 0 is pixels at 96 and index 2 is
// hundredths of a millimetre at 2540.
constexpr double kPerInch[] = { 96, 254, 2540, 100, 1000, 1440, 72 };

// Units out of range fall back to the nearest end of the table.
double perInch(int unit)
{
    return kPerInch[std::clamp(unit, 0, 6)];
}

// The file of pages: a mark, a version, the paper and the pages as Qt pictures.
constexpr quint32 kPagesMark = 0x514C5056;
// loadFromFile rejects a file whose mark or version differs from these.
constexpr quint32 kPagesVersion = 1;

} // namespace

// Rounds to the nearest whole unit; e.g. 21000 hundredths of a millimetre (unit 2) to pixels (unit
// 0) is 21000×96/2540 ≈ 793.7, so 794.
int convertUnits(double value, int from, int to)
{
    return int(std::lround(value * perInch(to) / perInch(from)));
}

// ---- print preview ----

TPrintPreview::TPrintPreview(QWidget* parent)
    : QWidget(parent)
    , m_printer(QPrinter::ScreenResolution)
{
    resize(200, 200);
    // The preview widget lays out m_printer's pages; m_printer only carries paper size and
    // orientation, and the pages themselves are drawn by render in paintRequested.
    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("PreviewPages"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->fitInView();
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        // With no pages nothing is drawn; otherwise every recorded page is rendered.
        if (!m_pages.empty())
            render(*printer, 0, pageCount() - 1);
    });
    refresh();
}

TPrintPreview::~TPrintPreview()
{
    // A page still being recorded when the preview goes is dropped with its painter.
    delete m_painter;
}

int TPrintPreview::zoom() const
{
    // A zoomFactor of 1.0 reads as 100.
    return int(std::lround(m_view->zoomFactor() * 100));
}

void TPrintPreview::setZoom(int percent)
{
    m_zoomState = 0;
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // Percentages under 1 are raised to 1, so 0 becomes a factor of 0.01.
    m_view->setZoomFactor(std::max(1, percent) / 100.0);
}

void TPrintPreview::setZoomState(int state)
{
    m_zoomState = state;
    // State 0 keeps the current zoom, 1 fits the width, and 2, 3 or any other value fits the whole
    // page.
    if (state == 1)
        m_view->fitToWidth();
    else if (state != 0)
        m_view->fitInView();
}

void TPrintPreview::setCurrentPage(int page)
{
    // A preview without pages is on page 0, and may be told so.
    if (page == 0 && pageCount() == 0)
        return;
    // Pages are numbered from 1; anything outside 1..pageCount throws.
    if (page < 1 || page > pageCount())
        throw std::out_of_range("Invalid page");
    m_current = page;
    m_view->setCurrentPage(page);
}

QSize TPrintPreview::paperPixels() const
{
    // Converts paper in hundredths of a millimetre to 96 dpi pixels; e.g. 21000 × 29700 gives 794
    // × 1123, swapped for landscape.
    const QSize size(int(std::lround(paperWidth * 96.0 / 2540)), int(std::lround(paperHeight * 96.0 / 2540)));
    return orientation == 1 ? size.transposed() : size;
}

double TPrintPreview::unitScale() const
{
    // Pixels per script unit; e.g. in points (72 per inch) one unit is 96/72 ≈ 1.33 pixels.
    return 96.0 / perInch(units);
}

void TPrintPreview::startPage(int index)
{
    m_recording = QPicture();
    m_painter = new QPainter(&m_recording);
    // For an existing page the old picture is drawn in first, so an edit adds to the page rather
    // than replacing it; an index of pageCount starts a new page to be appended.
    if (index < pageCount())
        m_painter->drawPicture(0, 0, m_pages[size_t(index)]);
    m_recordingIndex = index;
}

void TPrintPreview::finishPage()
{
    if (!m_painter)
        return;
    m_painter->end();
    delete m_painter;
    m_painter = nullptr;
    // The bounding rect covers the whole paper, so the page keeps its size even when little was
    // drawn.
    m_recording.setBoundingRect(QRect(QPoint(0, 0), paperPixels()));
    if (m_recordingIndex >= pageCount())
        m_pages.push_back(m_recording);
    else
        m_pages[size_t(m_recordingIndex)] = m_recording;
    // The finished page becomes current, numbered from 1.
    m_current = m_recordingIndex + 1;
    m_recordingIndex = -1;
}

void TPrintPreview::beginDoc()
{
    // Starts with no pages and page 0 already open for drawing.
    clear();
    startPage(0);
    raiseEvent(this, "OnBeginDoc");
}

void TPrintPreview::newPage()
{
    finishPage();
    startPage(pageCount());
    raiseEvent(this, "OnNewPage");
}

void TPrintPreview::endDoc()
{
    finishPage();
    // Refreshes after the last page is stored, so the view and the thumbnails include it.
    refresh();
    raiseEvent(this, "OnEndDoc");
}

void TPrintPreview::abort()
{
    // Drops the page being drawn without storing it, then all the pages.
    delete m_painter;
    m_painter = nullptr;
    m_recordingIndex = -1;
    clear();
}

void TPrintPreview::clear()
{
    delete m_painter;
    m_painter = nullptr;
    m_pages.clear();
    m_current = 0;
    refresh();
}

bool TPrintPreview::beginEdit(int page)
{
    // Fails while another page is being drawn, or for a page outside 1..pageCount.
    if (m_painter || page < 1 || page > pageCount())
        return false;
    startPage(page - 1);
    return true;
}

void TPrintPreview::endEdit()
{
    finishPage();
    refresh();
}

void TPrintPreview::paintImage(int x, int y, const QImage& image)
{
    // Drawing outside beginDoc or beginEdit opens a new page at the end.
    if (!m_painter)
        startPage(pageCount());
    const double s = unitScale();
    // The position is in script units, scaled to pixels; the image itself keeps its pixel size.
    m_painter->drawImage(QPointF(x * s, y * s), image);
}

// Draws the source text from character offset on into rect over consecutive pages, returns how
// many pages were used and moves offset to where the next call should continue.
int TPrintPreview::paintRichText(const QRect& rect, const QTextDocument& source, int maxPages, int& offset)
{
    const double s = unitScale();
    const QRectF area(rect.left() * s, rect.top() * s, rect.width() * s, rect.height() * s);
    // A rect under one pixel wide or high after scaling is rejected.
    if (area.width() < 1 || area.height() < 1)
        throw std::invalid_argument("The rectangle is empty");
    // A clone is trimmed, so the caller's document stays untouched.
    std::unique_ptr<QTextDocument> doc(source.clone());
    // characterCount includes a final paragraph separator, so the last real position is count - 1.
    const int start = std::clamp(offset, 0, doc->characterCount() - 1);
    if (start > 0) {
        QTextCursor c(doc.get());
        // Selects from the start of the text up to the offset and deletes it, so the clone begins
        // at the offset.
        c.setPosition(start, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    // With the page size set to the rect, pageCount is the number of rect-sized pieces the text
    // needs.
    doc->setPageSize(area.size());
    const int needed = std::max(1, doc->pageCount());
    // A maxPages of 0 or less means no limit.
    const int pages = maxPages > 0 ? std::min(needed, maxPages) : needed;
    for (int i = 0; i < pages; ++i) {
        // The first piece goes on the page already open, if any; each further piece starts a new
        // page through newPage, which raises OnNewPage.
        if (i > 0 || !m_painter)
            m_painter ? newPage() : startPage(pageCount());
        m_painter->save();
        // Shifting up by i rect heights brings piece i into the rect, and drawContents clips to
        // it.
        m_painter->translate(area.topLeft() - QPointF(0, i * area.height()));
        doc->drawContents(m_painter, QRectF(0, i * area.height(), area.width(), area.height()));
        m_painter->restore();
    }
    // When every piece fit, offset moves past all the remaining text; otherwise the character at
    // the bottom-right corner of the last piece drawn gives where to resume.
    if (pages == needed) {
        offset = start + doc->characterCount() - 1;
    } else {
        const QPointF end(area.width() - 1, pages * area.height() - 1);
        offset = start + std::max(0, doc->documentLayout()->hitTest(end, Qt::FuzzyHit));
    }
    return pages;
}

// The preview's view and the page shown as current, pages ordered top to bottom.
std::pair<QGraphicsView*, const QGraphicsItem*> TPrintPreview::shownPage() const
{
    // Reads the graphics view inside QPrintPreviewWidget and treats items with no parent that are
    // wider than 10 as pages.
    auto* view = m_view->findChild<QGraphicsView*>();
    if (!view || !view->scene())
        throw std::runtime_error("No pages shown");
    QList<QGraphicsItem*> pages;
    for (QGraphicsItem* item : view->scene()->items())
        if (!item->parentItem() && item->boundingRect().width() > 10)
            pages << item;
    std::sort(pages.begin(), pages.end(), [](auto* a, auto* b) { return a->pos().y() < b->pos().y(); });
    if (pages.isEmpty())
        throw std::runtime_error("No pages shown");
    // A current page of 0, or a number past the shown pages, gives the first page.
    const QGraphicsItem* page = pages.value(std::max(0, m_current - 1), pages.first());
    return { view, page };
}

QPoint TPrintPreview::clientToPaper(QPoint at) const
{
    const auto [view, page] = shownPage();
    // Goes from widget point to viewport, scene and page coordinates in pixels, then divides by
    // unitScale to get script units; throws when no page is shown.
    const QPointF scene = view->mapToScene(view->viewport()->mapFrom(this, at));
    const QPointF local = page->mapFromScene(scene);
    const double s = unitScale();
    return QPoint(int(std::lround(local.x() / s)), int(std::lround(local.y() / s)));
}

QPoint TPrintPreview::paperToClient(QPoint at) const
{
    const auto [view, page] = shownPage();
    const double s = unitScale();
    const QPointF scene = page->mapToScene(QPointF(at.x() * s, at.y() * s));
    return view->viewport()->mapTo(this, view->mapFromScene(scene));
}

void TPrintPreview::render(QPagedPaintDevice& device, int first, int last) const
{
    // Paper is set from hundredths of a millimetre, e.g. 21000 becomes 210 mm, with no margins, so
    // the pictures start at the paper's corner.
    device.setPageSize(QPageSize(QSizeF(paperWidth / 100.0, paperHeight / 100.0), QPageSize::Millimeter));
    device.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    first = std::max(0, first);
    // The range is clipped to the recorded pages; an empty range draws nothing but still opens the
    // painter on the device.
    last = std::min(last, pageCount() - 1);
    QPainter p(&device);
    // Pictures are in 96 dpi pixels, so at 300 dpi each one is scaled by 300/96 = 3.125.
    const double scale = device.logicalDpiX() / 96.0;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            device.newPage();
        p.save();
        p.scale(scale, scale);
        p.drawPicture(0, 0, m_pages[size_t(i)]);
        p.restore();
    }
}

bool TPrintPreview::print(int first, int last)
{
    // Fails when no printer is installed or there are no pages; otherwise the job goes to the
    // default printer without a dialog.
    if (QPrinterInfo::availablePrinters().isEmpty() || m_pages.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(printJobTitle);
    render(printer, first, last);
    return true;
}

bool TPrintPreview::saveAsPdf(const QString& fileName) const
{
    if (m_pages.empty())
        return false;
    QPdfWriter writer(fileName);
    writer.setTitle(printJobTitle);
    writer.setResolution(300);
    render(writer, 0, pageCount() - 1);
    // Success is judged only by the file existing afterwards.
    return QFile::exists(fileName);
}

bool TPrintPreview::saveToFile(const QString& fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // Layout: mark, version, width, height, orientation, page count, then each picture;
    // loadFromFile reads them in the same order.
    out << kPagesMark << kPagesVersion << qint32(paperWidth) << qint32(paperHeight) << qint32(orientation)
        << quint32(m_pages.size());
    for (const QPicture& page : m_pages)
        out << page;
    return out.status() == QDataStream::Ok;
}

bool TPrintPreview::loadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    quint32 mark = 0, version = 0, count = 0;
    qint32 w = 0, h = 0, o = 0;
    in >> mark >> version >> w >> h >> o >> count;
    // A bad header, a paper side of zero or less, or a count over 100000 rejects the file before
    // any pages are allocated.
    if (in.status() != QDataStream::Ok || mark != kPagesMark || version != kPagesVersion || w <= 0 || h <= 0
        || count > 100000)
        return false;
    std::vector<QPicture> pages(count);
    for (QPicture& page : pages)
        in >> page;
    // Pages are read into a separate vector, so a failed read leaves the current pages as they
    // were.
    if (in.status() != QDataStream::Ok)
        return false;
    // abort drops any page in progress and the old pages; the refresh below then runs with the
    // loaded paper.
    abort();
    paperWidth = w;
    paperHeight = h;
    // Any orientation other than 1 loads as portrait.
    orientation = o == 1 ? 1 : 0;
    m_pages = std::move(pages);
    m_current = m_pages.empty() ? 0 : 1;
    refresh();
    return true;
}

void TPrintPreview::refresh()
{
    // Syncs the preview printer with the current paper, so changing PaperWidth, PaperHeight or
    // Orientation and then calling refresh reshapes the shown pages.
    m_printer.setPageSize(QPageSize(QSizeF(paperWidth / 100.0, paperHeight / 100.0), QPageSize::Millimeter));
    m_printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    m_view->updatePreview();
    // pagesChanged lets a linked thumbnail preview rebuild.
    emit pagesChanged();
    raiseEvent(this, "OnChange");
}

// ---- thumbnails ----

TThumbnailPreview::TThumbnailPreview(QWidget* parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
{
    resize(120, 200);
    m_list->setObjectName(QStringLiteral("Thumbnails"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Choosing a thumbnail moves the preview to that page; rows count from 0 and pages from 1.
        if (m_preview && row >= 0 && row < m_preview->pageCount())
            m_preview->setCurrentPage(row + 1);
    });
}

void TThumbnailPreview::setPrintPreview(TPrintPreview* preview)
{
    // Drops the link to any earlier preview before following the new one; nullptr leaves an empty
    // list.
    disconnect(m_watch);
    m_preview = preview;
    if (preview)
        m_watch = connect(preview, &TPrintPreview::pagesChanged, this, [this] { rebuild(); });
    rebuild();
}

void TThumbnailPreview::setZoom(int percent)
{
    // Thumbnail zoom is kept within 1..100 percent.
    zoom = std::clamp(percent, 1, 100);
    rebuild();
}

void TThumbnailPreview::rebuild()
{
    m_list->clear();
    if (!m_preview)
        return;
    const QSize paper = m_preview->paperPixels();
    // E.g. A4 at 794×1123 pixels and zoom 10 gives 79×112 icons; no icon is smaller than 8×8.
    const QSize small = (QSizeF(paper) * (zoom / 100.0)).toSize().expandedTo(QSize(8, 8));
    m_list->setIconSize(small);
    for (int i = 0; i < m_preview->pageCount(); ++i) {
        QImage image(small, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(zoom / 100.0, zoom / 100.0);
        p.drawPicture(0, 0, m_preview->page(i));
        // The frame is drawn unscaled, one pixel inside the image edges.
        p.resetTransform();
        p.setPen(Qt::gray);
        p.drawRect(image.rect().adjusted(0, 0, -1, -1));
        p.end();
        m_list->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(i + 1)));
    }
}

// ---- class tables ----

void declarePreviewClasses()
{
    ClassInfo& preview
        = declareClassInfo("TPrintPreview", "TScrollBox", Binding::QObject, &TPrintPreview::staticMetaObject);
    preview.createComponent = [](QObject*) -> QObject* { return new TPrintPreview; };
    // The pages fill it: no controls go inside, so nothing docks there either.
    preview.acceptsControls = false;
    for (const char* event : { "OnDockDrop", "OnDockOver", "OnGetSiteInfo", "OnUnDock" })
        unpublish(preview, event);
    {
        ClassBuilder<TPrintPreview> b(preview);
        // Paper sizes are kept in 0.01 mm and given in the preview's units.
        auto paper = [&b](const char* name, int TPrintPreview::*field) {
            // Writes convert back and refresh the preview; e.g. with Units mmLoMetric, writing
            // 2100 stores 21000, and a size of zero or less throws.
            b.integer(name, [field](TPrintPreview& p) { return convertUnits(p.*field, mmHiMetric, p.units); },
                [field](TPrintPreview& p, int v) {
                    if (v <= 0)
                        throw std::invalid_argument("Invalid paper size");
                    p.*field = convertUnits(v, p.units, mmHiMetric);
                    p.refresh();
                });
        };
        // The pages scroll in Qt's preview: the scroll box's switch is kept without an effect.
        b.stored("AutoScroll", tBoolean(), PropValue::ofOrd(1));
        b.integer("CurrentPage", [](TPrintPreview& p) { return p.currentPage(); },
            [](TPrintPreview& p, int v) { p.setCurrentPage(v); });
        b.ord("Orientation", enumType("TPrinterOrientation", { "poPortrait", "poLandscape" }),
            [](TPrintPreview& p) { return int64_t(p.orientation); },
            [](TPrintPreview& p, int64_t v) {
                // Orientation is stored as given; refresh and render treat any value but 1 as
                // portrait.
                p.orientation = int(v);
                p.refresh();
            });
        paper("PaperHeight", &TPrintPreview::paperHeight);
        paper("PaperWidth", &TPrintPreview::paperWidth);
        b.text("PrintJobTitle", [](TPrintPreview& p) { return p.printJobTitle; },
            [](TPrintPreview& p, const QString& v) { p.printJobTitle = v; });
        // Read-only: no setter is given.
        b.integer("TotalPages", [](TPrintPreview& p) { return p.pageCount(); });
        b.ord("Units",
            enumType("TUnits", { "mmPixel", "mmLoMetric", "mmHiMetric", "mmLoEnglish", "mmHiEnglish", "mmTWIPS", "mmPoints" }),
            [](TPrintPreview& p) { return int64_t(p.units); }, [](TPrintPreview& p, int64_t v) { p.units = int(v); });
        b.integer("Zoom", [](TPrintPreview& p) { return p.zoom(); }, [](TPrintPreview& p, int v) { p.setZoom(v); });
        b.ord("ZoomState", enumType("TZoomState", { "zsZoomOther", "zsZoomToWidth", "zsZoomToHeight", "zsZoomToFit" }),
            [](TPrintPreview& p) { return int64_t(p.zoomState()); },
            [](TPrintPreview& p, int64_t v) { p.setZoomState(int(v)); });
        b.event("OnBeginDoc").event("OnChange").event("OnEndDoc").event("OnNewPage");
    }

    ClassInfo& thumbs = declareClassInfo(
        "TThumbnailPreview", "TWinControl", Binding::QObject, &TThumbnailPreview::staticMetaObject);
    thumbs.createComponent = [](QObject*) -> QObject* { return new TThumbnailPreview; };
    // Own properties are published together with the inherited ones, in the order of the list
    // below.
    ClassInfo own;
    ClassBuilder<TThumbnailPreview> b(own);
    b.object("PrintPreview", "TPrintPreview", [](TThumbnailPreview& t) { return ObjectRef(t.printPreview()); },
         [](TThumbnailPreview& t, const ObjectRef& v) { t.setPrintPreview(v.as<TPrintPreview>()); })
        .integer("Zoom", [](TThumbnailPreview& t) { return t.zoom; }, [](TThumbnailPreview& t, int v) { t.setZoom(v); });
    publishInOrder(thumbs,
        "Align Anchors Color=clBtnFace Constraints Enabled ParentColor ParentShowHint PopupMenu PrintPreview ShowHint "
        "TabOrder TabStop Visible Zoom OnClick OnContextPopup OnDblClick OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
        "OnMouseDown OnMouseMove OnMouseUp",
        &own);
}

} // namespace ql::comp
