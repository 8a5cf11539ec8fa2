#pragma once
// Shapes: a rectangle, square, rounded rectangle or square, ellipse or circle painted with the
// control's brush and pen; no focus, no children.
#include <QWidget>

namespace ql::comp {

class TBrushObject;
class TPenObject;

class TShape : public QWidget {
    Q_OBJECT
public:
    enum ShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

    explicit TShape(QWidget* parent = nullptr);
    ~TShape() override;

    TBrushObject& brush() { return *m_brush; }
    TPenObject& pen() { return *m_pen; }
    int shape() const { return m_shape; }
    void setShape(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBrushObject* m_brush;
    TPenObject* m_pen;
    int m_shape = stRectangle;
};

void declareShapeClasses();

} // namespace ql::comp
