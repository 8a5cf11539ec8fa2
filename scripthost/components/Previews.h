#pragma once
// The print preview: a document of pages that scripts draw (pictures, controls, rich text) in
// paper units, shown through Qt's print preview, printed, saved as PDF or in a file of its own;
// and the thumbnail preview, which shows the pages of a print preview small and turns to the page
// the user picks. Printer forms are the printer's own business here: their methods do nothing.
#include <QPicture>
#include <QPointer>
#include <QPrinter>
#include <QWidget>

#include <utility>
#include <vector>

class QGraphicsItem;
class QGraphicsView;

class QListWidget;
class QPainter;
class QPrintPreviewWidget;
class QTextDocument;

namespace ql::comp {

// TUnits ordinals: pixels of the screen (96 per inch), 0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch,
// twips (1/1440 inch), points (1/72 inch).
enum PreviewUnit { mmPixel, mmLoMetric, mmHiMetric, mmLoEnglish, mmHiEnglish, mmTWIPS, mmPoints };
// A value in one unit in another, rounded.
int convertUnits(double value, int from, int to);

class TPrintPreview : public QWidget {
    Q_OBJECT
public:
    explicit TPrintPreview(QWidget* parent = nullptr);
    ~TPrintPreview() override;

    int units = mmHiMetric;
    QString printJobTitle;
    int orientation = 0; // poPortrait
    // The paper in 0.01 mm (A4 until set).
    int paperWidth = 21000, paperHeight = 29700;
    int zoom() const;
    void setZoom(int percent);
    int zoomState() const { return m_zoomState; }
    void setZoomState(int state);

    int pageCount() const { return int(m_pages.size()); }
    // 1-based; 0 while there are no pages.
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    const QPicture& page(int index) const { return m_pages.at(size_t(index)); }
    // The paper in pixels of the screen: the coordinates pages are recorded in.
    QSize paperPixels() const;

    void beginDoc();
    void newPage();
    void endDoc();
    void abort();
    void clear();
    bool beginEdit(int page);
    void endEdit();
    bool drawing() const { return m_painter != nullptr; }

    // Drawing on the page being drawn (a new one when none is); positions in Units.
    void paintImage(int x, int y, const QImage& image);
    // Lays a document out inside a rectangle from a character offset, over as many pages as it
    // needs up to maxPages (0: no limit); the pages it filled, and in offset where it stopped.
    int paintRichText(const QRect& rect, const QTextDocument& source, int maxPages, int& offset);

    QPoint clientToPaper(QPoint at) const;
    QPoint paperToClient(QPoint at) const;

    // To the system's printer; false when there is none.
    bool print(int first, int last);
    bool saveAsPdf(const QString& fileName) const;
    bool saveToFile(const QString& fileName) const;
    bool loadFromFile(const QString& fileName);
    // Draws the pages first..last (0-based) on a printer or a PDF writer.
    void render(QPagedPaintDevice& device, int first, int last) const;
    // Shows the pages again (after drawing, a new paper, a new zoom).
    void refresh();

signals:
    void pagesChanged();

private:
    void startPage(int index);
    void finishPage();
    double unitScale() const; // screen pixels per unit
    std::pair<QGraphicsView*, const QGraphicsItem*> shownPage() const;
    QPrinter m_printer;
    QPrintPreviewWidget* m_view;
    std::vector<QPicture> m_pages;
    int m_current = 0;
    int m_zoomState = 3; // zsZoomToFit
    // The page being drawn.
    QPainter* m_painter = nullptr;
    QPicture m_recording;
    int m_recordingIndex = -1;
};

class TThumbnailPreview : public QWidget {
    Q_OBJECT
public:
    explicit TThumbnailPreview(QWidget* parent = nullptr);

    TPrintPreview* printPreview() const { return m_preview; }
    void setPrintPreview(TPrintPreview* preview);
    int zoom = 10; // percent of the paper
    void setZoom(int percent);
    // Draws the thumbnails again from the preview's pages.
    void rebuild();

private:
    QPointer<TPrintPreview> m_preview;
    QListWidget* m_list;
    QMetaObject::Connection m_watch;
};

// Declares TPrintPreview and TThumbnailPreview.
void declarePreviewClasses();

} // namespace ql::comp
