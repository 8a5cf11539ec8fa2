/*
 * Builds and runs the cell properties dialog: six tab pages (value class, editor and format;
 * alignment, styles and merging; background colour; font; borders and frame; a hidden Based On
 * page) over one target, which may be a cell, a base style or a style. SetTarget loads every
 * designer group into the controls, with m_loading keeping those loads from counting as edits.
 * Each user edit calls Mark, which adds its group to m_changes and enables Apply. ApplyChanges
 * writes the marked groups in group order, inside one sheet change where the target has a sheet,
 * then clears the marks. Four colour panels share one drop-down colour box, which remembers the
 * panel it opened for and writes its pick back there.
 */
#include "XLCellDesigner.h"

#include "FontBoxes.h"
#include "SpeedButtons.h"
#include "XLColorBox.h"
#include "XLColorPanel.h"
#include "XLDesignerPictures.h"
#include "XLPopupPanel.h"
#include "XLValues.h"

#include "EditMask.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ql {

namespace {

// Looks up text in the same context that the QT_TRANSLATE_NOOP tables are marked with, so captions
// stored untranslated in those tables get translated when shown.
QString Tr(const char* text)
{
    return QCoreApplication::translate("TXLCellDesigner", text);
}

// The names of the first nine registered value classes, in registration order.
const char* const ClassNames[] = {
    QT_TRANSLATE_NOOP("TXLCellDesigner", "Текст"),
    QT_TRANSLATE_NOOP("TXLCellDesigner", "Многостроч. текст"),
    QT_TRANSLATE_NOOP("TXLCellDesigner", "Целое"),
    QT_TRANSLATE_NOOP("TXLCellDesigner", "Десятичное"),
    QT_TRANSLATE_NOOP("TXLCellDesigner", "Валюта"),
    QT_TRANSLATE_NOOP("TXLCellDesigner", "Дата и время"),
    QT_TRANSLATE_NOOP("TXLCellDesigner", "Логическое"),
    QT_TRANSLATE_NOOP("TXLCellDesigner", "Рисунок"),
    QT_TRANSLATE_NOOP("TXLCellDesigner", "Ссылка"),
};

// Group numbers of the buttons: each side on its own, then the line widths and the frames.
constexpr int SideGroupFirst = 1;
// Sides take groups 1 to 8 (SideGroupFirst plus the side number), so these two numbers lie outside
// that range and each forms one shared group.
constexpr int WidthGroup = 20;
constexpr int FrameGroup = 30;

// The & letter in text moves the focus to buddy.
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QCheckBox* CheckBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QComboBox* ChoiceList(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

} // namespace

TXLCellDesigner::TXLCellDesigner(QWidget* parent)
    : QDialog(parent)
{
    FormCreate();
}

TXLCellDesigner::~TXLCellDesigner()
{
    // The drop-down holds its colour box while open; it goes first, before the panels it reports to.
    if (m_dropDown && m_dropDown->IsOpen())
        delete m_dropDown->PopupWindow();
}

void TXLCellDesigner::FormCreate()
{
    setObjectName(QStringLiteral("XLCellDesigner"));
    // Set before the pages are built, because BuildBorderPage gives the line colour panel this
    // colour; new sides get black, width 1, matching the first width button held down.
    m_pen = XLLine(clBlack, 1);
    // Made before the pages, as MakeButton hands these pictures to every button.
    m_pictures = XLMakeDesignerPictures(this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    // Each entry names a page, its caption and the member that fills it; tabs are added in this
    // order, so Based On is last.
    const struct {
        const char* name;
        const char* caption;
        void (TXLCellDesigner::*build)(QWidget*);
    } pages[] = {
        { "TSFormat", QT_TRANSLATE_NOOP("TXLCellDesigner", "Формат"), &TXLCellDesigner::BuildFormatPage },
        { "TSAlign", QT_TRANSLATE_NOOP("TXLCellDesigner", "Выравнивание"), &TXLCellDesigner::BuildAlignPage },
        { "TSColor", QT_TRANSLATE_NOOP("TXLCellDesigner", "Цвет"), &TXLCellDesigner::BuildColorPage },
        { "TSFont", QT_TRANSLATE_NOOP("TXLCellDesigner", "Шрифт"), &TXLCellDesigner::BuildFontPage },
        { "TSBorder", QT_TRANSLATE_NOOP("TXLCellDesigner", "Граница"), &TXLCellDesigner::BuildBorderPage },
        { "TSBasedOn", "Based On", &TXLCellDesigner::BuildBasedOnPage },
    };
    for (const auto& p : pages) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(QString::fromLatin1(p.name));
        (this->*p.build)(page);
        m_pages->addTab(page, Tr(p.caption));
    }
    // The last tab, Based On, is built and loaded but never shown.
    m_pages->setTabVisible(m_pages->count() - 1, false);
    // currentChanged comes after the tab has already switched. When PagesChanging refuses, the
    // previous tab is put back with the tab widget's signals blocked, so this handler does not run
    // again for that switch; m_lastPage holds the last accepted index.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (PagesChanging()) {
            m_lastPage = index;
            return;
        }
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(m_lastPage);
    });
    // The shared drop-down for the four colour panels; it is opened only from their OnPopup.
    BuildColorDropDown();

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BOk"));
    m_ok->setDefault(true);
    m_close = new QPushButton(QCoreApplication::translate("TXLCellDesigner", "Закрыть"), this);
    m_close->setObjectName(QStringLiteral("BClose"));
    m_apply = new QPushButton(QCoreApplication::translate("TXLCellDesigner", "Применить"), this);
    m_apply->setObjectName(QStringLiteral("BApply"));
    // OK closes only when every marked group was written; after an error the message is shown and
    // the dialog stays open with its changes still marked.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (ApplyReported())
            accept();
    });
    // Close writes nothing; marks not yet applied go with the dialog.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &TXLCellDesigner::BApplyClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    buttons->addWidget(m_apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // Starts empty: no title, every tab disabled and Apply off until SetTarget gets a target.
    SetTarget(nullptr);
}

// ---- Pages ----

void TXLCellDesigner::BuildFormatPage(QWidget* page)
{
    // One row per registered value class, in the manager's order; each row keeps its class pointer
    // as a number under UserRole, which SelectCellClass and ShowValueClass read back to compare
    // classes.
    m_classList = new QListWidget(page);
    m_classList->setObjectName(QStringLiteral("LBClass"));
    TXLManager& manager = XLManager();
    for (int i = 0; i < manager.GetCellClassCount(); ++i) {
        const TXLCellClass cellClass = manager.GetCellClass(i);
        auto* item = new QListWidgetItem(ClassCaption(cellClass), m_classList);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(cellClass)));
    }
    // A click and a row change can both arrive for one choice; SelectCellClass returns early once
    // the class equals m_valueClass, so the class is applied and marked once.
    connect(m_classList, &QListWidget::itemClicked, this, &TXLCellDesigner::SelectCellClass);
    connect(m_classList, &QListWidget::currentRowChanged, this, &TXLCellDesigner::ClassChanged);

    m_editorPanel = new QWidget(page);
    m_editorPanel->setObjectName(QStringLiteral("PanelEditor"));
    m_editorList = new QListWidget(m_editorPanel);
    m_editorList->setObjectName(QStringLiteral("LBEditor"));
    // Rows are filled by ShowValueClass under m_loading, so only a user's choice marks the Control
    // group.
    connect(m_editorList, &QListWidget::currentRowChanged, this, &TXLCellDesigner::EditClassChanged);
    auto* editorLayout = new QVBoxLayout(m_editorPanel);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(
        BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "&Редактор"), m_editorList, m_editorPanel));
    editorLayout->addWidget(m_editorList);

    m_formatPanel = new QWidget(page);
    m_formatPanel->setObjectName(QStringLiteral("PanelFormat"));
    m_sample = new QLineEdit(m_formatPanel);
    m_sample->setObjectName(QStringLiteral("ESample"));
    // The sample is output only, refreshed by ShowSample.
    m_sample->setReadOnly(true);
    m_formatBox = new TProPickBox(m_formatPanel);
    m_formatBox->setObjectName(QStringLiteral("CBFormat"));
    m_formatBox->SetStyle(TProPickBox::csSimple);
    // Formats are told apart by letter case ("MM" months, "mm" minutes).
    if (QCompleter* completer = m_formatBox->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    m_formatBox->setMinimumHeight(120);
    // Typing into the format box and picking one of its listed formats both go to FormatChanged.
    connect(m_formatBox, &QComboBox::editTextChanged, this, &TXLCellDesigner::FormatChanged);
    m_formatBox->OnClick = [this](QObject*) { FormatChanged(); };
    auto* formatLayout = new QVBoxLayout(m_formatPanel);
    formatLayout->setContentsMargins(0, 0, 0, 0);
    formatLayout->addWidget(
        BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "&Пример"), m_sample, m_formatPanel));
    formatLayout->addWidget(m_sample);
    formatLayout->addWidget(
        BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "&Формат"), m_formatBox, m_formatPanel));
    formatLayout->addWidget(m_formatBox, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "&Тип"), m_classList, page));
    left->addWidget(m_classList);
    auto* right = new QVBoxLayout;
    right->addWidget(m_editorPanel);
    right->addWidget(m_formatPanel, 1);
    right->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
}

void TXLCellDesigner::BuildAlignPage(QWidget* page)
{
    m_horzAlign = ChoiceList(QStringLiteral("CBHorzAlign"),
        { QCoreApplication::translate("TXLCellDesigner", "Влево"),
            QCoreApplication::translate("TXLCellDesigner", "Вправо"),
            QCoreApplication::translate("TXLCellDesigner", "По центру") },
        page);
    m_vertAlign = ChoiceList(QStringLiteral("CBVertAlign"),
        { QCoreApplication::translate("TXLCellDesigner", "Вверх"),
            QCoreApplication::translate("TXLCellDesigner", "Вниз"),
            QCoreApplication::translate("TXLCellDesigner", "По центру") },
        page);
    m_wrapMode = ChoiceList(QStringLiteral("CBWrapMode"),
        { QCoreApplication::translate("TXLCellDesigner", "Вырезанный / Рисунок как есть"),
            QCoreApplication::translate("TXLCellDesigner", "Эллипс / Масштабировать рисунок"),
            QCoreApplication::translate("TXLCellDesigner", "Перенос по словам/ Растягивать рисунок") },
        page);
    // activated is sent only for a choice the user makes, not when the lists are set from code, so
    // setting them from code never marks Layout.
    for (QComboBox* list : { m_horzAlign, m_vertAlign, m_wrapMode })
        connect(list, &QComboBox::activated, this, &TXLCellDesigner::LayoutChanged);
    m_indent = new QSpinBox(page);
    m_indent->setObjectName(QStringLiteral("EIndent"));
    m_indent->setRange(0, 32767);
    m_indent->setValue(0);
    // valueChanged also comes from values set in code; only the m_loading and target checks in
    // Mark keep those from marking Layout.
    connect(m_indent, &QSpinBox::valueChanged, this, &TXLCellDesigner::IndentChanging);

    auto* align = new QGroupBox(QCoreApplication::translate("TXLCellDesigner", "Выравнивание"), page);
    auto* alignLayout = new QGridLayout(align);
    alignLayout->addWidget(
        BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "По &горизонтали:"), m_horzAlign, align), 0, 0);
    alignLayout->addWidget(m_horzAlign, 0, 1);
    alignLayout->addWidget(
        BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "&Отступ:"), m_indent, align), 0, 2);
    alignLayout->addWidget(m_indent, 0, 3);
    alignLayout->addWidget(
        BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "По &вертикали:"), m_vertAlign, align), 1, 0);
    alignLayout->addWidget(m_vertAlign, 1, 1);
    alignLayout->addWidget(
        BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "&Перенос:"), m_wrapMode, align), 2, 0);
    alignLayout->addWidget(m_wrapMode, 2, 1, 1, 3);

    auto* styles = new QGroupBox(QCoreApplication::translate("TXLCellDesigner", "Стиль"), page);
    m_protect
        = CheckBox(QStringLiteral("CBProtect"), QCoreApplication::translate("TXLCellDesigner", "&Защищённый"), styles);
    m_extHint = CheckBox(
        QStringLiteral("CBExtHint"), QCoreApplication::translate("TXLCellDesigner", "Событие \"подсказка\""), styles);
    m_hidden = CheckBox(QStringLiteral("CBHidden"), QCoreApplication::translate("TXLCellDesigner", "&Скрытый"), styles);
    m_notify = CheckBox(
        QStringLiteral("CBNotify"), QCoreApplication::translate("TXLCellDesigner", "Событие \"выбор\""), styles);
    m_readOnly = CheckBox(
        QStringLiteral("CBReadOnly"), QCoreApplication::translate("TXLCellDesigner", "&Только для чтения"), styles);
    auto* stylesLayout = new QVBoxLayout(styles);
    for (QCheckBox* box : { m_protect, m_extHint, m_hidden, m_notify, m_readOnly }) {
        stylesLayout->addWidget(box);
        // clicked, unlike toggled, is not sent by setChecked, so only a user's click marks Styles;
        // the same holds for the merge box below.
        connect(box, &QCheckBox::clicked, this, &TXLCellDesigner::StylesChanged);
    }
    // Present for the stored bits, not shown.
    for (QCheckBox* box : { m_hidden, m_notify, m_readOnly })
        box->hide();

    auto* other = new QGroupBox(QCoreApplication::translate("TXLCellDesigner", "Прочее"), page);
    m_merged
        = CheckBox(QStringLiteral("CBMerged"), QCoreApplication::translate("TXLCellDesigner", "&Объединить"), other);
    connect(m_merged, &QCheckBox::clicked, this, &TXLCellDesigner::CBMergedClick);
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(m_merged);

    auto* lower = new QHBoxLayout;
    lower->addWidget(styles, 1);
    lower->addWidget(other, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(align);
    layout->addLayout(lower);
    layout->addStretch();
}

void TXLCellDesigner::BuildColorPage(QWidget* page)
{
    m_colors = new TXLColorBox(page);
    m_colors->setObjectName(QStringLiteral("Colors"));
    m_colors->setFixedSize(TXLColorBox::DefaultWidth, TXLColorBox::DefaultHeight);
    // A change of the active colour and a click on it both repaint the previews and mark Color; a
    // double click edits the palette entry.
    m_colors->OnChange = [this](QObject*) { ColorsChange(); };
    m_colors->OnClick = [this](QObject*) { ColorsChange(); };
    m_colors->OnDblClick = [this](QObject*) { ColorsDblClick(); };
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QCoreApplication::translate("TXLCellDesigner", "Цвет фона"), page));
    layout->addWidget(m_colors);
    layout->addStretch();
}

void TXLCellDesigner::BuildFontPage(QWidget* page)
{
    m_fontBox = new TFontBox(page);
    m_fontBox->setObjectName(QStringLiteral("FontBox"));
    m_outlineBox = new TFontOutlineBox(page);
    m_outlineBox->setObjectName(QStringLiteral("OutlineBox"));
    m_sizeBox = new TFontSizeBox(page);
    m_sizeBox->setObjectName(QStringLiteral("SizeBox"));
    for (TProPickBox* box : std::initializer_list<TProPickBox*> { m_fontBox, m_outlineBox, m_sizeBox }) {
        box->SetStyle(TProPickBox::csSimple);
        box->setMinimumHeight(140);
    }
    m_fontBox->setMinimumWidth(170);
    m_outlineBox->setMinimumWidth(130);
    m_sizeBox->setFixedWidth(56);
    // The font box is given its outline and size boxes, and FontChanged reads the combined choice
    // through SelFont.
    m_fontBox->SetOutlineBox(m_outlineBox);
    m_fontBox->SetSizeBox(m_sizeBox);
    m_fontBox->OnFontChange = [this](QObject*) { FontChanged(); };

    // Both previews share this look: sample text on a white, framed panel; ColorsChange later
    // replaces the white with the chosen background.
    const auto previewLabel = [page](const QString& name) {
        auto* label = new QLabel(QStringLiteral("AaBbYyZz"), page);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        // A styled frame is drawn on all four sides; a plain sunken panel draws its right and
        // bottom edges in the light colour, which the white inside swallows.
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setAutoFillBackground(true);
        label->setMinimumWidth(150);
        label->setFixedHeight(56);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        label->setPalette(palette);
        return label;
    };
    m_preview = previewLabel(QStringLiteral("Preview"));
    m_underline = CheckBox(
        QStringLiteral("CBUnderline"), QCoreApplication::translate("TXLCellDesigner", "&Подчеркнутый"), page);
    m_strikeOut
        = CheckBox(QStringLiteral("CBStrikeOut"), QCoreApplication::translate("TXLCellDesigner", "&Зачёркнутый"), page);
    for (QCheckBox* box : { m_underline, m_strikeOut })
        connect(box, &QCheckBox::clicked, this, &TXLCellDesigner::FontChanged);
    m_textColor = new TXLColorPanel(page);
    m_textColor->setObjectName(QStringLiteral("PanelTColor"));
    // OnPopup may come from the panel or from a child of it; PopupColor accepts either.
    m_textColor->OnPopup = [this](QObject* sender) { PopupColor(sender); };
    // OnExit passes a sender; the exit handlers act only for a null sender, which Colors2Change
    // passes after a pick in the drop-down.
    m_textColor->OnExit = [this](QObject* sender) { PanelTColorExit(sender); };

    m_errorControls = new QWidget(page);
    m_errorControls->setObjectName(QStringLiteral("ErrorColorControls"));
    m_errorColor = new TXLColorPanel(m_errorControls);
    m_errorColor->setObjectName(QStringLiteral("PanelEColor"));
    // Error text starts red, as the error preview takes its text colour from this panel.
    m_errorColor->SetColor(clRed);
    m_errorColor->OnPopup = [this](QObject* sender) { PopupColor(sender); };
    m_errorColor->OnExit = [this](QObject* sender) { PanelEColorExit(sender); };
    m_errorPreview = previewLabel(QStringLiteral("ErrorPreview"));
    // The error preview lives inside m_errorControls beside the error colour panel, so the two can
    // be shown or hidden together.
    m_errorPreview->setParent(m_errorControls);
    auto* errorLayout = new QGridLayout(m_errorControls);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->addWidget(
        BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "&Ошиб. текст:"), m_errorColor, m_errorControls), 0,
        0);
    errorLayout->addWidget(m_errorColor, 0, 1);
    errorLayout->addWidget(m_errorPreview, 1, 0, 1, 2);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_fontBox, 3);
    boxes->addWidget(m_outlineBox, 2);
    boxes->addWidget(m_sizeBox);
    auto* effects = new QGridLayout;
    effects->addWidget(m_underline, 0, 0, 1, 2);
    effects->addWidget(m_strikeOut, 1, 0, 1, 2);
    effects->addWidget(
        BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "&Обычный текст:"), m_textColor, page), 2, 0);
    effects->addWidget(m_textColor, 2, 1);
    effects->setRowStretch(3, 1);
    auto* lower = new QHBoxLayout;
    lower->addLayout(effects);
    auto* previews = new QVBoxLayout;
    previews->addWidget(m_preview);
    previews->addWidget(m_errorControls);
    previews->addStretch();
    lower->addLayout(previews, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(boxes, 1);
    layout->addLayout(lower);
}

// Every button shares m_pictures and the fixed default size. A group other than 0 joins the button
// to that group with AllowAllUp, so clicking the button that is down lets it up; group 0 leaves a
// plain click button.
TSpeedButtons* TXLCellDesigner::MakeButton(QWidget* parent, const QString& name, int picture, int group)
{
    auto* button = new TSpeedButtons(parent);
    button->setObjectName(name);
    button->setFixedSize(TSpeedButtons::DefaultWidth, TSpeedButtons::DefaultHeight);
    button->SetImages(m_pictures);
    button->SetImgIndex(picture);
    if (group != 0) {
        button->SetGroupIndex(group);
        button->SetAllowAllUp(true);
    }
    return button;
}

void TXLCellDesigner::BuildBorderPage(QWidget* page)
{
    // Button s stands for TXLSide(s): its picture is dpSideFirst + s, its group SideGroupFirst +
    // s, and SideSet, RefreshSides and the layout below all find buttons by side number, so the
    // names follow that order.
    static const char* const sideNames[]
        = { "SBLeft", "SBTop", "SBRight", "SBBottom", "SBBias1", "SBBias2", "SBHInside", "SBVInside" };
    for (int s = 0; s < 8; ++s) {
        TSpeedButtons* button
            = MakeButton(page, QString::fromLatin1(sideNames[s]), dpSideFirst + s, SideGroupFirst + s);
        button->OnClick = [this](QObject* sender) { SideSet(sender); };
        m_sideButtons[size_t(s)] = button;
    }
    // The four quick buttons have no group and set several sides at once; they do not stay down.
    TSpeedButtons* all = MakeButton(page, QStringLiteral("SBAll"), dpAll, 0);
    all->OnClick = [this](QObject*) { SBAllClick(); };
    TSpeedButtons* inside = MakeButton(page, QStringLiteral("SBInside"), dpInside, 0);
    inside->OnClick = [this](QObject*) { SBInsideClick(); };
    TSpeedButtons* outside = MakeButton(page, QStringLiteral("SBOutside"), dpOutside, 0);
    outside->OnClick = [this](QObject*) { SBBorderClick(); };
    TSpeedButtons* none = MakeButton(page, QStringLiteral("SBNoLines"), dpNoLines, 0);
    none->OnClick = [this](QObject*) { SBGridClick(); };
    // Width button w sets pen width w + 1 (1 to 3); sharing one group, at most one of them is
    // down.
    for (int w = 0; w < 3; ++w) {
        TSpeedButtons* button = MakeButton(page, QStringLiteral("SBWidth%1").arg(w + 1), dpWidthFirst + w, WidthGroup);
        button->OnClick = [this](QObject* sender) { SelectLineWidth(sender); };
        m_widthButtons[size_t(w)] = button;
    }
    // Width 1 starts down, matching m_pen.
    m_widthButtons[0]->SetDown(true);
    // Frame button f stands for TXLFrame(f) with picture dpFrameFirst + f; button 0, "none", has
    // no picture and shows its caption on a wider button instead, so dpFrameFirst + 0 is never
    // asked for.
    for (int f = 0; f < 7; ++f) {
        TSpeedButtons* button
            = MakeButton(page, QStringLiteral("SBFrame%1").arg(f), f == 0 ? -1 : dpFrameFirst + f, FrameGroup);
        if (f == 0) {
            button->SetImages(nullptr);
            button->SetCaption(QCoreApplication::translate("TXLCellDesigner", "Нет"));
            button->SetDrawTxt(true);
            button->setFixedWidth(36);
        }
        button->OnClick = [this](QObject* sender) { SelectFrame(sender); };
        m_frameButtons[size_t(f)] = button;
    }
    // The "none" frame starts down.
    m_frameButtons[0]->SetDown(true);

    m_lineColor = new TXLColorPanel(page);
    m_lineColor->setObjectName(QStringLiteral("PanelLColor"));
    // The line colour panel starts at the pen's colour; PanelLColorExit copies later picks back
    // into the pen.
    m_lineColor->SetColor(m_pen.Color);
    m_lineColor->OnPopup = [this](QObject* sender) { PopupColor(sender); };
    m_lineColor->OnExit = [this](QObject* sender) { PanelLColorExit(sender); };

    m_bordersBox = new TXLBordersBox(page);
    m_bordersBox->setObjectName(QStringLiteral("BordersBox"));
    // Painting and hit testing both work from this size: sides at 5 and 125 across, 5 and 91 down,
    // inner lines at 65 and 48.
    m_bordersBox->setFixedSize(130, 96);
    m_bordersBox->OnPaint = [this](QPainter& painter) { BordersBoxPaint(painter); };
    m_bordersBox->OnMouseDown
        = [this](Qt::MouseButton button, QPoint point, bool dbl) { BordersBoxMouseDown(button, point, dbl); };

    m_gridControls = new QWidget(page);
    m_gridControls->setObjectName(QStringLiteral("GridColorControls"));
    m_gridColor = new TXLColorPanel(m_gridControls);
    m_gridColor->setObjectName(QStringLiteral("PanelGColor"));
    m_gridColor->OnPopup = [this](QObject* sender) { PopupColor(sender); };
    m_gridColor->OnExit = [this](QObject* sender) { PanelGColorExit(sender); };
    auto* gridLayout = new QHBoxLayout(m_gridControls);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(
        BuddyLabel(QCoreApplication::translate("TXLCellDesigner", "Цвет линий:"), m_gridColor, m_gridControls));
    gridLayout->addWidget(m_gridColor);
    gridLayout->addStretch();

    // The side buttons stand around the preview where their sides are.
    auto* quick = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { none, outside, inside, all })
        quick->addWidget(w);
    quick->addStretch();
    auto* leftColumn = new QVBoxLayout;
    for (TXLSide s : { sTop, sHInside, sBottom, sBias1 })
        leftColumn->addWidget(m_sideButtons[s]);
    leftColumn->addStretch();
    auto* bottomRow = new QHBoxLayout;
    for (TXLSide s : { sLeft, sVInside, sRight, sBias2 })
        bottomRow->addWidget(m_sideButtons[s]);
    bottomRow->addStretch();
    auto* lines = new QGroupBox(QCoreApplication::translate("TXLCellDesigner", "Линия"), page);
    auto* linesLayout = new QVBoxLayout(lines);
    for (TSpeedButtons* b : m_widthButtons)
        linesLayout->addWidget(b);
    linesLayout->addWidget(m_lineColor);
    linesLayout->addStretch();

    // A 3 by 3 grid: quick buttons above the box, the horizontal-side buttons in a column to its
    // left, the vertical-side buttons in a row below it.
    auto* preview = new QGridLayout;
    preview->addLayout(quick, 0, 1);
    preview->addLayout(leftColumn, 1, 0);
    preview->addWidget(m_bordersBox, 1, 1);
    preview->addLayout(bottomRow, 2, 1);
    auto* upper = new QHBoxLayout;
    upper->addLayout(preview);
    upper->addWidget(lines);
    upper->addStretch();

    auto* frames = new QGroupBox(QCoreApplication::translate("TXLCellDesigner", "Рамка"), page);
    auto* framesLayout = new QHBoxLayout(frames);
    for (TSpeedButtons* b : m_frameButtons)
        framesLayout->addWidget(b);
    framesLayout->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(upper);
    layout->addWidget(frames);
    layout->addWidget(m_gridControls);
    layout->addStretch();
}

void TXLCellDesigner::BuildBasedOnPage(QWidget* page)
{
    m_styleList = new QListWidget(page);
    m_styleList->setObjectName(QStringLiteral("LBStyles"));
    // Only the style list marks Based On; the group list is not connected to anything.
    connect(m_styleList, &QListWidget::itemClicked, this, &TXLCellDesigner::LBStylesClick);
    m_groupList = new QListWidget(page);
    m_groupList->setObjectName(QStringLiteral("LBGroups"));
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(m_styleList);
    layout->addWidget(m_groupList);
}

void TXLCellDesigner::BuildColorDropDown()
{
    // The drop-down belongs to the dialog, and the colour box inside it is inset by the frame
    // width on each side, so the panel is the box's size plus two frame widths each way.
    m_dropDown = new TXLPopupPanel(this);
    m_dropDown->setObjectName(QStringLiteral("PopupColors"));
    m_dropDownColors = new TXLColorBox(m_dropDown);
    m_dropDownColors->setObjectName(QStringLiteral("Colors2"));
    m_dropDownColors->SetShowAuto(false);
    m_dropDownColors->move(TPopup::FrameWidth, TPopup::FrameWidth);
    m_dropDown->resize(m_dropDownColors->size() + QSize(2 * TPopup::FrameWidth, 2 * TPopup::FrameWidth));
    // A change of the active colour goes to the panel the drop-down was opened for; a click closes
    // the drop-down.
    m_dropDownColors->OnChange = [this](QObject*) { Colors2Change(); };
    m_dropDownColors->OnClick = [this](QObject*) { CloseColors(); };
}

// ---- Target and changes ----

void TXLCellDesigner::SetTarget(TXLPersistent* target)
{
    m_target = target;
    if (target) {
        ql::AnsiString path;
        // The first of the three casts that matches gives the title path; a target of none of
        // these types shows only " Свойства".
        if (auto* cell = dynamic_cast<TXLProCell*>(target))
            path = cell->NamePath();
        else if (auto* base = dynamic_cast<TXLBaseStyle*>(target))
            path = base->NamePath();
        else if (auto* style = dynamic_cast<TXLStyle*>(target))
            path = style->NamePath();
        setWindowTitle(ql::fromAnsi(path) + QCoreApplication::translate("TXLCellDesigner", " Свойства"));
        // Every group is loaded, in group order.
        for (int g = 0; g < XLDesignerGroupCount; ++g)
            LoadGroup(TXLDesignerGroup(g));
    } else {
        setWindowTitle(QString());
    }
    // Tabs are usable only while there is a target.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->setTabEnabled(i, target != nullptr);
    // Marks are cleared after loading, so nothing set while loading leaves Apply on.
    SetChanges({});
}

void TXLCellDesigner::SetChanges(TXLDesignerGroups value)
{
    m_changes = value;
    // Apply is enabled exactly while some group is marked.
    m_apply->setEnabled(!value.IsEmpty());
}

void TXLCellDesigner::Mark(TXLDesignerGroup group)
{
    // Edits while loading or with no target mark nothing.
    if (m_loading || !m_target)
        return;
    TXLDesignerGroups changes = m_changes;
    changes.Include(group);
    // SetChanges runs only for a group not yet marked; a second font edit, for example, leaves
    // m_changes and Apply as they were.
    if (!(changes == m_changes))
        SetChanges(changes);
}

void TXLCellDesigner::ApplyChanges()
{
    if (!m_target)
        return;
    // Groups are written in ascending group order, each only if marked.
    const auto write = [this] {
        for (int g = 0; g < XLDesignerGroupCount; ++g) {
            if (m_changes.Contains(TXLDesignerGroup(g)))
                ApplyGroup(TXLDesignerGroup(g));
        }
    };
    // Cells and base styles give their sheet; a plain style has none here and is written directly.
    TXLCustomSheet* sheet = nullptr;
    if (auto* cell = dynamic_cast<TXLProCell*>(m_target))
        sheet = cell->GetSheet();
    else if (auto* base = dynamic_cast<TXLBaseStyle*>(m_target))
        sheet = base->GetSheet();
    // One change of the sheet, however many groups are written.
    if (sheet)
        sheet->WhileChanging(write);
    else
        write();
    // Reached only when no group threw: touched sides and the editor and format flags start over,
    // so the next Apply writes only what is edited after this one. On an exception these and
    // m_changes stay, so Apply can be tried again.
    m_touchedSides = {};
    m_editorTouched = false;
    m_formatTouched = false;
    if (!m_changes.IsEmpty())
        SetChanges({});
}

bool TXLCellDesigner::ApplyReported()
{
    // Only std::exception is caught and reported, its message decoded from the local 8-bit
    // encoding; others pass on to the caller.
    try {
        ApplyChanges();
        return true;
    } catch (const std::exception& e) {
        ReportError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void TXLCellDesigner::ReportError(const QString& message)
{
    // The warning box carries the dialog's title, that is, the target's path.
    QMessageBox::warning(this, windowTitle(), message);
}

void TXLCellDesigner::BApplyClick()
{
    ApplyReported();
}

bool TXLCellDesigner::TargetIsRangeOrCell() const
{
    // True only when the target is a TXLProCell.
    return dynamic_cast<TXLProCell*>(m_target) != nullptr;
}

TXLBaseStyle* TXLCellDesigner::TargetBaseStyle() const
{
    return dynamic_cast<TXLBaseStyle*>(m_target);
}

// ---- Value class, editor, format ----

QString TXLCellDesigner::ClassCaption(TXLCellClass cellClass)
{
    // A null class gives an empty caption. The first nine registered classes get translated names
    // from ClassNames; any later one shows its Name without its first four characters, e.g. a Name
    // "TXLCMoney" gives "Money".
    if (!cellClass)
        return {};
    const int index = XLManager().IndexOfClass(cellClass);
    if (index >= 0 && index < int(std::size(ClassNames)))
        return Tr(ClassNames[index]);
    return QString::fromLatin1(cellClass->Name).mid(4);
}

QString TXLCellDesigner::SampleText(TXLCellClass cellClass, const QString& format)
{
    if (!cellClass)
        return {};
    // The sample shows what a cell shows: the mask, without the editor's option after "|".
    const QString mask = format.section(QLatin1Char('|'), 0, 0);
    // Format "0.00|x", for example, gives mask "0.00", and a number class shows 0 formatted with
    // it; a format without "|" is used whole. Boolean classes show no sample, and every other
    // class puts the word "Sample" through the mask.
    if (cellClass->InheritsFrom(&XLCellClasses::TXLCNumber))
        return FormatNumber(mask, 0);
    if (cellClass->InheritsFrom(&XLCellClasses::TXLCBoolean))
        return {};
    return ql::formatMaskText(mask, QStringLiteral("Sample"));
}

void TXLCellDesigner::ShowSample()
{
    m_sample->setText(SampleText(m_valueClass, m_formatBox->currentText()));
}

void TXLCellDesigner::ShowValueClass(TXLCellClass cellClass)
{
    // The old m_loading is kept and put back at the end, so a call made while a target loads
    // leaves loading on; meanwhile no control set below marks a group.
    const bool wasLoading = m_loading;
    m_loading = true;
    m_valueClass = cellClass;
    {
        // With signals blocked, moving the row cannot call SelectCellClass back. The row is
        // cleared first, so a class missing from the list, or null, shows no row.
        const QSignalBlocker block(m_classList);
        m_classList->setCurrentRow(-1);
        for (int i = 0; i < m_classList->count(); ++i) {
            if (m_classList->item(i)->data(Qt::UserRole).value<quintptr>() == reinterpret_cast<quintptr>(cellClass))
                m_classList->setCurrentRow(i);
        }
    }
    const TXLManager& manager = XLManager();
    m_editorList->clear();
    // Editor names drop their first three characters. The first editor is chosen, and under
    // m_loading that choice is not marked; the editor panel hides when the class has no editors.
    for (int i = 0; i < manager.GetEditorCount(cellClass); ++i)
        m_editorList->addItem(QString::fromLatin1(manager.GetEditorClass(cellClass, i)->Name).mid(3));
    if (m_editorList->count() > 0)
        m_editorList->setCurrentRow(0);
    m_editorPanel->setVisible(m_editorList->count() > 0);

    const TXLFormatList* formats = manager.GetFormats(cellClass);
    const bool hasFormats = formats && !formats->empty();
    // A class without formats shows none; a format kept from another class would only be written
    // unseen.
    const QString text = hasFormats ? m_formatBox->currentText() : QString();
    m_formatBox->clear();
    if (hasFormats) {
        for (const ql::AnsiString& format : *formats)
            m_formatBox->addItem(ql::fromAnsi(format));
    }
    // The kept text, empty when the class has no formats, is shown again in the refilled box,
    // matched against its items by ChoiceMatch.
    m_formatBox->ShowText(text, m_formatBox->ChoiceMatch());
    m_formatPanel->setVisible(hasFormats);
    ShowSample();
    m_loading = wasLoading;
}

void TXLCellDesigner::SelectCellClass()
{
    // Ignored while loading, and for the class already shown, so the two list signals of one click
    // count once.
    if (m_loading)
        return;
    const QListWidgetItem* item = m_classList->currentItem();
    if (!item)
        return;
    const auto cellClass = reinterpret_cast<TXLCellClass>(item->data(Qt::UserRole).value<quintptr>());
    if (cellClass == m_valueClass)
        return;
    ShowValueClass(cellClass);
    // A new class marks Control and flags editor and format as touched, so both are written with
    // the class even if the user leaves them as shown.
    Mark(TXLDesignerGroup::Control);
    m_editorTouched = true;
    m_formatTouched = true;
    if (cellClass && cellClass->InheritsFrom(&XLCellClasses::TXLCUrl)) {
        // The font controls show the blue underlined look the class brings, so that a font
        // written with it keeps that look (the font group itself stays untouched).
        m_loading = true;
        m_textColor->SetColor(clBlue);
        m_underline->setChecked(true);
        FontChanged();
        m_loading = false;
    }
}

void TXLCellDesigner::ClassChanged()
{
    SelectCellClass();
}

void TXLCellDesigner::FormatChanged()
{
    // The sample follows every change, loaded ones too, but only a user edit marks Control and
    // flags the format as touched.
    ShowSample();
    if (m_loading)
        return;
    Mark(TXLDesignerGroup::Control);
    m_formatTouched = true;
}

void TXLCellDesigner::EditClassChanged()
{
    if (m_loading)
        return;
    Mark(TXLDesignerGroup::Control);
    m_editorTouched = true;
}

// ---- Layout, styles, merging ----

void TXLCellDesigner::LayoutChanged()
{
    Mark(TXLDesignerGroup::Layout);
}

void TXLCellDesigner::IndentChanging()
{
    Mark(TXLDesignerGroup::Layout);
}

void TXLCellDesigner::StylesChanged()
{
    Mark(TXLDesignerGroup::Styles);
}

void TXLCellDesigner::CBMergedClick()
{
    // The grey "mixed" state is only shown; a click makes a choice.
    if (m_merged->isTristate() && m_merged->checkState() != Qt::PartiallyChecked)
        m_merged->setTristate(false);
    Mark(TXLDesignerGroup::Merge);
}

// ---- Colours ----

void TXLCellDesigner::ColorsChange()
{
    const TColor color = m_colors->GetActiveColor();
    // clNone, no background colour, is previewed as white; the same background goes to the normal
    // and the error preview.
    const QColor background = color == clNone ? QColor(Qt::white) : ToQColor(color);
    for (QLabel* preview : { m_preview, m_errorPreview }) {
        QPalette palette = preview->palette();
        palette.setColor(QPalette::Window, background);
        preview->setPalette(palette);
    }
    Mark(TXLDesignerGroup::Color);
}

void TXLCellDesigner::ColorsDblClick()
{
    // Nothing to edit when no entry is active.
    const int index = m_colors->ActiveIndex();
    if (index < 0)
        return;
    // The colour dialog runs its own event loop, in which this dialog could be deleted; the guard
    // returns if so. A cancelled dialog gives an invalid colour and changes nothing.
    QPointer<TXLCellDesigner> alive(this);
    const QColor chosen = QColorDialog::getColor(ToQColor(m_colors->GetActiveColor()), this);
    if (!alive || !chosen.isValid())
        return;
    // The chosen colour replaces the active palette entry, then ColorsChange repaints the previews
    // and marks Color.
    m_colors->SetColors(index, FromQColor(chosen));
    ColorsChange();
}

void TXLCellDesigner::PopupColor(QObject* sender)
{
    // The sender may be the panel or a direct child of it, whose parent is then taken; anything
    // else is ignored.
    auto* panel = qobject_cast<TXLColorPanel*>(sender);
    if (!panel && sender)
        panel = qobject_cast<TXLColorPanel*>(sender->parent());
    if (!panel)
        return;
    m_dropDownPanel = panel;
    // m_presetting keeps Colors2Change from writing the panel's own colour back to it while the
    // drop-down is set to that colour.
    m_presetting = true;
    m_dropDownColors->SetActiveColor(panel->Color());
    m_presetting = false;
    // Opens at the panel's button, on its right side.
    m_dropDown->Popup(panel->Button(), TXLPopupPanel::paRight);
}

void TXLCellDesigner::PanelPopupColor(QObject* sender)
{
    PopupColor(sender);
}

void TXLCellDesigner::CloseColors()
{
    m_dropDown->ClosePopup();
}

void TXLCellDesigner::Colors2Change()
{
    // Ignored while presetting or when no panel opened the drop-down. After copying the colour,
    // the panel's exit handler runs with a null sender, which is how each handler tells a
    // drop-down pick from the panel's own exit.
    if (m_presetting || !m_dropDownPanel)
        return;
    TXLColorPanel* panel = m_dropDownPanel;
    panel->SetColor(m_dropDownColors->GetActiveColor());
    if (panel == m_textColor)
        PanelTColorExit(nullptr);
    else if (panel == m_errorColor)
        PanelEColorExit(nullptr);
    else if (panel == m_lineColor)
        PanelLColorExit(nullptr);
    else if (panel == m_gridColor)
        PanelGColorExit(nullptr);
}

void TXLCellDesigner::PanelTColorExit(QObject* sender)
{
    // Only a drop-down pick refreshes the font previews and marks Font.
    if (!sender)
        FontChanged();
}

void TXLCellDesigner::PanelEColorExit(QObject* sender)
{
    if (sender)
        return;
    // Only the error preview's text colour changes; the error colour belongs to the BaseColors
    // group.
    QPalette palette = m_errorPreview->palette();
    palette.setColor(QPalette::WindowText, ToQColor(m_errorColor->Color()));
    m_errorPreview->setPalette(palette);
    Mark(TXLDesignerGroup::BaseColors);
}

void TXLCellDesigner::PanelLColorExit(QObject* sender)
{
    // The new colour goes into the pen only, for sides set from now on; sides already drawn keep
    // theirs and nothing is marked.
    if (!sender)
        m_pen.Color = m_lineColor->Color();
}

void TXLCellDesigner::PanelGColorExit(QObject* sender)
{
    // The grid colour is marked under BaseColors; no preview shows it.
    if (!sender)
        Mark(TXLDesignerGroup::BaseColors);
}

// ---- Font ----

void TXLCellDesigner::FontChanged()
{
    // The preview font is rebuilt from the font box's selection, the text colour panel and the two
    // check boxes, which override whatever underline or strike-out the selection had.
    m_previewFont.Assign(m_fontBox->SelFont());
    m_previewFont.SetColor(m_textColor->Color());
    TFontStyles styles = m_previewFont.GetStyle();
    for (auto [box, style] : { std::pair { m_underline, fsUnderline }, std::pair { m_strikeOut, fsStrikeOut } }) {
        if (box->isChecked())
            styles.Include(style);
        else
            styles.Exclude(style);
    }
    m_previewFont.SetStyle(styles);
    const QFont font = m_previewFont.ToQFont();
    m_preview->setFont(font);
    m_errorPreview->setFont(font);
    QPalette palette = m_preview->palette();
    palette.setColor(QPalette::WindowText, ToQColor(m_previewFont.GetColor()));
    m_preview->setPalette(palette);
    palette = m_errorPreview->palette();
    // The error preview uses the same font but the error text colour.
    palette.setColor(QPalette::WindowText, ToQColor(m_errorColor->Color()));
    m_errorPreview->setPalette(palette);
    // Mark ignores this while m_loading is on, so the previews can be set up from code without
    // marking Font.
    Mark(TXLDesignerGroup::Font);
}

// ---- Borders and frame ----

void TXLCellDesigner::SetSides(TXLSides sides, bool on)
{
    // Sides get a copy of the current pen; turning off keeps its colour and sets width 0, which
    // the preview and the side buttons treat as no line. Example: with the pen red at width 2,
    // SBBorderClick gives the four outer sides red width 2 and leaves inner and diagonal sides
    // unchanged.
    TXLLine line = m_pen;
    if (!on)
        line.Width = 0;
    for (int s = 0; s < 8; ++s) {
        if (sides.Contains(TXLSide(s)))
            m_lines[size_t(s)] = line;
    }
    // m_touchedSides gathers every side set since the last apply, sides turned off included;
    // ApplyChanges clears it.
    m_touchedSides = m_touchedSides + sides;
    RefreshSides();
    Mark(TXLDesignerGroup::Borders);
}

void TXLCellDesigner::RefreshSides()
{
    // A side's button is down exactly when its line has a width; the box is then repainted from
    // m_lines.
    for (int s = 0; s < 8; ++s)
        m_sideButtons[size_t(s)]->SetDown(m_lines[size_t(s)].Width != 0);
    m_bordersBox->update();
}

void TXLCellDesigner::SideSet(QObject* sender)
{
    // Only the clicked side changes, on or off as its button's Down state now reads.
    for (int s = 0; s < 8; ++s) {
        TSpeedButtons* button = m_sideButtons[size_t(s)];
        if (button == sender)
            SetSides(TXLSides { TXLSide(s) }, button->Down());
    }
}

void TXLCellDesigner::SBAllClick()
{
    // Outer and inner sides on; diagonals are left as they are.
    SetSides({ sLeft, sTop, sRight, sBottom, sHInside, sVInside }, true);
}

void TXLCellDesigner::SBInsideClick()
{
    SetSides({ sHInside, sVInside }, true);
}

void TXLCellDesigner::SBBorderClick()
{
    SetSides({ sLeft, sTop, sRight, sBottom }, true);
}

void TXLCellDesigner::SBGridClick()
{
    // All eight sides off, diagonals included.
    SetSides({ sLeft, sTop, sRight, sBottom, sBias1, sBias2, sHInside, sVInside }, false);
}

void TXLCellDesigner::SelectLineWidth(QObject* sender)
{
    for (int w = 0; w < 3; ++w) {
        // Only the pen changes; sides already drawn keep their width until set again.
        if (m_widthButtons[size_t(w)] == sender)
            m_pen.Width = uint8_t(w + 1);
    }
}

void TXLCellDesigner::SelectFrame(QObject* sender)
{
    for (int f = 0; f < 7; ++f) {
        if (m_frameButtons[size_t(f)] == sender) {
            // Button index f is the frame value; button 0 is "none".
            m_frame = TXLFrame(f);
            Mark(TXLDesignerGroup::Frame);
        }
    }
}

void TXLCellDesigner::BordersBoxPaint(QPainter& painter)
{
    // The inner lines are drawn, and clickable below, only while their side buttons are enabled.
    XLPaintBordersBox(painter, m_bordersBox->size(), m_lines, m_sideButtons[sHInside]->isEnabled(),
        m_sideButtons[sVInside]->isEnabled());
}

void TXLCellDesigner::BordersBoxMouseDown(Qt::MouseButton button, QPoint point, bool dbl)
{
    // Presses of other buttons do nothing.
    if (button != Qt::LeftButton)
        return;
    const std::optional<TXLSide> side = XLBordersBoxHit(
        point, m_bordersBox->size(), m_sideButtons[sHInside]->isEnabled(), m_sideButtons[sVInside]->isEnabled());
    if (!side)
        return;
    // A single press always draws the side with the pen. The second press of a double click turns
    // a drawn side off, so on an empty side the first press draws it and the second removes it
    // again.
    const bool on = !(dbl && m_lines[*side].Width != 0);
    SetSides(TXLSides { *side }, on);
}

void TXLCellDesigner::LBStylesClick()
{
    Mark(TXLDesignerGroup::BasedOn);
}

// ---- ShowCellDesigner ----

bool ShowCellDesigner(TXLProRange* range, QWidget* parent)
{
    // The dialog lives on the stack for exec; the result is true only when OK applied every change
    // without an error.
    TXLCellDesigner dialog(parent);
    dialog.SetTarget(range);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ql
