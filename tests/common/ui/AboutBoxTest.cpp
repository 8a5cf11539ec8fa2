/*
 * Drives TAboutBox through its layout, its texts in both spellings, the link's hover and click
 * behaviour, and closing with OK, all under the LangSandbox fixture. The fixture swaps in a known
 * application title so ProductName can be compared, and puts the old title back afterwards.
 * UrlCatcher is registered as the desktop-services handler for http and https, so a link click is
 * recorded instead of reaching a browser. PaintColours is an event filter that samples the label's
 * text colour at each paint, so a short colour flash can still be checked after the click has
 * finished.
 */
#include "LangSandbox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace ql;

namespace {

// Catches what the about box hands to the user's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL delivered to open, in arrival order; the click test expects exactly one entry.
    QList<QUrl> urls;
public slots:
    // QDesktopServices::setUrlHandler invokes this by the name "open", so it has to stay a slot
    // with this signature.
    void open(const QUrl& url) { urls << url; }
};

// Records the link's colour at every paint.
class PaintColours : public QObject {
public:
    QList<QColor> colours;
    // Sampling at paint time catches a colour that is set and reset within one click, which
    // reading the palette afterwards would miss.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            colours << static_cast<QWidget*>(watched)->palette().color(QPalette::WindowText);
        // Returning false passes the paint on to the label, so watching never changes what gets
        // drawn.
        return false;
    }
};

QColor linkColour(const TAboutBox& box)
{
    // Reads the palette colour the label paints its text with; the tests compare it with blue for
    // the idle link.
    return box.Label1->palette().color(QPalette::WindowText);
}

class AboutBoxTest : public LangSandbox {
protected:
    void SetUp() override
    {
        LangSandbox::SetUp();
        // Saved before the override so TearDown can restore it for the tests that follow.
        savedTitle = ql::ApplicationTitle();
        ql::SetApplicationTitle(QStringLiteral("Quillane: Редактор баз данных"));
    }
    void TearDown() override
    {
        ql::SetApplicationTitle(savedTitle);
        LangSandbox::TearDown();
    }
    QString savedTitle;
};

TEST_F(AboutBoxTest, RussianTextsAndLayout)
{
    TAboutBox box;
    EXPECT_EQ(box.objectName(), "AboutBox");
    EXPECT_EQ(box.windowTitle(), "О...");
    EXPECT_EQ(box.OkButton->text(), "&Ok");
    EXPECT_EQ(box.size(), QSize(354, 258));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "a dialog border does not resize";
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    for (const char* name : { "GroupBox1", "Image1", "ProductName", "Copyright", "Label1", "OkButton" })
        EXPECT_TRUE(box.findChild<QWidget*>(name)) << name;
    EXPECT_EQ(box.Image1->size(), QSize(169, 137));
    EXPECT_FALSE(box.Image1->pixmap().isNull());
    EXPECT_TRUE(box.ProductName->wordWrap());
    EXPECT_TRUE(box.ProductName->font().bold());
    EXPECT_EQ(box.ProductName->font().pixelSize(), 16);
    EXPECT_TRUE(box.Copyright->font().bold());
    EXPECT_EQ(box.Label1->font().pixelSize(), 13);
    EXPECT_TRUE(box.Label1->font().underline());
    EXPECT_EQ(box.Label1->cursor().shape(), Qt::PointingHandCursor);
    // Label1's geometry is relative to GroupBox1, so it is shifted by the group box's position
    // before the containment check.
    EXPECT_TRUE(box.GroupBox1->geometry().contains(box.Label1->geometry().translated(box.GroupBox1->pos())));
    EXPECT_TRUE(box.rect().contains(box.OkButton->geometry()));

    box.show();
    EXPECT_EQ(box.ProductName->text(), "Quillane: Редактор баз данных");
    EXPECT_EQ(box.Copyright->text(), RightsLine(false));
    EXPECT_EQ(box.Label1->text(), ProductSiteAddress());
    EXPECT_EQ(linkColour(box), QColor(Qt::blue));
    box.close();

    // The flag selects the spelling when the box is shown again.
    AboutLanguage = 1;
    box.show();
    EXPECT_EQ(box.Copyright->text(), RightsLine(true));
    // Without this, the check above would pass trivially if both spellings were the same.
    EXPECT_NE(RightsLine(true), RightsLine(false));
    box.close();
}

TEST_F(AboutBoxTest, EnglishPackGivesEnglishTexts)
{
    installPack();
    ASSERT_TRUE(SetLanguage(1));
    AboutLanguage = 1;
    TAboutBox box;
    box.show();
    EXPECT_EQ(box.windowTitle(), "About...");
    EXPECT_EQ(box.OkButton->text(), "&OK");
    EXPECT_EQ(box.Copyright->text(), RightsLine(true));
    box.close();
}

TEST_F(AboutBoxTest, LinkColoursFollowThePointer)
{
    TAboutBox box;
    box.show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(box.Label1, &enter);
    EXPECT_EQ(linkColour(box), QColor(0xFF, 0x00, 0x4B));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box.Label1, &leave);
    EXPECT_EQ(linkColour(box), QColor(Qt::blue));

    // Showing the box again resets a colour left over.
    QApplication::sendEvent(box.Label1, &enter);
    // The box closes while the pointer is still over the link, so the next show has to reset the
    // hover colour.
    box.close();
    box.show();
    EXPECT_EQ(linkColour(box), QColor(Qt::blue));
    box.close();
}

TEST_F(AboutBoxTest, LinkClickFlashesAndOpensTheSite)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    TAboutBox box;
    box.show();
    PaintColours painted;
    box.Label1->installEventFilter(&painted);

    // A right click does nothing.
    QTest::mouseClick(box.Label1, Qt::RightButton);
    EXPECT_TRUE(catcher.urls.isEmpty());

    QTest::mouseClick(box.Label1, Qt::LeftButton);
    // The handlers are removed before any ASSERT can return early and leave the local catcher
    // registered.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");

    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.first(), QUrl(ProductSiteAddress()));
    EXPECT_TRUE(painted.colours.contains(QColor(Qt::red))) << "the link is drawn red before the site opens";
    ASSERT_FALSE(painted.colours.isEmpty());
    // The flash must end in blue, both in the last paint and in the palette.
    EXPECT_EQ(painted.colours.last(), QColor(Qt::blue));
    EXPECT_EQ(linkColour(box), QColor(Qt::blue));
    box.close();
}

TEST_F(AboutBoxTest, OkButtonClosesTheModalBox)
{
    TAboutBox box;
    // exec blocks in its own event loop, so the click is queued on a timer that fires inside that
    // loop.
    QTimer::singleShot(0, &box, [&box] { QTest::mouseClick(box.OkButton, Qt::LeftButton); });
    // Safety net only: a box that does not close would hang the run.
    QTimer::singleShot(10000, &box, [&box] { box.done(-1); });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}

} // namespace

#include "AboutBoxTest.moc"
