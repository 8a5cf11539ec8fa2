// Reading the target's property groups into the dialog's controls and writing them back.
#include "XLCellDesigner.h"

#include "FontBoxes.h"
#include "SpeedButtons.h"
#include "XLColorBox.h"
#include "XLColorPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

namespace ql {

namespace {

// The cell styles the five style boxes stand for, in the boxes' order.
constexpr TXLCellStyle BoxStyles[] = { csProtect, csHidden, csNotify, csExtHint, csReadOnly };

// Sets the flag while a group is read, so that the controls' change handlers mark nothing.
class LoadingScope {
public:
    // Remembers the flag's earlier value instead of assuming false, so a scope opened while
    // another is active leaves the flag set until the outer scope ends.
    explicit LoadingScope(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        flag = true;
    }
    ~LoadingScope() { m_flag = m_was; }

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

// Does nothing without a target. Each case copies one group from the target into its controls
// under the loading flag, and some cases then call the same handlers a user edit would trigger
// (ColorsChange, FontChanged, PanelEColorExit) so that anything those handlers derive from the
// controls follows the loaded values.
void TXLCellDesigner::LoadGroup(TXLDesignerGroup group)
{
    if (!m_target)
        return;
    LoadingScope loading(m_loading);
    TXLPersistent* t = m_target;
    const std::array<QCheckBox*, 5> styleBoxes { m_protect, m_hidden, m_notify, m_extHint, m_readOnly };

    switch (group) {
    case TXLDesignerGroup::BasedOn:
        break;

    case TXLDesignerGroup::Control: {
        ShowValueClass(t->GetCellClass());
        // A negative editor index, or one past the end of the editor list, leaves the list's
        // current row as it was.
        if (t->GetEditor() >= 0 && t->GetEditor() < m_editorList->count())
            m_editorList->setCurrentRow(t->GetEditor());
        m_formatBox->ShowText(ql::fromAnsi(t->GetFormat()), m_formatBox->ChoiceMatch());
        ShowSample();
        // Cleared after the controls are set, so ApplyControl writes the editor and format only
        // when the user changes them after this load; the other cells of a range then keep their
        // own.
        m_editorTouched = false;
        m_formatTouched = false;
        break;
    }

    case TXLDesignerGroup::Layout: {
        const TXLLayout layout = t->GetLayout();
        m_horzAlign->setCurrentIndex(layout.HorzAlign);
        m_vertAlign->setCurrentIndex(layout.VertAlign);
        m_wrapMode->setCurrentIndex(layout.WrapMode);
        m_indent->setValue(layout.Indent);
        break;
    }

    case TXLDesignerGroup::Color:
        m_colors->SetActiveColor(t->GetColor());
        ColorsChange();
        break;

    case TXLDesignerGroup::Font: {
        const TFont* font = t->GetFont();
        m_textColor->SetColor(font->GetColor());
        m_fontBox->SetSelFont(*font);
        m_underline->setChecked(font->GetStyle().Contains(fsUnderline));
        m_strikeOut->setChecked(font->GetStyle().Contains(fsStrikeOut));
        FontChanged();
        break;
    }

    case TXLDesignerGroup::Borders: {
        bool hInside = false;
        bool vInside = false;
        // Inner lines need a range with more than one row or column: a range 3 high and 1 wide
        // enables only the horizontal inner side, and a single cell or a non-range target enables
        // neither.
        if (auto* range = dynamic_cast<TXLProRange*>(t)) {
            const bool single = range->IsSingle();
            hInside = !single && range->GetHeight() > 1;
            vInside = !single && range->GetWidth() > 1;
        }
        m_sideButtons[sHInside]->setEnabled(hInside);
        m_sideButtons[sVInside]->setEnabled(vInside);
        // All eight sides are read, including inner sides whose buttons were just disabled.
        for (int s = 0; s < 8; ++s)
            m_lines[size_t(s)] = t->GetLine(TXLSide(s));
        // Nothing read here counts as touched, so ApplyBorders writes no side until the user sets
        // it.
        m_touchedSides = {};
        RefreshSides();
        break;
    }

    case TXLDesignerGroup::Frame: {
        const TXLFrame frame = t->GetFrame();
        m_frame = frame;
        // The frame's own value is used as the button index; any frame outside
        // frFlatUp..frBevelDown presses button 0.
        const int button = frame >= frFlatUp && frame <= frBevelDown ? int(frame) : 0;
        m_frameButtons[size_t(button)]->SetDown(true);
        break;
    }

    case TXLDesignerGroup::Styles: {
        const TXLCellStyles styles = t->GetStyles();
        for (size_t i = 0; i < styleBoxes.size(); ++i)
            styleBoxes[i]->setChecked(styles.Contains(BoxStyles[i]));
        break;
    }

    case TXLDesignerGroup::Merge: {
        auto* cell = dynamic_cast<TXLProCell*>(t);
        // The merge box exists only for cells; other targets hide it and keep no merge state.
        m_merged->setVisible(cell != nullptr);
        if (!cell)
            break;
        m_merged->setEnabled(true);
        m_merged->setTristate(false);
        TXLSection* section = cell->GetSection();
        const TXLRect rect = cell->GetRect();
        // Checked when the cell's section has a union at the cell's rectangle; unions elsewhere in
        // the cell give the mixed state, which only tristate mode can show.
        if (cell->HasUnions()) {
            if (section && section->HasUnion(rect)) {
                m_merged->setCheckState(Qt::Checked);
            } else {
                m_merged->setTristate(true);
                m_merged->setCheckState(Qt::PartiallyChecked);
            }
        } else {
            m_merged->setCheckState(Qt::Unchecked);
            // Without unions, merging is offered only when the cell is not single.
            m_merged->setEnabled(!cell->IsSingle());
        }
        break;
    }

    case TXLDesignerGroup::BaseColors: {
        TXLBaseStyle* base = TargetBaseStyle();
        if (base) {
            m_errorColor->SetColor(base->GetErrorColor());
            m_gridColor->SetColor(base->GetLinesColor());
            PanelEColorExit(nullptr);
        }
        // The error and grid colour controls show only when the target has a base style.
        m_errorControls->setVisible(base != nullptr);
        m_gridControls->setVisible(base != nullptr);
        break;
    }
    }
}

void TXLCellDesigner::ApplyGroup(TXLDesignerGroup group)
{
    if (!m_target)
        return;
    TXLPersistent* t = m_target;
    const std::array<QCheckBox*, 5> styleBoxes { m_protect, m_hidden, m_notify, m_extHint, m_readOnly };

    switch (group) {
    case TXLDesignerGroup::BasedOn:
        // The item's user data holds the style as a pointer-sized integer; with no current item
        // the based-on style is left as it is.
        if (const QListWidgetItem* item = m_styleList->currentItem())
            t->SetBasedOn(reinterpret_cast<TXLPersistent*>(item->data(Qt::UserRole).value<quintptr>()));
        break;

    case TXLDesignerGroup::Control:
        ApplyControl();
        break;

    case TXLDesignerGroup::Layout: {
        TXLLayout layout;
        // currentIndex is -1 when a combo has no selection; the clamp turns that into the first
        // value.
        layout.HorzAlign = THorzAlign(std::max(0, m_horzAlign->currentIndex()));
        layout.VertAlign = TVertAlign(std::max(0, m_vertAlign->currentIndex()));
        layout.Indent = uint16_t(m_indent->value());
        layout.WrapMode = TWrapMode(std::max(0, m_wrapMode->currentIndex()));
        t->SetLayout(layout);
        break;
    }

    case TXLDesignerGroup::Color:
        t->SetColor(m_colors->GetActiveColor());
        break;

    case TXLDesignerGroup::Font:
        // The font is written from m_previewFont rather than read from the font controls here.
        t->SetFont(&m_previewFont);
        break;

    case TXLDesignerGroup::Borders:
        ApplyBorders();
        break;

    case TXLDesignerGroup::Frame:
        t->SetFrame(m_frame);
        break;

    case TXLDesignerGroup::Styles: {
        // Starts from the target's present styles, so flags outside the five boxes survive; each
        // box then includes or excludes exactly its own style.
        TXLCellStyles styles = t->GetStyles();
        for (size_t i = 0; i < styleBoxes.size(); ++i) {
            if (styleBoxes[i]->isChecked())
                styles.Include(BoxStyles[i]);
            else
                styles.Exclude(BoxStyles[i]);
        }
        t->SetStyles(styles);
        break;
    }

    case TXLDesignerGroup::Merge:
        ApplyMerge();
        break;

    case TXLDesignerGroup::BaseColors:
        if (TXLBaseStyle* base = TargetBaseStyle()) {
            base->SetErrorColor(m_errorColor->Color());
            base->SetLinesColor(m_gridColor->Color());
        }
        break;
    }
}

void TXLCellDesigner::ApplyControl()
{
    TXLPersistent* t = m_target;
    // For the link class, the colour and underline are set on the target's font before the class
    // is written.
    if (m_valueClass && m_valueClass->InheritsFrom(&XLCellClasses::TXLCUrl)) {
        // Links look like links: blue and underlined, each part written on its own so that the
        // cells keep the rest of their fonts.
        TFont* font = t->GetFont();
        font->SetColor(clBlue);
        TFontStyles styles = font->GetStyle();
        styles.Include(fsUnderline);
        font->SetStyle(styles);
    }
    // A null class leaves the target's class unchanged.
    if (m_valueClass)
        t->SetCellClass(m_valueClass);
    if (m_editorTouched)
        t->SetEditor(std::max(0, m_editorList->currentRow()));
    if (m_formatTouched)
        t->SetFormat(ql::toAnsi(m_formatBox->currentText()));
}

void TXLCellDesigner::ApplyBorders()
{
    // Only the sides the user set: a range's other sides keep the lines each cell has.
    for (int s = 0; s < 8; ++s) {
        // Sides never touched are skipped even though m_lines holds values for them.
        if (m_touchedSides.Contains(TXLSide(s)))
            m_target->SetLine(TXLSide(s), m_lines[size_t(s)]);
    }
}

void TXLCellDesigner::ApplyMerge()
{
    auto* cell = dynamic_cast<TXLProCell*>(m_target);
    if (!cell)
        return;
    // Merging needs a range; a checked box on a cell that is not a range does nothing. Both
    // unchecked and partially checked states call Unmerge.
    auto* range = dynamic_cast<TXLProRange*>(cell);
    if (m_merged->checkState() == Qt::Checked) {
        if (range)
            range->Merge();
    } else {
        cell->Unmerge();
    }
}

} // namespace ql
