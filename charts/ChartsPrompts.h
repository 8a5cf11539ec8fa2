#pragma once
// Everything the viewer asks the user. The main window asks through these, so that tests
// answer in place of the user; Dialogs() gives the real dialogs.
#include "ChartDocument.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace ql::charts {

struct ChartsPrompts {
    // The series gallery: the chosen kind, nothing when cancelled.
    std::function<std::optional<SeriesKind>(QWidget* parent)> ChooseSeries;
    // Chart file dialogs, starting in the folder; an empty name when cancelled.
    std::function<QString(QWidget* parent, const QString& folder)> OpenChartName;
    std::function<QString(QWidget* parent, const QString& folder)> SaveChartName;
    // A message box with one OK button; a null parent gives a box without owner window.
    std::function<void(QWidget* parent, const QString& caption, const QString& text)> ShowMessage;

    static ChartsPrompts Dialogs();
};

} // namespace ql::charts
