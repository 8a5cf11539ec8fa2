#pragma once
// The combo box with completion that the list editors of the grid are built on (the font boxes
// use it too), and the small geometry rules that every in-place editor shares.
#include "XLTypes.h"

#include <QComboBox>
#include <cstdint>

class QFont;
class QWidget;

namespace ql {

// Left and right margins of an edit window.
struct TXLMargins {
    int Left = 0;
    int Right = 0;
    friend bool operator==(const TXLMargins&, const TXLMargins&) = default;
};

// Margins from the indent and an extra right width (room for a spinner) by the alignment: left
// gives Indent | E, right 0 | Indent + E, centred Indent | Indent + E.
TXLMargins XLMarginsByAlignment(int indent, int extraRight, THorzAlign alignment);
Qt::Alignment XLQtAlignment(THorzAlign alignment);

// The height the text needs in the control's font, word-wrapped in the control's width less the
// indent on the aligned side (both sides when centred), at most the parent's client height.
int XLFittedHeight(const QWidget* control, const QString& text, int indent, THorzAlign alignment);
// The fixed height of the pick, combo and date editors: the fitted height of "Aj" without indent.
int XLEditHeight(const QFont& font);

class TPickList : public QComboBox {
    Q_OBJECT
public:
    explicit TPickList(QWidget* parent = nullptr);

    // Alignment and margins of the edit part, kept across changes of the list's style.
    THorzAlign Alignment() const { return m_alignment; }
    void SetAlignment(THorzAlign value);
    // Packed as the edit's margins are: left in the low word, right in the high word.
    uint32_t Margins() const { return m_margins; }
    void SetMargins(uint32_t packed);
    void SetMargins(int left, int right) { SetMargins(uint32_t(uint16_t(left)) | uint32_t(uint16_t(right)) << 16); }
    // With an edit part (free text) or a fixed choice.
    void SetDropDownList(bool value);

    // The item whose text equals text, letter case ignored; the search starts at the second item
    // and ends with the first. -1 when there is none.
    int FindExact(const QString& text) const;
    // The same search for an item that begins with text.
    int FindPrefix(const QString& text) const;

public slots:
    // Selects the whole text of the edit part, so that a typed character replaces it (the
    // editing host calls it by name on the control that takes the keys).
    void selectAll();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyEditStyle();
    // The posted completion after a typed character.
    void Complete();

    uint32_t m_margins = 0;
    THorzAlign m_alignment = haLeft;
};

} // namespace ql
