/*
 * Implements a combo box base that draws items at a fixed height and raises OnClick on each user
 * choice. In the simple style, that base replaces its popup with its own list view, which shares
 * the combo box's model. It also implements three font boxes built on that base. TFontBox fills
 * itself from the screen font list and owns a TFont whose OnChange handler updates the box and any
 * linked size and style boxes. The links are QPointers held on both sides, so linking a box first
 * unlinks any earlier partner. A choice in a linked box writes into the font box's TFont, whose
 * change handler pushes the value back; the early returns on unchanged values end that round trip.
 */
#include "FontBoxes.h"

#include "FontList.h"

#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <algorithm>

namespace ql {

namespace {

class TFontItemDelegate : public TProPickDelegate {
public:
    using TProPickDelegate::TProPickDelegate;

    // Lets the style draw the item background and selection with text and icon removed. It then
    // draws the marker for scalable families and the name, shifted right by NameIndent.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString name = item.text;
        item.text.clear();
        item.icon = QIcon();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const QRect r = item.rect;
        // Qt::UserRole holds the flag word that TFontBox::FillItems stored with each name.
        if (index.data(Qt::UserRole).toUInt() & ffTrueType) {
            const QPixmap& marker = XLTrueTypeMarker();
            // Centres the marker vertically; e.g. a 20-pixel row and the 12-pixel marker give a
            // top offset of 4.
            painter->drawPixmap(r.left() + 2, r.top() + (r.height() - marker.height()) / 2, marker);
        }
        const bool selected = item.state & QStyle::State_Selected;
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(item.font);
        painter->drawText(r.adjusted(TFontBox::NameIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
    }
};

} // namespace

// ---- TProPickDelegate ----

TProPickDelegate::TProPickDelegate(TProPickBox* box, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_box(box)
{
}

QSize TProPickDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only the height is fixed; the width still comes from the standard hint, so the popup can
    // size to the longest name.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_box->ItemHeight());
}

// ---- TProPickBox ----

TProPickBox::TProPickBox(QWidget* parent)
    : TPickList(parent)
    , m_color(clWindow)
{
    // A virtual call from this constructor reaches only the base CreateItemDelegate, so TFontBox
    // sets its own delegate again in its constructor.
    setItemDelegate(CreateItemDelegate(this));
    setMaxVisibleItems(8);
    // activated is emitted for choices by mouse or keys, not for setCurrentIndex called from code,
    // so programmatic changes do not raise OnClick.
    connect(this, &QComboBox::activated, this, [this](int) { Click(); });
    connect(this, &QComboBox::editTextChanged, this, &TProPickBox::FollowTypedText);
    // The edit part exists only while the box is editable, so this call is repeated after each
    // style change.
    WatchEdit();
}

QStyledItemDelegate* TProPickBox::CreateItemDelegate(QObject* parent)
{
    return new TProPickDelegate(this, parent);
}

void TProPickBox::Click()
{
    if (OnClick)
        OnClick(this);
}

void TProPickBox::WatchEdit()
{
    QLineEdit* edit = lineEdit();
    // The property marks an edit part that is already filtered, so a repeated call does not
    // install the filter or connect returnPressed twice.
    if (!edit || edit->property("qlWatched").toBool())
        return;
    edit->setProperty("qlWatched", true);
    edit->installEventFilter(this);
    // Enter on a text that is no item is a choice as well (the combo box reports only items).
    connect(edit, &QLineEdit::returnPressed, this, [this] {
        if (findText(currentText(), ChoiceMatch()) < 0)
            Click();
    });
}

Qt::MatchFlags TProPickBox::ChoiceMatch() const
{
    // The combo box itself matches the same way when Enter is pressed.
    const QCompleter* c = completer();
    // With no completer, case is significant.
    if (!c || c->caseSensitivity() == Qt::CaseSensitive)
        return Qt::MatchFixedString | Qt::MatchCaseSensitive;
    return Qt::MatchFixedString;
}

void TProPickBox::SetStyle(TComboBoxStyle value)
{
    if (value == m_style)
        return;
    m_style = value;
    ApplyStyle();
}

void TProPickBox::ApplyStyle()
{
    SetDropDownList(m_style == csDropDownList);
    // The list is built once on entering the simple style and deleted on leaving it. Because it
    // uses the combo box's own model, refills and sorting show in both views.
    if (m_style == csSimple && !m_list) {
        m_list = new QListView(this);
        m_list->setObjectName(QStringLiteral("List"));
        m_list->setModel(model());
        m_list->setModelColumn(modelColumn());
        // Its own delegate, parented to the list, so it is deleted together with the list.
        m_list->setItemDelegate(CreateItemDelegate(m_list));
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setFocusPolicy(Qt::NoFocus);
        m_list->setUniformItemSizes(true);
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        // A click in the list acts like a popup choice: it selects the row and emits activated,
        // which leads to Click.
        connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
            setCurrentIndex(index.row());
            emit activated(index.row());
        });
        // Keeps the list's highlight on the combo box's current item however that index changes;
        // for row -1 the index is invalid and nothing is scrolled.
        connect(this, &QComboBox::currentIndexChanged, m_list, [this](int row) {
            const QModelIndex index = model()->index(row, modelColumn());
            m_list->setCurrentIndex(index);
            if (index.isValid())
                m_list->scrollTo(index);
        });
        m_list->setCurrentIndex(model()->index(currentIndex(), modelColumn()));
        m_list->show();
    } else if (m_style != csSimple && m_list) {
        delete m_list;
        m_list = nullptr;
    }
    // The edit part gets its own frame only in the simple style, where paintEvent draws no combo
    // frame around it.
    if (QLineEdit* edit = lineEdit())
        edit->setFrame(m_style == csSimple);
    // A permanent list may take whatever height it is given.
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(m_style == csSimple ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    setSizePolicy(policy);
    // Called again because leaving the drop-down-list style may have created an edit part.
    WatchEdit();
    PlaceSimpleParts();
    updateGeometry();
    update();
}

void TProPickBox::FollowTypedText(const QString& text)
{
    // The permanent list shows where the typed text would lead.
    if (!m_list || text.isEmpty())
        return;
    // A negative row means no item fits the text, and the list stays where it was.
    const int row = FindPrefix(text);
    if (row < 0)
        return;
    const QModelIndex index = model()->index(row, modelColumn());
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

int TProPickBox::EditHeight() const
{
    const QLineEdit* edit = lineEdit();
    return edit ? edit->sizeHint().height() : TPickList::sizeHint().height();
}

void TProPickBox::PlaceSimpleParts()
{
    // m_placing stops re-entry: setting the edit part's geometry sends it Resize and Move events,
    // which eventFilter would turn back into this call.
    if (m_style != csSimple || !m_list || m_placing)
        return;
    m_placing = true;
    // The edit part gets its natural height, capped by the box's. E.g. a 22-pixel edit in a
    // 150-pixel box leaves 128 pixels for the list, and in a 15-pixel box the edit gets 15 and the
    // list 0.
    const int h = std::min(EditHeight(), height());
    if (QLineEdit* edit = lineEdit())
        edit->setGeometry(0, 0, width(), h);
    m_list->setGeometry(0, h, width(), std::max(0, height() - h));
    m_placing = false;
}

bool TProPickBox::eventFilter(QObject* watched, QEvent* event)
{
    // The combo box lays its edit part over its whole height; the simple style wants it on top.
    if (m_style == csSimple && watched == lineEdit()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        PlaceSimpleParts();
    return TPickList::eventFilter(watched, event);
}

void TProPickBox::resizeEvent(QResizeEvent* event)
{
    TPickList::resizeEvent(event);
    // The base resize lays the edit part over the whole box, so the split is redone after it.
    PlaceSimpleParts();
}

void TProPickBox::paintEvent(QPaintEvent* event)
{
    if (m_style != csSimple) {
        TPickList::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Only the background is painted; the edit part and the list draw themselves, and no combo
    // frame or arrow appears.
    painter.fillRect(rect(), palette().window());
}

void TProPickBox::changeEvent(QEvent* event)
{
    TPickList::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        PlaceSimpleParts();
}

void TProPickBox::showPopup()
{
    // The simple style has no popup, so any request to open one is ignored.
    if (m_style != csSimple)
        TPickList::showPopup();
}

QSize TProPickBox::sizeHint() const
{
    const QSize base = TPickList::sizeHint();
    if (m_style != csSimple)
        return base;
    // Room for the edit part, eight items and a 4-pixel margin; e.g. an edit of 22 and items of 17
    // give 22 + 136 + 4 = 162.
    return QSize(base.width(), EditHeight() + 8 * ItemHeight() + 4);
}

QSize TProPickBox::minimumSizeHint() const
{
    const QSize base = TPickList::minimumSizeHint();
    if (m_style != csSimple)
        return base;
    return QSize(base.width(), EditHeight() + ItemHeight() + 4);
}

void TProPickBox::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    QPalette p = palette();
    // The colour goes to the Base role, which edit fields and item views use as their background.
    p.setColor(QPalette::Base, ToQColor(value));
    setPalette(p);
}

int TProPickBox::ItemHeight() const
{
    // Zero means unset: the font's line height plus 2, so the height follows font changes.
    return m_itemHeight > 0 ? m_itemHeight : fontMetrics().height() + 2;
}

void TProPickBox::SetItemHeight(int value)
{
    // Negative values are ignored; 0 returns to following the font.
    if (value == m_itemHeight || value < 0)
        return;
    m_itemHeight = value;
    // reset makes the permanent list ask the delegate for item sizes again.
    if (m_list)
        m_list->reset();
    updateGeometry();
}

int TProPickBox::MaxLength() const
{
    const QLineEdit* edit = lineEdit();
    // 32767 is QLineEdit's default limit and is reported as 0; SetMaxLength maps 0 or a negative
    // value back to it.
    return edit && edit->maxLength() < 32767 ? edit->maxLength() : 0;
}

void TProPickBox::SetMaxLength(int value)
{
    if (QLineEdit* edit = lineEdit())
        edit->setMaxLength(value > 0 ? value : 32767);
}

void TProPickBox::SetSorted(bool value)
{
    if (value == m_sorted)
        return;
    m_sorted = value;
    // Turning sorting off keeps the present order. Only turning it on sorts, and RecreateWnd sorts
    // again after each refill.
    if (value)
        model()->sort(modelColumn());
}

void TProPickBox::SetText(const QString& value)
{
    ShowText(value);
}

void TProPickBox::ShowText(const QString& text, Qt::MatchFlags match)
{
    const int row = findText(text, match);
    // Nothing is done when the matching item is already current and the box shows its exact text.
    if (row >= 0 && row == currentIndex() && currentText() == itemText(row))
        return;
    setCurrentIndex(row);
    // With no match the current index is cleared. An editable box still shows the text as given; a
    // non-editable one shows none.
    if (row < 0 && isEditable())
        setEditText(text);
}

void TProPickBox::RecreateWnd()
{
    // The current text survives the refill: it is selected again if some item still has it, or
    // else kept as edit text.
    const QString text = currentText();
    clear();
    FillItems();
    if (m_sorted)
        model()->sort(modelColumn());
    if (!text.isEmpty())
        ShowText(text);
}

// ---- TFontBox ----

TFontBox::TFontBox(QWidget* parent)
    : TProPickBox(parent)
{
    // Replaces the base delegate with the one that draws the marker, since the base constructor's
    // virtual call could not reach this override.
    setItemDelegate(CreateItemDelegate(this));
    // FillItems is virtual, so filling has to wait until this constructor runs.
    RecreateWnd();
    // Later font changes reach the box through this handler; the first name is shown by hand on
    // the next line.
    m_selFont.OnChange = [this] { SelFontChanged(); };
    ShowText(m_selFont.NameText());
}

TFontBox::~TFontBox()
{
    // The handler captures this, so it is cleared before members and bases are destroyed. The
    // linked boxes drop their back-pointers at once rather than when the QObject part goes.
    m_selFont.OnChange = nullptr;
    if (m_outline)
        m_outline->m_fontBox = nullptr;
    if (m_size)
        m_size->m_fontBox = nullptr;
}

QStyledItemDelegate* TFontBox::CreateItemDelegate(QObject* parent)
{
    return new TFontItemDelegate(this, parent);
}

void TFontBox::FillItems()
{
    for (const TXLFontEntry& entry : XLFontList()) {
        if (m_ttOnly && !(entry.Flags & ffTrueType))
            continue;
        // The flags are stored as item data for the delegate.
        addItem(entry.Name, QVariant(uint(entry.Flags)));
    }
}

void TFontBox::SetTTOnly(bool value)
{
    if (value == m_ttOnly)
        return;
    m_ttOnly = value;
    RecreateWnd();
}

void TFontBox::Click()
{
    // The chosen name goes into the font, whose change handler updates this box and the linked
    // ones before OnClick is raised.
    m_selFont.SetNameText(currentText());
    TProPickBox::Click();
}

void TFontBox::SelFontChanged()
{
    // Should updating the linked boxes lead to this box being destroyed, OnFontChange is raised
    // only while it still lives.
    QPointer<TFontBox> alive(this);
    ShowText(m_selFont.NameText());
    if (m_outline)
        m_outline->SetFontStyles(m_selFont.GetStyle());
    if (m_size)
        m_size->SetFontSize(m_selFont.GetSize());
    if (alive && OnFontChange)
        OnFontChange(this);
}

void TFontBox::SetOutlineBox(TFontOutlineBox* box)
{
    if (box == m_outline)
        return;
    // Links are one to one in both directions: the old partner forgets this box, and a box taken
    // over from another font box is removed from that one.
    if (m_outline)
        m_outline->m_fontBox = nullptr;
    m_outline = box;
    if (!box)
        return;
    if (box->m_fontBox && box->m_fontBox != this)
        box->m_fontBox->m_outline = nullptr;
    box->m_fontBox = this;
    // The newly linked box shows the current style at once.
    box->SetFontStyles(m_selFont.GetStyle());
}

void TFontBox::SetSizeBox(TFontSizeBox* box)
{
    if (box == m_size)
        return;
    if (m_size)
        m_size->m_fontBox = nullptr;
    m_size = box;
    if (!box)
        return;
    if (box->m_fontBox && box->m_fontBox != this)
        box->m_fontBox->m_size = nullptr;
    box->m_fontBox = this;
    box->SetFontSize(m_selFont.GetSize());
}

// ---- TFontSizeBox ----

TFontSizeBox::TFontSizeBox(QWidget* parent)
    : TProPickBox(parent)
{
    // Only the completion of the pick list runs: the combo box's own would fight it over digits.
    setCompleter(nullptr);
    RecreateWnd();
}

void TFontSizeBox::FillItems()
{
    static const char* const sizes[]
        = { "6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "32", "48", "72" };
    for (const char* size : sizes)
        addItem(QString::fromLatin1(size));
}

void TFontSizeBox::Click()
{
    bool number = false;
    // Surrounding spaces are ignored; e.g. " 13 " gives 13, while "abc" or empty text leaves the
    // size as it was, though OnClick is still raised.
    const int value = currentText().trimmed().toInt(&number);
    if (number)
        SetFontSize(value);
    TProPickBox::Click();
}

void TFontSizeBox::SetFontSize(int value)
{
    // Zero and negative sizes become 1.
    value = std::max(value, 1);
    if (value == m_fontSize)
        return;
    m_fontSize = value;
    if (m_fontBox)
        m_fontBox->SelFont().SetSize(value);
    // A size missing from the list, such as 13, shows as edit text with no item selected.
    ShowText(QString::number(value));
}

void TFontSizeBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Printable non-digits are swallowed. Keys such as Backspace, Enter or the arrows have empty
    // or non-printable text and pass on.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isDigit()) {
        event->accept();
        return;
    }
    TProPickBox::keyPressEvent(event);
}

// ---- TFontOutlineBox ----

TFontOutlineBox::TFontOutlineBox(QWidget* parent)
    : TProPickBox(parent)
{
    RecreateWnd();
    // Starts on the first item, the regular style.
    setCurrentIndex(0);
}

void TFontOutlineBox::FillItems()
{
    // Fixed texts: the language packs do not translate them.
    addItems({ QStringLiteral("Обычное"), QStringLiteral("Полужирный"), QStringLiteral("Наклонный"),
        QStringLiteral("Полужирный наклонный") });
}

int TFontOutlineBox::ItemOf(TFontStyles styles)
{
    // Gives the row in the item order; e.g. bold and italic give 1 | 2 = 3, the fourth item.
    return (styles.Contains(fsBold) ? 1 : 0) | (styles.Contains(fsItalic) ? 2 : 0);
}

void TFontOutlineBox::Click()
{
    // The row decodes with the same bits as ItemOf; text that matches no item leaves the styles
    // unchanged.
    const int item = findText(currentText(), Qt::MatchFixedString);
    if (item >= 0) {
        // Styles other than bold and italic, such as underline, carry over.
        TFontStyles styles = m_styles;
        styles.Exclude(fsBold);
        styles.Exclude(fsItalic);
        if (item & 1)
            styles.Include(fsBold);
        if (item & 2)
            styles.Include(fsItalic);
        SetFontStyles(styles);
    }
    TProPickBox::Click();
}

void TFontOutlineBox::SetFontStyles(TFontStyles value)
{
    if (value == m_styles)
        return;
    // m_styles is stored before the font is written, so the call back from the font's change
    // handler meets the early return.
    m_styles = value;
    setCurrentIndex(ItemOf(value));
    if (m_fontBox)
        m_fontBox->SelFont().SetStyle(value);
}

} // namespace ql
