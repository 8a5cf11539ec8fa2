#pragma once
// The series gallery: the kinds of series with a small picture of each; the chosen kind
// starts the chart.
#include "ChartDocument.h"
#include "CrtLang.h"

#include <QDialog>

#include <optional>

class QListWidget;
class QPushButton;

namespace ql::charts {

class TSeriesGallery : public QDialog, public TLanguageForm {
    Q_OBJECT
public:
    explicit TSeriesGallery(QWidget* parent = nullptr);

    void retranslateUi() override;
    // The highlighted kind, if any.
    std::optional<SeriesKind> Chosen() const;
    void Choose(SeriesKind kind);

    QListWidget* KindList;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

// A picture of the kind, as the gallery and the editor show it.
QIcon SeriesKindIcon(SeriesKind kind);

// Shows the gallery; the chosen kind, or nothing when it was cancelled.
std::optional<SeriesKind> AskSeriesKind(QWidget* parent);

} // namespace ql::charts
