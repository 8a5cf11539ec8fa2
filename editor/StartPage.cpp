/*
 * Builds a fixed-width white panel whose labels are stacked in one column: the product name, a
 * heading, a nested layout of recent-file links and an open link. Every clickable label comes from
 * makeLink, which makes the page the label's event filter. The filter recolours a link on hover
 * and turns a left-button release inside it into a call to OnOpenClicked, or to OnRecentClicked
 * with the path held in the label's "Hint" property. SetRecentFiles replaces the links in the
 * nested layout, and RecentLinks reads them back from it in layout order.
 */
#include "StartPage.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace ql::kelmo {
namespace {

constexpr int kPageWidth = 245;
const QColor LinkColour(0, 0, 255);
// The colour a link takes while the pointer is over it; Leave puts LinkColour back.
const QColor HoverColour(75, 0, 255);

// The size is set in pixels rather than points.
QFont arial(int pixels, bool underline = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setUnderline(underline);
    return f;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    // Only the text role is changed; the label's other palette colours are kept.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

} // namespace

TStartPage::TStartPage(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel3"));
    setFixedWidth(kPageWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Label1 and Label2 are not built by makeLink, so the page does not filter their events and
    // they do not react to the mouse.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arial(21));
    Label1->setAlignment(Qt::AlignRight);
    setTextColour(Label1, LinkColour);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(arial(16));
    Label2->setAlignment(Qt::AlignRight);
    setTextColour(Label2, QColor(0, 0, 221));
    OpenLabel = makeLink(QStringLiteral("OpenLabel"));
    // makeLink gives every link a 13-pixel font; the open link is then enlarged to 16 pixels.
    OpenLabel->setFont(arial(16, true));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 16, 8, 8);
    layout->addWidget(Label1);
    layout->addSpacing(12);
    layout->addWidget(Label2);
    // The recent links get a layout of their own, so that RecentLinks and SetRecentFiles touch
    // only them and never the fixed labels.
    m_recent = new QVBoxLayout;
    m_recent->setSpacing(8);
    layout->addLayout(m_recent);
    layout->addSpacing(24);
    layout->addWidget(OpenLabel);
    layout->addStretch();
    // The texts are set last, once all three labels exist.
    retranslateUi();
}

void TStartPage::retranslateUi()
{
    Label1->setText(QStringLiteral("Quillane"));
    Label2->setText(tr("Последние"));
    OpenLabel->setText(tr("Открыть"));
}

QLabel* TStartPage::makeLink(const QString& name)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setFont(arial(13, true));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setCursor(Qt::PointingHandCursor);
    // Plain text makes a file name that looks like markup show literally.
    label->setTextFormat(Qt::PlainText);
    setTextColour(label, LinkColour);
    label->installEventFilter(this);
    return label;
}

void TStartPage::SetRecentFiles(const QStringList& files)
{
    // A link may be the one whose click got here: it goes once its event is over.
    for (QLabel* old : RecentLinks()) {
        // The link leaves the layout at once, so RecentLinks no longer returns it. Hiding it keeps
        // it from being painted until it is deleted.
        m_recent->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    for (int i = 0; i < files.size(); ++i) {
        // An empty entry makes no link, but i still counts it, so a link keeps its key number:
        // {"", "b.kel"} gives a single link named "OldFile2".
        if (files[i].isEmpty())
            continue;
        QLabel* link = makeLink(QStringLiteral("OldFile%1").arg(i + 1));
        // The link shows only the file's name; the full path goes into the tooltip and the "Hint"
        // property that a click hands on.
        link->setText(QFileInfo(files[i]).fileName());
        link->setToolTip(files[i]);
        link->setProperty("Hint", files[i]);
        m_recent->addWidget(link);
    }
}

QList<QLabel*> TStartPage::RecentLinks() const
{
    QList<QLabel*> links;
    for (int i = 0; i < m_recent->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(m_recent->itemAt(i)->widget()))
            links << label;
    return links;
}

bool TStartPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    // Objects other than labels go to the base filter unchanged.
    if (!label)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        setTextColour(label, HoverColour);
        break;
    case QEvent::Leave:
        setTextColour(label, LinkColour);
        break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // A right click, or a release after the pointer was dragged off the label, starts nothing
        // and passes on to the base filter.
        if (me->button() != Qt::LeftButton || !label->rect().contains(me->position().toPoint()))
            break;
        if (label == OpenLabel) {
            if (OnOpenClicked)
                OnOpenClicked();
        } else if (OnRecentClicked) {
            OnRecentClicked(label->property("Hint").toString());
        }
        // The release is consumed, so the label itself never sees it.
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace ql::kelmo
