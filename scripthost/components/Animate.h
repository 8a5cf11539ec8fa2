#pragma once
// The animation control: plays the frames of a movie file that Qt reads (animated GIF and the
// like) between a start and a stop frame, a number of times or without end. AVI clips and the
// shell's built-in clips are not readable here: opening them leaves Open false.
#include <QTimer>
#include <QWidget>

#include <memory>

class QMovie;

namespace ql::comp {

class TAnimate : public QWidget {
    Q_OBJECT
public:
    explicit TAnimate(QWidget* parent = nullptr);
    ~TAnimate() override;

    QString fileName() const { return m_fileName; }
    // A new file closes the one open.
    void setFileName(const QString& name);
    int commonAVI() const { return m_commonAVI; }
    void setCommonAVI(int value);

    bool isOpen() const { return bool(m_movie); }
    // Opens the file (OnOpen) or closes it (OnClose); a file Qt cannot play stays closed.
    void setOpen(bool value);
    bool isActive() const { return m_playing; }
    void setActive(bool value);

    int frameCount() const { return m_frameCount; }
    QSize frameSize() const;
    // The frame shown, from 1.
    int currentFrame() const { return m_current; }

    int startFrame = 1, stopFrame = 0, repetitions = 0;
    bool center = true, timers = false, transparent = true;

    // Plays frames from..to (1-based; to 0 = the last) count times (0: without end): OnStart.
    void play(int from, int to, int count);
    // Stops playing (OnStop) and keeps the frame shown.
    void stop();
    // Stops and shows a frame.
    void seek(int frame);
    // Stops, takes the whole range again and shows the first frame.
    void reset();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(int frame);
    void step();
    QString m_fileName;
    int m_commonAVI = 0;
    std::unique_ptr<QMovie> m_movie;
    QTimer m_timer;
    int m_frameCount = 0, m_current = 0;
    int m_from = 1, m_to = 1, m_count = 0, m_done = 0;
    bool m_playing = false;
};

// Declares TAnimate.
void declareAnimateClasses();

} // namespace ql::comp
