#pragma once
// Splitters: a bar between two aligned controls that the user drags to size its neighbour, the
// control aligned the same way right before it (left of a left-aligned splitter, above a
// top-aligned one, and so on). While dragging, OnCanResize reports each new size the drag
// would give; the neighbour changes size live (rsUpdate) or when the button is released (the
// other styles, which show a line meanwhile), and OnMoved follows every change of size.
#include <QPointer>
#include <QWidget>

namespace ql::comp {

class TSplitter : public QWidget {
    Q_OBJECT
public:
    enum ResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

    explicit TSplitter(QWidget* parent = nullptr);

    int minSize = 30;
    bool autoSnap = true;
    bool beveled = false;
    int resizeStyle = rsPattern;

    // The control this splitter sizes; none when no visible, enabled control touches it on the
    // side its alignment names.
    QWidget* findNeighbour() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool horizontal() const; // sizes widths (aligned left or right)
    // The size the drag gives, within the minimum and what the parent leaves.
    int sizeFor(QPoint globalPos) const;
    void applySize(int size);
    void showLine(int size);

    QPointer<QWidget> m_neighbour;
    QPointer<QWidget> m_line;
    QPoint m_downPos;
    int m_startSize = 0;
    int m_maxSize = 0;
    int m_newSize = -1;
    int m_oldSize = -1;
};

void declareSplitterClasses();

} // namespace ql::comp
