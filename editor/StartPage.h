#pragma once
// The start page at the right edge of a window that has no document yet: the product's name,
// the most recent files as links and an "Открыть" link. The page goes as soon as a cell is
// clicked or a document is opened.
#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace ql::kelmo {

class TStartPage : public QFrame {
    Q_OBJECT
public:
    explicit TStartPage(QWidget* parent = nullptr);

    void retranslateUi();

    // One link per recent file: keys 1 to 5 in order; an empty entry makes no link. The link
    // is named "OldFile" and the key number, shows the file's name and holds its path.
    void SetRecentFiles(const QStringList& files);
    // The recent-file links, in key order.
    QList<QLabel*> RecentLinks() const;

    QLabel* Label1; // product name
    QLabel* Label2; // "Последние"
    QLabel* OpenLabel;

    std::function<void(const QString& path)> OnRecentClicked;
    std::function<void()> OnOpenClicked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* makeLink(const QString& name);

    QVBoxLayout* m_recent;
};

} // namespace ql::kelmo
