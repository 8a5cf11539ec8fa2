#pragma once
// The cell format dialog: every property group of a cell range at once on five pages (format,
// alignment, colour, font, border). It reads the target's properties (for a range, those of its
// top-left cell) into its controls, records which groups the user touched, and on OK or Apply
// writes exactly those groups, so that the other cells of a range keep what the user did not
// change.
//
// Controls by object name, for tests and scripts:
//   Pages (tabs TSFormat, TSAlign, TSColor, TSFont, TSBorder, TSBasedOn (hidden));
//   format: LBClass, PanelEditor/LBEditor, ESample, PanelFormat/CBFormat;
//   alignment: CBHorzAlign, CBVertAlign, CBWrapMode, EIndent, CBProtect, CBExtHint, CBHidden,
//     CBNotify, CBReadOnly, CBMerged;
//   colour: Colors (and Colors2 in the drop-down PopupColors);
//   font: FontBox, OutlineBox, SizeBox, Preview, CBUnderline, CBStrikeOut, PanelTColor,
//     PanelEColor, ErrorPreview;
//   border: SBLeft, SBTop, SBRight, SBBottom, SBBias1, SBBias2, SBHInside, SBVInside, SBAll,
//     SBInside, SBOutside, SBNoLines, SBWidth1..3, PanelLColor, BordersBox, SBFrame0..6,
//     PanelGColor;
//   based on: LBStyles, LBGroups; buttons BOk, BClose, BApply.
#include "XLBordersBox.h"
#include "XLRange.h"
#include "XLTypes.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace ql {

class TFontBox;
class TFontOutlineBox;
class TFontSizeBox;
class TProPickBox;
class TSpeedButtons;
class TXLColorBox;
class TXLColorPanel;
class TXLImageList;
class TXLPopupPanel;

// The dialog's own property groups; as bits (1 << group) they make its change set.
enum class TXLDesignerGroup : uint8_t {
    BasedOn, // the based-on style (its list is never filled)
    Control, // value class, editor, format
    Layout, // alignments, indent, wrapping
    Color, // background
    Font,
    Borders, // the eight sides
    Frame,
    Styles, // protected, hidden, notify, extended hint, read-only
    Merge,
    BaseColors, // error text and grid line colours of a base style
};
inline constexpr int XLDesignerGroupCount = 10;
using TXLDesignerGroups = XLSet<TXLDesignerGroup, uint16_t>;

class TXLCellDesigner : public QDialog {
    Q_OBJECT
public:
    explicit TXLCellDesigner(QWidget* parent = nullptr);
    ~TXLCellDesigner() override;

    TXLPersistent* Target() const { return m_target; }
    // Loads every group of the target into the controls; none empties the caption and disables
    // every page. Nothing counts as changed afterwards.
    void SetTarget(TXLPersistent* target);
    // Reads one group from the target into the controls.
    void LoadGroup(TXLDesignerGroup group);
    // Writes one group from the controls into the target.
    void ApplyGroup(TXLDesignerGroup group);

    TXLDesignerGroups Changes() const { return m_changes; }
    // The apply button is enabled exactly while there are changes.
    virtual void SetChanges(TXLDesignerGroups value);
    void Mark(TXLDesignerGroup group);
    // Writes every marked group in ascending order, then clears the changes.
    virtual void ApplyChanges();

    // The chosen value class and frame, the sides as edited, the pen a side takes when it is
    // switched on.
    TXLCellClass ValueClass() const { return m_valueClass; }
    TXLFrame ChosenFrame() const { return m_frame; }
    const TXLBorderLines& Lines() const { return m_lines; }
    TXLLine Pen() const { return m_pen; }
    // Each side in sides takes the pen (width 0 when on is false).
    void SetSides(TXLSides sides, bool on);
    // The sides set since the last load or apply: the only ones Apply writes.
    TXLSides TouchedSides() const { return m_touchedSides; }

    // What the sample field shows for a class and a format text.
    static QString SampleText(TXLCellClass cellClass, const QString& format);
    // The name the value class list gives a class: the first nine by name, others by their class
    // name from the fifth character on.
    static QString ClassCaption(TXLCellClass cellClass);

public slots:
    void FormCreate();
    // The value class list was clicked.
    void SelectCellClass();
    // OK and Apply.
    void BApplyClick();
    void ClassChanged();
    void FormatChanged();
    void EditClassChanged();
    void LayoutChanged();
    void IndentChanging();
    void StylesChanged();
    void CBMergedClick();
    void ColorsChange();
    void ColorsDblClick();
    void FontChanged();
    void SelectLineWidth(QObject* sender);
    // A side button sets its own side.
    void SideSet(QObject* sender);
    // Quick buttons: all lines, inner lines, outer lines, no lines.
    void SBAllClick();
    void SBInsideClick();
    void SBBorderClick();
    void SBGridClick();
    void SelectFrame(QObject* sender);
    void LBStylesClick();
    void CloseColors();
    void Colors2Change();

public:
    // A colour panel (or its button) asks for the drop-down.
    void PopupColor(QObject* sender);
    void PanelPopupColor(QObject* sender);
    // The exit handlers of the colour panels act only when called without a sender (by the
    // drop-down); the focus leaving a panel changes nothing.
    void PanelTColorExit(QObject* sender);
    void PanelEColorExit(QObject* sender);
    void PanelLColorExit(QObject* sender);
    void PanelGColorExit(QObject* sender);
    void BordersBoxPaint(QPainter& painter);
    void BordersBoxMouseDown(Qt::MouseButton button, QPoint point, bool dbl);
    // False while there is no target: the pages stay as they are.
    bool PagesChanging() const { return m_target != nullptr; }

private:
    void BuildFormatPage(QWidget* page);
    void BuildAlignPage(QWidget* page);
    void BuildColorPage(QWidget* page);
    void BuildFontPage(QWidget* page);
    void BuildBorderPage(QWidget* page);
    void BuildBasedOnPage(QWidget* page);
    void BuildColorDropDown();
    TSpeedButtons* MakeButton(QWidget* parent, const QString& name, int picture, int group);

    // Makes a class the chosen one: the item, the editor list, the format list and the sample.
    void ShowValueClass(TXLCellClass cellClass);
    void ShowSample();
    void RefreshSides();
    void ApplyControl();
    void ApplyBorders();
    void ApplyMerge();
    bool TargetIsRangeOrCell() const;
    // Applies the changes; a target that refuses a value is reported, and false answered.
    bool ApplyReported();
    TXLBaseStyle* TargetBaseStyle() const;
    void ReportError(const QString& message);

    TXLPersistent* m_target = nullptr;
    TXLDesignerGroups m_changes;
    TXLCellClass m_valueClass = nullptr;
    TXLBorderLines m_lines {};
    TXLLine m_pen;
    TXLFrame m_frame = frNone;
    TXLSides m_touchedSides;
    TFont m_previewFont;
    bool m_editorTouched = false;
    bool m_formatTouched = false;
    bool m_loading = false;
    // Set while the drop-down's colour box is preset, so that it reports no choice.
    bool m_presetting = false;
    int m_lastPage = 0;
    TXLColorPanel* m_dropDownPanel = nullptr;

    TXLImageList* m_pictures = nullptr;
    QTabWidget* m_pages = nullptr;
    QListWidget* m_classList = nullptr;
    QWidget* m_editorPanel = nullptr;
    QListWidget* m_editorList = nullptr;
    QLineEdit* m_sample = nullptr;
    QWidget* m_formatPanel = nullptr;
    TProPickBox* m_formatBox = nullptr;
    QComboBox* m_horzAlign = nullptr;
    QComboBox* m_vertAlign = nullptr;
    QComboBox* m_wrapMode = nullptr;
    QSpinBox* m_indent = nullptr;
    QCheckBox* m_protect = nullptr;
    QCheckBox* m_extHint = nullptr;
    QCheckBox* m_hidden = nullptr;
    QCheckBox* m_notify = nullptr;
    QCheckBox* m_readOnly = nullptr;
    QCheckBox* m_merged = nullptr;
    TXLColorBox* m_colors = nullptr;
    TFontBox* m_fontBox = nullptr;
    TFontOutlineBox* m_outlineBox = nullptr;
    TFontSizeBox* m_sizeBox = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_errorPreview = nullptr;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    TXLColorPanel* m_textColor = nullptr;
    TXLColorPanel* m_errorColor = nullptr;
    QWidget* m_errorControls = nullptr;
    std::array<TSpeedButtons*, 8> m_sideButtons {};
    std::array<TSpeedButtons*, 3> m_widthButtons {};
    std::array<TSpeedButtons*, 7> m_frameButtons {};
    TXLColorPanel* m_lineColor = nullptr;
    TXLBordersBox* m_bordersBox = nullptr;
    TXLColorPanel* m_gridColor = nullptr;
    QWidget* m_gridControls = nullptr;
    QListWidget* m_styleList = nullptr;
    QListWidget* m_groupList = nullptr;
    TXLPopupPanel* m_dropDown = nullptr;
    TXLColorBox* m_dropDownColors = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_apply = nullptr;
};

// Opens the dialog modally for a range; true when it was closed with OK.
bool ShowCellDesigner(TXLProRange* range, QWidget* parent = nullptr);

} // namespace ql
