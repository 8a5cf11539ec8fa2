#pragma once
// What a sheet prints on: a device of some resolution with a page, on which a document of pages
// is begun, continued page by page and ended (or aborted). The model paints through the painter
// and knows nothing of printers; the printer itself (a real one or a PDF file) lives in a layer
// above, and tests keep their pages as images.
#include <QSize>
#include <QString>

class QPainter;

namespace ql {

class IXLPrintTarget {
public:
    virtual ~IXLPrintTarget() = default;

    // False when there is no printer to ask; the sheet then lays its pages out for a default one.
    virtual bool HasPrinter() const = 0;
    // Device pixels per inch across and down.
    virtual QSize Resolution() const = 0;
    // The printable page in device pixels; the painter's origin is its top-left corner.
    virtual QSize PageSize() const = 0;

    // Each answers false on failure and leaves the reason in ErrorText.
    virtual bool Begin(const QString& title) = 0;
    virtual bool NewPage() = 0;
    virtual bool End() = 0;
    // Ends the document without printing what was drawn, where the device allows it.
    virtual void Abort() = 0;
    // Valid between Begin and End (or Abort).
    virtual QPainter* Painter() = 0;
    virtual QString ErrorText() const = 0;
};

} // namespace ql
