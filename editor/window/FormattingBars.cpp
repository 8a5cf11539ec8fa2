// The controls of the formatting and border bars that the tool bar tables cannot make: the
// three colour buttons, the palette drop-down, the font and size boxes; and the grid's
// selection handler.
#include "FontSelectorDelegate.h"
#include "FormEditBase.h"
#include "FormatCommands.h"
#include "MenuPainting.h"
#include "ObjectNames.h"

#include "ColorToolButton.h"
#include "XLColorBox.h"
#include "XLGrids.h"
#include "XLPopupPanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace ql::kelmo {
namespace {

// Enter in the size box's edit part is the window's command, not the box's own choice (which
// would apply the size a second time).
class TSizeEnterFilter : public QObject {
public:
    TSizeEnterFilter(TFormEditBase1& w, QObject* parent)
        : QObject(parent)
        , m_w(w)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter while the list is open chooses an item, which is a click of its own.
                QAbstractItemView* list = m_w.SizeSelector->view();
                if (!list || !list->isVisible()) {
                    TCommandContext c = m_w.Context();
                    SizeSelectorClick(c);
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFormEditBase1& m_w;
};

// The table's plain button of that name becomes a colour button in its place; the item stays
// the command, so clicks (and the arrow) run it.
TColorToolButton* ReplaceWithColourButton(TFormEditBase1& w, QToolBar* bar, const char* name)
{
    const QString objectName = QString::fromLatin1(name);
    QAction* item = w.Action(objectName);
    if (QToolButton* plain = w.ToolButton(objectName))
        plain->setObjectName(QString());
    auto* button = new TColorToolButton(bar);
    bar->insertWidget(item, button);
    bar->removeAction(item);
    button->setDefaultAction(item);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIconSize(bar->iconSize());
    if (item->icon().isNull())
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->OnDropDown = [item](QObject*) { item->trigger(); };
    // Its arrow's menu is never shown, but every menu of the window is the editor's to draw.
    for (QMenu* menu : button->findChildren<QMenu*>())
        menu->setStyle(MenuStyle());
    return button;
}

} // namespace

void TFormEditBase1::SetUpFormatting()
{
    BBorderColor = ReplaceWithColourButton(*this, StandardBar, "BBorderColor");
    BTextColor = ReplaceWithColourButton(*this, FormattingBar, "BTextColor");
    BCellColor = ReplaceWithColourButton(*this, FormattingBar, "BCellColor");
    BCellColor->SetColor(clWhite);

    PopupColors = new TXLPopupPanel(this);
    PopupColors->setObjectName(QLatin1String(names::ColourPopup));
    PopupColors->hide();
    Colors = new TXLColorBox(PopupColors);
    Colors->setObjectName(QLatin1String(names::ColourBox));
    Colors->SetShowAuto(false);
    Colors->move(TPopup::FrameWidth, TPopup::FrameWidth);
    Colors->OnClick = [this](QObject*) {
        TCommandContext c = Context();
        ColorsClick(c);
    };
    ColorSpeedButtons = new QPushButton(tr("Больше >>"), PopupColors);
    ColorSpeedButtons->setObjectName(QLatin1String(names::MoreColours));
    ColorSpeedButtons->setFocusPolicy(Qt::NoFocus);
    ColorSpeedButtons->setGeometry(
        TPopup::FrameWidth, Colors->geometry().bottom() + 3, Colors->width(), ColorSpeedButtons->sizeHint().height());
    PopupColors->resize(
        Colors->width() + 2 * TPopup::FrameWidth, ColorSpeedButtons->geometry().bottom() + 1 + 2 + TPopup::FrameWidth);
    connect(ColorSpeedButtons, &QPushButton::clicked, this, [this] {
        TCommandContext c = Context();
        ColorSpeedButtonsClick(c);
    });

    FontSelector->setItemDelegate(new TFontSelectorDelegate(FontSelector));
    // Room for the name in its face and again in brackets.
    FontSelector->view()->setMinimumWidth(320);
    FontSelector->setEnabled(true);
    connect(FontSelector, &QComboBox::activated, this, [this] {
        TCommandContext c = Context();
        FontSelectorClick(c);
    });
    SizeSelector->setEnabled(true);
    SizeSelector->setInsertPolicy(QComboBox::NoInsert);
    connect(SizeSelector, &QComboBox::activated, this, [this] {
        TCommandContext c = Context();
        SizeSelectorClick(c);
    });
    SizeSelector->lineEdit()->installEventFilter(new TSizeEnterFilter(*this, SizeSelector));

    StringGridTable->OnSelChanged = [this](QObject* sender, TXLSector sector) { UpdateSelProps(sender, sector); };
    connect(SelectionMenu, &QMenu::aboutToShow, this, [this] { SelectionMenuPopup(); });
}

} // namespace ql::kelmo
