/*
 * Builds the program's about dialog and a modal one-line input dialog on Qt widgets, plus the
 * small helpers both use. TAboutBox places its widgets at fixed pixel positions in the
 * constructor. It refills the title, rights line and link text on each programmatic show, through
 * showEvent calling FormShow. An event filter drives the link label: it recolours on hover and
 * opens the address on a left click released over it. InputQueryEx builds a stack-owned form sized
 * from the font's average character width and line height, runs it modally and writes the text
 * back only on OK.
 */
#include "About.h"

#include "MulDiv.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace ql {
namespace {

const QColor LinkColor = Qt::blue;
const QColor LinkHoverColor(0xFF, 0x00, 0x4B);
const QColor LinkFlashColor = Qt::red;
constexpr int LinkFlashMs = 300;
constexpr int InputMaxLength = 255;

// Only the WindowText role changes, on a copy of the widget's own palette, so every other role
// keeps its value. QLabel draws its text in that role.
void setTextColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

// Uses the widget's current size, so callers must size it first; with no primary screen the widget
// stays put. Example: an area of 1920x1040 at the origin and a 354x258 widget give a move to (783,
// 391).
void centreOnScreen(QWidget* w)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// Pixel rather than point sizes keep text in step with the pixel-fixed layouts; the style hint
// lets Qt substitute a sans-serif face when the family is missing.
QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The product picture: a small sheet of cells under the product's name.
QPixmap productPicture()
{
    QPixmap pm(169, 137);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, pm.height());
    bg.setColorAt(0, QColor(0x2B, 0x57, 0x9A));
    bg.setColorAt(1, QColor(0x12, 0x2B, 0x52));
    p.fillRect(pm.rect(), bg);

    // The sheet has a 13 px header row and a 20 px left column; grid lines repeat every 13 px down
    // and 35 px across from those edges, and one cell-sized rectangle gets an accent colour.
    const QRect sheet(22, 44, 125, 78);
    p.fillRect(sheet, Qt::white);
    p.fillRect(QRect(sheet.left(), sheet.top(), sheet.width(), 13), QColor(0xD6, 0xE2, 0xF2));
    p.fillRect(QRect(sheet.left(), sheet.top(), 20, sheet.height()), QColor(0xD6, 0xE2, 0xF2));
    p.setPen(QColor(0xA0, 0xB4, 0xD0));
    for (int y = sheet.top() + 13; y < sheet.bottom(); y += 13)
        p.drawLine(sheet.left(), y, sheet.right(), y);
    for (int x = sheet.left() + 20; x < sheet.right(); x += 35)
        p.drawLine(x, sheet.top(), x, sheet.bottom());
    p.fillRect(QRect(sheet.left() + 56, sheet.top() + 27, 34, 12), QColor(0xF2, 0xB1, 0x34));
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(sheet.adjusted(0, 0, -1, -1));

    p.setPen(Qt::white);
    p.setFont(pixelFont(QStringLiteral("Arial"), 22, true));
    p.drawText(QRect(0, 6, pm.width(), 32), Qt::AlignCenter, QStringLiteral("Quillane"));
    return pm;
}

// Shows a chosen character for every character of a password edit.
class PasswordCharStyle : public QProxyStyle {
public:
    // Bases the proxy on the application's current style by name, so only the echo character
    // differs from the rest of the program.
    PasswordCharStyle(QChar ch)
        : QProxyStyle(QApplication::style()->name())
        , m_char(ch)
    {
    }
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        // Qt asks for this hint to pick the character shown in Password echo mode; every other
        // hint goes to the base style.
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_char.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_char;
};

} // namespace

QString ProductSiteAddress()
{
    return QStringLiteral("https://quillane.example.org/");
}

namespace {

// A function-local static is built on first use, so the title can be set from any initialisation
// order; it stays empty until SetApplicationTitle.
QString& applicationTitle()
{
    static QString title;
    return title;
}

} // namespace

QString ApplicationTitle()
{
    return applicationTitle();
}

void SetApplicationTitle(const QString& title)
{
    applicationTitle() = title;
}

QString RightsLine(bool latin)
{
    return latin ? QStringLiteral("© 2026 Quillane. All rights reserved.")
                 : QStringLiteral("© 2026 Квиллейн. Все права защищены.");
}

// CustomizeWindowHint with only WindowTitleHint keeps a title bar without close, minimise or
// maximise buttons; all children are then laid out absolutely inside the fixed 354x258 client
// area.
TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(354, 258);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 338, 200);

    Image1 = new QLabel(GroupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 16, 169, 137);
    Image1->setScaledContents(true);
    Image1->setPixmap(productPicture());

    ProductName = new QLabel(GroupBox1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setGeometry(185, 16, 145, 80);
    ProductName->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 16, true));
    ProductName->setWordWrap(true);
    ProductName->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Copyright = new QLabel(GroupBox1);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setGeometry(185, 100, 145, 53);
    Copyright->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    Copyright->setWordWrap(true);
    Copyright->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 = new QLabel(GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 166, 322, 20);
    QFont linkFont = pixelFont(QStringLiteral("Arial"), 13);
    linkFont.setUnderline(true);
    Label1->setFont(linkFont);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setCursor(Qt::PointingHandCursor);
    setTextColor(Label1, LinkColor);
    // QLabel has no click signal, so enter, leave and release events for the link reach this
    // dialog's eventFilter instead.
    Label1->installEventFilter(this);

    OkButton = new QPushButton(this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(139, 220, 75, 25);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &TAboutBox::OkButtonClick);

    retranslateUi();
    // Centring comes last because it reads the final fixed size.
    centreOnScreen(this);
}

void TAboutBox::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("TAboutBox", "О..."));
    OkButton->setText(QCoreApplication::translate("TAboutBox", "&Ok"));
}

// Reads the title and AboutLanguage anew at every show, so changes made between shows appear. It
// also resets the link colour, in case the dialog was hidden while the label was hovered.
void TAboutBox::FormShow()
{
    ProductName->setText(ApplicationTitle());
    Copyright->setText(RightsLine(AboutLanguage != 0));
    Label1->setText(ProductSiteAddress());
    setTextColor(Label1, LinkColor);
}

// repaint draws at once and processEvents lets the flash reach the screen before msleep blocks the
// GUI thread for LinkFlashMs. The label's own text is the URL opened, so what is shown is what
// opens.
void TAboutBox::Label1Click()
{
    setTextColor(Label1, LinkFlashColor);
    Label1->repaint();
    QCoreApplication::processEvents();
    QThread::msleep(LinkFlashMs);
    setTextColor(Label1, LinkColor);
    Label1->repaint();
    QDesktopServices::openUrl(QUrl(Label1->text()));
}

void TAboutBox::Label1MouseEnter()
{
    setTextColor(Label1, LinkHoverColor);
}

void TAboutBox::Label1MouseLeave()
{
    setTextColor(Label1, LinkColor);
}

void TAboutBox::OkButtonClick()
{
    accept();
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show caused by the program refills the texts.
    if (!event->spontaneous())
        FormShow();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1) {
        switch (event->type()) {
        case QEvent::Enter:
            Label1MouseEnter();
            break;
        case QEvent::Leave:
            Label1MouseLeave();
            break;
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            // The release counts only if the pointer is still inside the label, so pressing and
            // dragging off cancels the click.
            if (me->button() == Qt::LeftButton && Label1->rect().contains(me->position().toPoint()))
                Label1Click();
            break;
        }
        default:
            break;
        }
    }
    // Never consumes the event; the label still gets it.
    return QDialog::eventFilter(watched, event);
}

bool InputQueryEx(const QString& caption, const QString& prompt, const QString& okCaption, const QString& cancelCaption,
    QString& value, QChar passwordChar)
{
    // Outlives the form, whose edit uses it until the end.
    std::unique_ptr<QStyle> passwordStyle;
    QDialog form(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    form.setWindowTitle(caption);

    // u is the average character width: if the 52 letters measure 364 px, u is 7. v is the line
    // height; every horizontal figure below is combined with u over 4, every vertical one with v
    // over 8.
    const QFontMetrics fm(form.font());
    const int u = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int v = fm.height();

    auto* label = new QLabel(prompt, &form);
    label->setWordWrap(true);
    const int maxWidth = MulDiv(164, u, 4);
    // The prompt's one-line width plus 1, capped at maxWidth; longer prompts wrap and
    // heightForWidth gives the wrapped height.
    const int labelWidth = std::min(fm.horizontalAdvance(prompt) + 1, maxWidth);
    label->setGeometry(MulDiv(8, u, 4), MulDiv(8, v, 8), labelWidth, label->heightForWidth(labelWidth));

    auto* edit = new QLineEdit(&form);
    // A longer value than the limit is shown whole, not cut short behind the caller's back.
    edit->setMaxLength(std::max<int>(InputMaxLength, int(value.size())));
    edit->setText(value);
    // Selecting the initial value lets the first keystroke replace it.
    edit->selectAll();
    if (!passwordChar.isNull()) {
        passwordStyle = std::make_unique<PasswordCharStyle>(passwordChar);
        edit->setStyle(passwordStyle.get());
        edit->setEchoMode(QLineEdit::Password);
    }
    edit->setGeometry(label->x(), label->y() + label->height() + 5, maxWidth, edit->sizeHint().height());

    const int buttonTop = edit->y() + edit->height() + 15;
    const int buttonWidth = MulDiv(50, u, 4);
    const int buttonHeight = MulDiv(14, v, 8);
    auto* ok = new QPushButton(okCaption, &form);
    ok->setDefault(true);
    ok->setGeometry(MulDiv(38, u, 4), buttonTop, buttonWidth, buttonHeight);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    auto* cancel = new QPushButton(cancelCaption, &form);
    cancel->setGeometry(MulDiv(92, u, 4), buttonTop, buttonWidth, buttonHeight);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    // The height follows the content: 13 px below the buttons, whose top already depends on the
    // label's wrapped height and the edit's height.
    form.setFixedSize(MulDiv(180, u, 4), buttonTop + buttonHeight + 13);
    centreOnScreen(&form);
    edit->setFocus();

    // Cancel, Escape or the close box all leave value untouched; the children created with new are
    // owned by form and go with it.
    if (form.exec() != QDialog::Accepted)
        return false;
    value = edit->text();
    return true;
}

} // namespace ql
