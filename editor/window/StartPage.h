#pragma once
// The start page at the right edge of a window that has no document yet: the product's name,
// the picture, the most recent files as links that slide down into place one below the
// other, an "Открыть" link, and an "Импорт" link that, once clicked, lets the import formats
// of the plug-ins slide up as further links and stays a plain heading from then on.
//
// The page lays itself out at fixed positions (245 pixels wide, white, no frame); only
// "Импорт", its rule and the import links follow the page's height. The slides run on the
// page's own timer, one tick at a time (StartPageSlide.h); the window hears of each slide's end
// (a reload asked for during it waits for that). The page is hidden, never destroyed, once a
// document is opened.
#include "StartPageSlide.h"

#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QTimer;

namespace ql::kelmo {

// The slide readied or under way: the recent files slide down, the import links up.
enum class TStartSlide : unsigned char { None, Recent, Import };

class TStartPage : public QFrame {
    Q_OBJECT
public:
    explicit TStartPage(QWidget* parent = nullptr);

    void retranslateUi();

    // The links of a new page: one per recent file (keys 1 to 5 in order; an empty entry
    // makes none, and leaves a gap that stops the slide there) and one per Import menu item
    // (captions in menu order). Readies the recent-file slide without starting it.
    void Build(const QStringList& recentFiles, const QStringList& importCaptions);

    // A new link label owned by and placed on the page: the caption without accelerator (kept
    // whole in its "Caption" property; the label shows it shortened in the middle when it is
    // too wide), blue and underlined, hand cursor, right-justified, transparent, not visible.
    QLabel* CreateSxLabel(const QString& caption, const QString& name);
    // A label of the page by its name ("OldFile2", "ImportFileLabel1"); null when there is none.
    QLabel* Link(const QString& name) const;

    // Places "Импорт", its rule and the waiting or arrived import links by the page's height.
    void FormResize();

    // Starts the readied recent-file slide (on the window's first show); nothing when none is
    // readied or a slide runs.
    void StartRecentSlide();
    TStartSlide CurrentSlide() const { return m_slide; }
    // The timer the slides tick on ("Timer1"); it runs only while a slide does.
    QTimer* SlideTimer() const { return m_timer; }
    // Called once at the end of each slide, the timer stopped.
    std::function<void()> OnSlideFinished;
    // True while the "Импорт" label is still a link (its slide has not been started).
    bool ImportIsLink() const { return m_importIsLink; }

    // Red for a moment, so the user sees which link was taken.
    static void FlashLabel(QLabel* label);

    QLabel* Image1;
    QLabel* Label1; // the product's name
    QLabel* Label2; // "Последние"
    QLabel* OpenLabel;
    QLabel* ImportLabel;
    QFrame* Bevel1;
    QFrame* Bevel2;
    QFrame* Bevel3;

    // The window's handlers: a recent-file link (its Hint property holds the path), an import
    // link (its Hint holds the index of the Import menu item) and "Открыть".
    std::function<void(QLabel* link)> OnRecentClicked;
    std::function<void(QLabel* link)> OnImportClicked;
    std::function<void()> OnOpenClicked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ImportLabelClick();
    void MakeLink(QLabel* label);
    // One tick of the slide under way; at its end the timer stops and OnSlideFinished is called.
    void SlideTimerTick();

    QTimer* m_timer = nullptr;
    TStartSlide m_slide = TStartSlide::None;
    QString m_slidePrefix;
    bool m_importIsLink = true;
};

} // namespace ql::kelmo
