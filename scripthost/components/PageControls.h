#pragma once
// Page controls with their tab sheets, and tab sets. A tab sheet made with a page control as its
// parent becomes that control's last page; the page control places its pages and shows only
// the active one (the others read Visible false, as the platform's inactive pages do).
#include <QPointer>
#include <QTabBar>
#include <QWidget>

#include <vector>

namespace ql::comp {

class TTabSheet;

class TPageControl : public QWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    int pageCount() const;
    TTabSheet* page(int index) const;
    int indexOf(const TTabSheet* page) const;
    void movePage(TTabSheet* page, int index);
    TTabSheet* activePage() const { return m_active.data(); }
    void setActivePage(TTabSheet* page);
    // The active page's position among the visible tabs; -1 for none.
    int tabIndex() const;
    void setTabIndex(int index);
    int tabPosition() const { return m_tabPosition; }
    void setTabPosition(int value);
    // The area the pages fill.
    QRect pageRect() const;
    // A page's caption or tab visibility changed.
    void pageChanged(TTabSheet* page);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pagesChanged();
    void layoutPages();
    // With an image list each tab shows its page's image (ImageIndex); the handlers are asked
    // for each tab's image as the tabs are drawn (OnGetImageIndex with the tab's index).
    void updateTabImages();

    QTabBar* m_tabs;
    std::vector<std::pair<const void*, int>> m_tabImages; // the list and index each tab shows
    std::vector<QPointer<TTabSheet>> m_pages;
    QPointer<TTabSheet> m_active;
    int m_tabPosition = 0;
    bool m_syncing = false;
    bool m_placing = false;
};

class TTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* parent = nullptr);

    TPageControl* pageControl() const;
    QString caption() const { return m_caption; }
    void setCaption(const QString& text);
    bool tabVisible() const { return m_tabVisible; }
    void setTabVisible(bool value);

private:
    QString m_caption;
    bool m_tabVisible = true;
};

// A tab set: a row of tabs without pages.
class TTabSet : public QTabBar {
    Q_OBJECT
public:
    explicit TTabSet(QWidget* parent = nullptr);

protected:
    // Tabs drawn by the script (Style tsOwnerDraw) are measured by it first: OnMeasureTab with
    // the tab's index and the width the tab would have.
    QSize tabSizeHint(int index) const override;
};

void declarePageControlClasses();

} // namespace ql::comp
