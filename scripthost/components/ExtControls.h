#pragma once
// Panels (bevelled containers with a caption), images (a picture in a control) and timers.
#include <QFrame>
#include <QTimer>
#include <QWidget>

namespace ql::comp {

class TCanvasObject;
class TPicture;

class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& text);
    // The area inside the border and the bevels.
    QRect innerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    TPicture& picture();
    // Draws into the picture; an empty picture first becomes a white image of the control's
    // size, as the platform gives it a bitmap to draw on.
    TCanvasObject& canvas();
    bool center = false;
    bool stretch = false;
    bool proportional = false;
    bool autoSizing = false;
    // Fits the control to the picture while AutoSize is set.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture* m_picture;
};

// A timer that runs while it is enabled and its interval is above 0; it ticks only while the
// program handles messages (a script waiting in processmessages or a modal window).
class TTimer : public QTimer {
public:
    explicit TTimer(QObject* parent = nullptr);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool value);
    int interval() const { return m_interval; }
    void setInterval(int value);

private:
    void update();
    bool m_enabled = true;
    int m_interval = 1000;
};

void declareExtControlClasses();

} // namespace ql::comp
