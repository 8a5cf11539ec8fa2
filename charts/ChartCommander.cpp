/*
 * A tool bar that drives one chart view. Its two mode actions sit in one exclusive action group
 * and switch the view's mouse mode. The other actions emit EditRequested or picture the view, by
 * grabbing it for the clipboard or a file, or by rendering it onto printer pages. Saving asks for
 * a file name and reports a failure through the prompts that SetPrompts installs, or through the
 * standard file dialog and message box when none is set. Every action is created with an empty
 * text, and retranslateUi fills all of them in.
 */
#include "ChartCommander.h"

#include "ChartView.h"

#include "About.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace ql::charts {

TChartCommander::TChartCommander(TChartView* view, QWidget* parent)
    : QToolBar(parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("TeeCommander1"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);

    // An action group is exclusive by default, so checking one mode unchecks the other; the first
    // check follows the view's current mode.
    auto* modes = new QActionGroup(this);
    // The actions start without text. retranslateUi at the end of the constructor names them, so
    // it must run only after all six exist.
    ZoomAction = addAction(QString());
    ZoomAction->setCheckable(true);
    ZoomAction->setChecked(view->Mode() == TChartView::MouseMode::Zoom);
    modes->addAction(ZoomAction);
    MoveAction = addAction(QString());
    MoveAction->setCheckable(true);
    MoveAction->setChecked(view->Mode() == TChartView::MouseMode::Move);
    modes->addAction(MoveAction);
    addSeparator();
    EditAction = addAction(QString());
    PreviewAction = addAction(QString());
    CopyAction = addAction(QString());
    SaveAction = addAction(QString());

    connect(ZoomAction, &QAction::triggered, this, [this] { m_view->SetMouseMode(TChartView::MouseMode::Zoom); });
    connect(MoveAction, &QAction::triggered, this, [this] { m_view->SetMouseMode(TChartView::MouseMode::Move); });
    connect(EditAction, &QAction::triggered, this, &TChartCommander::EditRequested);
    connect(PreviewAction, &QAction::triggered, this, &TChartCommander::ShowPrintPreview);
    connect(CopyAction, &QAction::triggered, this, &TChartCommander::CopyPicture);
    // An installed prompt replaces the file dialog. An empty name means the user cancelled, and
    // nothing is written.
    connect(SaveAction, &QAction::triggered, this, [this] {
        const QString name = m_pictureName ? m_pictureName(this) : AskPictureFileName(this);
        if (!name.isEmpty())
            SavePicture(name);
    });
    retranslateUi();
}

void TChartCommander::SetPrompts(PictureNamePrompt pictureName, MessagePrompt message)
{
    m_pictureName = std::move(pictureName);
    m_message = std::move(message);
}

void TChartCommander::retranslateUi()
{
    SetActionText(ZoomAction, QCoreApplication::translate("TChartCommander", "Масштаб"));
    ZoomAction->setToolTip(QCoreApplication::translate(
        "TChartCommander", "Протяните мышью рамку, чтобы увеличить; правая кнопка показывает всю диаграмму"));
    SetActionText(MoveAction, QCoreApplication::translate("TChartCommander", "Сдвиг"));
    MoveAction->setToolTip(QCoreApplication::translate("TChartCommander", "Двигайте диаграмму мышью"));
    SetActionText(EditAction, QCoreApplication::translate("TChartCommander", "Правка..."));
    SetActionText(PreviewAction, QCoreApplication::translate("TChartCommander", "Просмотр печати..."));
    SetActionText(CopyAction, QCoreApplication::translate("TChartCommander", "Копировать"));
    SetActionText(SaveAction, QCoreApplication::translate("TChartCommander", "Сохранить рисунок..."));
}

bool TChartCommander::SavePicture(const QString& fileName)
{
    // grab() paints the view into a pixmap, and QPixmap::save chooses PNG, BMP or JPEG from the
    // file name's extension.
    if (m_view->grab().save(fileName))
        return true;
    const QString caption = ApplicationTitle();
    const QString text
        = QCoreApplication::translate("TChartCommander", "Не удалось сохранить рисунок в файл «%1».").arg(fileName);
    // The failure goes to the installed message prompt when there is one, otherwise to a warning
    // box, and the caller then gets false.
    if (m_message)
        m_message(this, caption, text);
    else
        QMessageBox::warning(this, caption, text);
    return false;
}

void TChartCommander::CopyPicture()
{
    QGuiApplication::clipboard()->setPixmap(m_view->grab());
}

void TChartCommander::ShowPrintPreview()
{
    // Printer pixels are far finer than screen pixels, so the render below scales the view up to
    // the page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    // The preview asks for the pages each time it redraws. The viewport's area is scaled into the
    // page's paintable size at the printer's resolution, keeping its aspect ratio.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        QPainter painter(target);
        const QRect page = target->pageLayout().paintRectPixels(target->resolution());
        m_view->render(
            &painter, QRectF(0, 0, page.width(), page.height()), m_view->viewport()->rect(), Qt::KeepAspectRatio);
    });
    preview.exec();
}

void SetActionText(QAction* action, const QString& text)
{
    action->setText(text);
    // Setting the icon text explicitly stops Qt from deriving it from the text, which would strip
    // a trailing ellipsis.
    action->setIconText(text);
}

QString AskPictureFileName(QWidget* parent)
{
    QFileDialog dialog(parent, QCoreApplication::translate("TChartCommander", "Сохранить рисунок"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({ QCoreApplication::translate("TChartCommander", "Рисунок PNG (*.png)"),
        QCoreApplication::translate("TChartCommander", "Рисунок BMP (*.bmp)"),
        QCoreApplication::translate("TChartCommander", "Рисунок JPEG (*.jpg *.jpeg)") });
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // A name typed without an extension takes the chosen kind's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // For a filter such as "(*.jpg *.jpeg)", the text after the first "*." up to the next
        // space, with any ')' removed, gives "jpg"; "(*.png)" gives "png".
        const qsizetype star = filter.indexOf(QLatin1String("*."));
        if (star >= 0)
            dialog.setDefaultSuffix(filter.mid(star + 2).section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(')')));
    });
    // Cancelling, or accepting with no file, yields an empty name, as PictureNamePrompt expects.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace ql::charts
