#pragma once
// A print target that keeps every printed page as an image, and a log of the calls a job made,
// so that tests can look at pages without a printer. Failures can be injected at any step.
#include "XLPrintTarget.h"

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

namespace ql::printtest {

class ImagePrintTarget : public IXLPrintTarget {
public:
    ImagePrintTarget(QSize dpi, QSize page)
        : Dpi(dpi)
        , Page(page)
    {
    }

    bool HasPrinter() const override { return Present; }
    QSize Resolution() const override { return Dpi; }
    QSize PageSize() const override { return Page; }

    bool Begin(const QString& title) override
    {
        Log += "begin(" + title.toStdString() + ")";
        if (FailBegin) {
            m_error = QStringLiteral("out of paper");
            return false;
        }
        StartPage();
        return true;
    }
    bool NewPage() override
    {
        Log += " new";
        if (int(Pages.size()) == FailNewPageAfter) {
            m_error = QStringLiteral("paper jam");
            return false;
        }
        m_painter.end();
        StartPage();
        return true;
    }
    bool End() override
    {
        Log += " end";
        m_painter.end();
        return true;
    }
    void Abort() override
    {
        Log += " abort";
        if (m_painter.isActive())
            m_painter.end();
    }
    QPainter* Painter() override { return m_painter.isActive() ? &m_painter : nullptr; }
    QString ErrorText() const override { return m_error; }

    QSize Dpi;
    QSize Page;
    bool Present = true;
    bool FailBegin = false;
    // NewPage fails when this many pages were begun.
    int FailNewPageAfter = -1;
    std::vector<QImage> Pages;
    std::string Log;

private:
    void StartPage()
    {
        QImage image(Page, QImage::Format_RGB32);
        image.fill(Qt::white);
        // 39.37 inches per metre: Qt's font sizes in points then match the device.
        image.setDotsPerMeterX(int(Dpi.width() * 10000 / 254));
        image.setDotsPerMeterY(int(Dpi.height() * 10000 / 254));
        Pages.push_back(image);
        m_painter.begin(&Pages.back());
    }

    QPainter m_painter;
    QString m_error;
};

} // namespace ql::printtest
