/*
 * Lays out the start page's children at fixed coordinates, turns chosen labels into links through
 * one event filter on the page, and drives both slides from one timer. Each sliding link carries
 * its state in its "Tag" property: a positive value is the top it still heads for, 0 or less means
 * it has arrived. Build creates the recent and import links and readies the recent slide.
 * StartRecentSlide starts it, and a click on "Импорт" starts the import slide once. Each tick
 * hands the links' tops, Tags and visibility to StepSlide and writes the results back onto the
 * labels.
 */
#include "StartPage.h"

#include "ObjectNames.h"
#include "StartPagePicture.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

namespace ql::kelmo {
namespace {

constexpr int kPageWidth = 245;
constexpr int kLinkHeight = 17;
constexpr int kLinkStep = 25; // between two links, in both slides
constexpr int kRecentLeft = 128;
constexpr int kRecentStartTop = 67;
constexpr int kRecentWidth = 100;
constexpr int kImportLinkLeft = 126;
constexpr int kImportFromBottom = 60;
// Caps the scan for numbered link names; each scan also stops at the first missing number.
constexpr int kLinkLimit = 100;
// The recent slide's first tick waits this long; every later tick of either slide uses
// kSlideTickMs.
constexpr int kFirstTickMs = 200;
constexpr int kSlideTickMs = 19;
constexpr int kImportStartMs = 10;
constexpr unsigned long kFlashMs = 200;

const QString OldFilePrefix = QStringLiteral("OldFile");
const QString ImportPrefix = QStringLiteral("ImportFileLabel");

const QColor LinkColour(0, 0, 255);
const QColor HoverColour(75, 0, 255);
const QColor HeadingColour(0, 0, 221);

QFont arial(int pixels, bool underline = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setUnderline(underline);
    return f;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

QFrame* makeBevel(QWidget* parent, const char* name, int left, int top)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(left, top, 80, 2);
    return bevel;
}

// A caption wider than its label loses its middle rather than its start; the hint keeps the
// whole path.
void fitCaption(QLabel* label)
{
    const QString caption = label->property("Caption").toString();
    // Elides to the label's current width, so the label must already be sized; Build sets the
    // geometry first.
    label->setText(label->fontMetrics().elidedText(caption, Qt::ElideMiddle, label->width()));
}

int linkTag(const QObject* object)
{
    // A label without a Tag reads as 0, that is, as arrived.
    return object->property("Tag").toInt();
}

} // namespace

TStartPage::TStartPage(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QLatin1String(names::StartPage));
    setFrameShape(QFrame::NoFrame);
    setFixedWidth(kPageWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(1, 8, 140, 337);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(StartPagePicture(Image1->size()));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arial(21));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setGeometry(90, 14, 150, 28);
    setTextColour(Label1, LinkColour);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(arial(16));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setGeometry(128, 44, 110, 20);
    setTextColour(Label2, HeadingColour);

    OpenLabel = new QLabel(this);
    OpenLabel->setObjectName(QStringLiteral("OpenLabel"));
    OpenLabel->setFont(arial(16, true));
    OpenLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    OpenLabel->setGeometry(150, 220, 89, 20);
    setTextColour(OpenLabel, LinkColour);
    MakeLink(OpenLabel);

    ImportLabel = new QLabel(this);
    ImportLabel->setObjectName(QStringLiteral("ImportLabel"));
    ImportLabel->setFont(arial(16, true));
    ImportLabel->move(183, 400);
    setTextColour(ImportLabel, HeadingColour);
    MakeLink(ImportLabel);

    Bevel1 = makeBevel(this, "Bevel1", 162, 67);
    Bevel3 = makeBevel(this, "Bevel3", 162, 242);
    Bevel2 = makeBevel(this, "Bevel2", 162, 397);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QLatin1String(names::SlideTimer));
    connect(m_timer, &QTimer::timeout, this, [this] { SlideTimerTick(); });

    retranslateUi();
}

void TStartPage::retranslateUi()
{
    // The product's name is the same in every language.
    Label1->setText(QStringLiteral("Quillane"));
    Label2->setText(tr("Последние"));
    OpenLabel->setText(tr("Открыть"));
    ImportLabel->setText(tr("Импорт"));
    // Refitted after each translation, since the label's rect is also where a click counts.
    ImportLabel->adjustSize();
}

void TStartPage::MakeLink(QLabel* label)
{
    label->setCursor(Qt::PointingHandCursor);
    // The filter acts only while this is true, so clearing it turns a link back into a plain label
    // without removing the filter.
    label->setProperty("Link", true);
    label->installEventFilter(this);
}

QLabel* TStartPage::CreateSxLabel(const QString& caption, const QString& name)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    // Shown as it stands: a file named "a&b.mb" keeps its "&".
    label->setTextFormat(Qt::PlainText);
    label->setProperty("Caption", caption);
    label->setText(caption);
    label->setFont(arial(13, true));
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::white);
    label->setPalette(pal);
    setTextColour(label, LinkColour);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Transparent while it slides; on arrival the tick turns fill on, and it then paints the white
    // Window colour set above.
    label->setAutoFillBackground(false);
    label->hide();
    MakeLink(label);
    return label;
}

QLabel* TStartPage::Link(const QString& name) const
{
    return findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

void TStartPage::Build(const QStringList& recentFiles, const QStringList& importCaptions)
{
    // Numbers follow the list positions, so an empty entry leaves its number unused, and the
    // tick's scan stops at that gap.
    for (int n = 1; n <= recentFiles.size(); ++n) {
        const QString& file = recentFiles[n - 1];
        if (file.isEmpty())
            continue;
        // Only the file name is shown; the full path goes to Hint and the tooltip.
        QLabel* link = CreateSxLabel(QFileInfo(file).fileName(), OldFilePrefix + QString::number(n));
        link->setProperty("Role", QStringLiteral("recent"));
        link->setGeometry(kRecentLeft, kRecentStartTop, kRecentWidth, kLinkHeight);
        fitCaption(link);
        // The target top: link 1 heads for 25 + 55 = 80 and link 2 for 105, each 25 below the one
        // before. All of them start at 67.
        link->setProperty("Tag", kLinkStep * n + 55);
        link->setProperty("Hint", file);
        link->setToolTip(file);
    }
    m_slidePrefix = OldFilePrefix;
    m_slide = TStartSlide::Recent;
    m_timer->setInterval(kFirstTickMs);
    const int count = int(importCaptions.size());
    for (int index = 0; index < count; ++index) {
        // Numbered from the end: with 3 captions, the first is ImportFileLabel3 and the last is
        // ImportFileLabel1, the one that lands nearest "Импорт".
        QLabel* link = CreateSxLabel(importCaptions[index], ImportPrefix + QString::number(count - index));
        link->setProperty("Role", QStringLiteral("import"));
        link->setProperty("Hint", QString::number(index));
        link->resize(kRecentWidth, kLinkHeight);
        fitCaption(link);
    }
    FormResize();
}

void TStartPage::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    FormResize();
}

void TStartPage::FormResize()
{
    if (isHidden())
        return;
    // Only this group follows the height: "Импорт" sits 60 above the bottom, with its rule 3
    // pixels above it.
    ImportLabel->move(ImportLabel->x(), height() - kImportFromBottom);
    Bevel2->move(Bevel2->x(), ImportLabel->y() - 3);
    for (int n = 1; n <= kLinkLimit; ++n) {
        QLabel* link = Link(ImportPrefix + QString::number(n));
        if (!link)
            break;
        // A target of 0 or less would read as "arrived": a very low page keeps it at the top.
        const int target = std::max(1, ImportLabel->y() - kLinkStep * n);
        if (m_importIsLink) {
            // Before the import slide, every import link waits hidden on top of "Импорт", with its
            // future top in Tag.
            link->setGeometry(kImportLinkLeft, ImportLabel->y(), kRecentWidth, kLinkHeight);
            link->setProperty("Tag", target);
        } else if (linkTag(link) <= 0) {
            link->move(link->x(), target);
        } else {
            // Still under way or waiting: it heads for the new place. (Moving it there while
            // keeping the old target would send it past the target, on and on.)
            link->setProperty("Tag", target);
        }
    }
}

void TStartPage::StartRecentSlide()
{
    // Does nothing once the recent slide has finished (m_slide is None) or after the import slide
    // has replaced it.
    if (m_slide == TStartSlide::Recent && !m_timer->isActive())
        m_timer->start();
}

void TStartPage::SlideTimerTick()
{
    // From the second tick on, the pace is fixed whatever the first delay was.
    m_timer->setInterval(kSlideTickMs);
    std::vector<QLabel*> labels;
    std::vector<SlideLink> links;
    for (int i = 1; i <= kLinkLimit; ++i) {
        QLabel* label = Link(m_slidePrefix + QString::number(i));
        if (!label)
            break;
        labels.push_back(label);
        // Snapshot of the links up to the first missing number, handed to StepSlide in name order.
        links.push_back({ label->y(), linkTag(label), label->isVisible() });
    }
    const SlideTick tick = StepSlide(links);
    for (size_t i = 0; i < labels.size(); ++i) {
        QLabel* label = labels[i];
        const SlideLink& link = links[i];
        // Read before Tag is overwritten, so a link counts as arrived on exactly the tick its Tag
        // drops from positive to 0 or less.
        const bool arrived = linkTag(label) > 0 && link.Tag <= 0;
        if (label->y() != link.Top)
            label->move(label->x(), link.Top);
        label->setProperty("Tag", link.Tag);
        if (link.Visible && label->isHidden())
            label->show();
        if (arrived)
            label->setAutoFillBackground(true);
    }
    // With m_slide None, StartRecentSlide can no longer restart the finished slide.
    if (tick == SlideTick::Finished) {
        m_timer->stop();
        m_slide = TStartSlide::None;
        if (OnSlideFinished)
            OnSlideFinished();
    }
}

void TStartPage::ImportLabelClick()
{
    // Ignored after the first click and while any slide runs. A recent slide that was readied but
    // never started is replaced by the import slide and never runs.
    if (!m_importIsLink || m_timer->isActive())
        return;
    FlashLabel(ImportLabel);
    // A plain heading from now on.
    m_importIsLink = false;
    ImportLabel->setProperty("Link", false);
    ImportLabel->unsetCursor();
    QFont f = ImportLabel->font();
    f.setUnderline(false);
    ImportLabel->setFont(f);
    setTextColour(ImportLabel, HeadingColour);
    m_slidePrefix = ImportPrefix;
    m_slide = TStartSlide::Import;
    // The import slide starts almost at once, then ticks every 19 ms.
    m_timer->setInterval(kImportStartMs);
    m_timer->start();
}

void TStartPage::FlashLabel(QLabel* label)
{
    const QPalette before = label->palette();
    setTextColour(label, Qt::red);
    label->repaint();
    // Paints what is pending; the user's clicks wait until the handler is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    label->repaint();
    // Blocks the GUI thread for the whole 200 ms.
    QThread::msleep(kFlashMs);
    // A hovered label gets its hover colour back, any other gets link blue. "Импорт" is then reset
    // to its heading colour by its click handler.
    setTextColour(label, before.color(QPalette::WindowText) == HoverColour ? HoverColour : LinkColour);
    label->repaint();
}

bool TStartPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label || !label->property("Link").toBool())
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        setTextColour(label, HoverColour);
        break;
    case QEvent::Leave:
        // "Импорт" returns to its heading colour, the other links to blue.
        setTextColour(label, label == ImportLabel ? HeadingColour : LinkColour);
        break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // A release outside the label cancels the click, as on a button.
        if (me->button() != Qt::LeftButton || !label->rect().contains(me->position().toPoint()))
            break;
        const QString role = label->property("Role").toString();
        if (label == OpenLabel) {
            FlashLabel(label);
            if (OnOpenClicked)
                OnOpenClicked();
        } else if (label == ImportLabel) {
            ImportLabelClick();
        } else if (role == QLatin1String("recent")) {
            if (OnRecentClicked)
                OnRecentClicked(label);
        } else if (role == QLatin1String("import")) {
            if (OnImportClicked)
                OnImportClicked(label);
        }
        // Any left click released on a link is consumed, even one whose role matches no handler.
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace ql::kelmo
