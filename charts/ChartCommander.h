#pragma once
// The chart's own tool bar: the mouse modes (zoom, move), the chart editor, the print
// preview, copying the chart as a picture and saving it as a picture file.
#include "CrtLang.h"

#include <QToolBar>

#include <functional>

class QAction;

namespace ql::charts {

class TChartView;

class TChartCommander : public QToolBar, public TLanguageForm {
    Q_OBJECT
public:
    // Asks for the picture file's name; empty when the user cancelled.
    using PictureNamePrompt = std::function<QString(QWidget* parent)>;
    // Shows a failure to the user.
    using MessagePrompt = std::function<void(QWidget* parent, const QString& caption, const QString& text)>;

    TChartCommander(TChartView* view, QWidget* parent = nullptr);

    void SetPrompts(PictureNamePrompt pictureName, MessagePrompt message);
    void retranslateUi() override;

    // Writes the chart as a picture (PNG, BMP or JPEG by the extension); false when it could
    // not be written, after telling the user.
    bool SavePicture(const QString& fileName);
    // Puts the chart on the clipboard as a picture.
    void CopyPicture();
    void ShowPrintPreview();

    QAction* ZoomAction;
    QAction* MoveAction;
    QAction* EditAction;
    QAction* PreviewAction;
    QAction* CopyAction;
    QAction* SaveAction;

signals:
    void EditRequested();

private:
    TChartView* m_view;
    PictureNamePrompt m_pictureName;
    MessagePrompt m_message;
};

// A tool bar shows an action's text as it stands ("Edit..." keeps its dots).
void SetActionText(QAction* action, const QString& text);

// The file dialog for a picture of the chart.
QString AskPictureFileName(QWidget* parent);

} // namespace ql::charts
