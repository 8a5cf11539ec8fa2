/*
 * A widget that plays the frames of a QMovie held while the file is open. setOpen loads the file
 * and shows frame 1. play sets the range and pass count and starts a single-shot timer, whose
 * timeouts run step: it moves one frame, counts finished passes and rearms the timer. showFrame
 * sets the current frame and asks for a repaint, and paintEvent draws the movie's current image.
 * Setting Active opens the file first and then plays with the public startFrame, stopFrame and
 * repetitions.
 */
#include "Animate.h"

#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"

#include <QMovie>
#include <QPainter>

namespace ql::comp {

TAnimate::TAnimate(QWidget* parent)
    : QWidget(parent)
{
    resize(100, 80);
    // Single-shot, so each step can rearm it with the delay of the frame it shows.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
}

TAnimate::~TAnimate() = default;

void TAnimate::setFileName(const QString& name)
{
    if (name == m_fileName)
        return;
    // Closing before the name changes raises OnClose for the old file; the new one is not opened.
    setOpen(false);
    m_fileName = name;
}

void TAnimate::setCommonAVI(int value)
{
    // The shell's clips are AVI: a choice of one closes the file and opens nothing.
    if (value != m_commonAVI)
        setOpen(false);
    m_commonAVI = value;
}

void TAnimate::setOpen(bool value)
{
    // Open means a movie is held, so repeating a value raises no second event.
    if (value == isOpen())
        return;
    if (!value) {
        // Stopping first raises OnStop before OnClose.
        if (m_playing)
            stop();
        m_movie.reset();
        m_frameCount = m_current = 0;
        update();
        raiseEvent(this, "OnClose");
        return;
    }
    // A chosen shell clip or an empty name leaves the control closed, with no event.
    if (m_commonAVI != 0 || m_fileName.isEmpty())
        return;
    auto movie = std::make_unique<QMovie>(m_fileName);
    if (!movie->isValid() || movie->frameCount() == 0)
        return;
    // Caching all frames lets jumpToFrame reach any frame, also backwards.
    movie->setCacheMode(QMovie::CacheAll);
    m_movie = std::move(movie);
    m_frameCount = m_movie->frameCount();
    showFrame(1);
    raiseEvent(this, "OnOpen");
}

void TAnimate::setActive(bool value)
{
    if (value == m_playing)
        return;
    if (!value) {
        stop();
        return;
    }
    // When the file cannot be opened, nothing plays and Active stays false.
    setOpen(true);
    if (isOpen())
        play(startFrame, stopFrame, repetitions);
}

QSize TAnimate::frameSize() const
{
    return m_movie ? m_movie->currentImage().size() : QSize(0, 0);
}

void TAnimate::play(int from, int to, int count)
{
    if (!m_movie)
        throw std::runtime_error("Cannot play: no clip is open");
    // For example, with 12 frames, to = 0 or to = 20 becomes 12, and from = 13 then throws.
    if (to <= 0 || to > m_frameCount)
        to = m_frameCount;
    if (from < 1 || from > to)
        throw std::out_of_range("Invalid frame range");
    m_from = from;
    m_to = to;
    m_count = count;
    m_done = 0;
    showFrame(from);
    // OnStart is raised only on the change from stopped. Calling play while playing restarts the
    // range silently.
    const bool was = m_playing;
    m_playing = true;
    if (!was)
        raiseEvent(this, "OnStart");
    // At least 10 ms, so a reported delay of 0 still leaves a pause between frames.
    m_timer.start(std::max(10, m_movie->nextFrameDelay()));
}

void TAnimate::stop()
{
    m_timer.stop();
    if (!m_playing)
        return;
    m_playing = false;
    raiseEvent(this, "OnStop");
}

void TAnimate::seek(int frame)
{
    if (!m_movie || frame < 1 || frame > m_frameCount)
        throw std::out_of_range("Invalid frame");
    stop();
    showFrame(frame);
}

void TAnimate::reset()
{
    stop();
    startFrame = 1;
    stopFrame = m_frameCount;
    if (m_movie)
        showFrame(1);
}

void TAnimate::step()
{
    if (!m_playing || !m_movie)
        return;
    int next = m_current + 1;
    // Passing m_to ends one pass. With m_count = 3, the third pass stops on frame m_to; with 0,
    // play loops back to m_from without end.
    if (next > m_to) {
        ++m_done;
        if (m_count > 0 && m_done >= m_count) {
            stop();
            return;
        }
        next = m_from;
    }
    showFrame(next);
    m_timer.start(std::max(10, m_movie->nextFrameDelay()));
}

void TAnimate::showFrame(int frame)
{
    m_current = frame;
    // The movie counts frames from 0, the control from 1.
    if (m_movie)
        m_movie->jumpToFrame(frame - 1);
    update();
}

void TAnimate::paintEvent(QPaintEvent*)
{
    if (!m_movie)
        return;
    const QImage image = m_movie->currentImage();
    if (image.isNull())
        return;
    QPainter p(this);
    // Centring offsets by half the spare room: width 100 and an image 60 wide gives x = 20.
    // Without centring, the image sits at the top left.
    const QPoint at = center ? QPoint((width() - image.width()) / 2, (height() - image.height()) / 2) : QPoint();
    p.drawImage(at, image);
}

void declareAnimateClasses()
{
    ClassInfo& animate = declareClassInfo("TAnimate", "TWinControl", Binding::QObject, &TAnimate::staticMetaObject);
    animate.createComponent = [](QObject*) -> QObject* { return new TAnimate; };
    ClassInfo own;
    ClassBuilder<TAnimate> b(own);
    // Builds a getter and setter through a member pointer; the setter repaints after storing.
    auto flag = [](bool TAnimate::*field) {
        return std::pair { std::function<bool(TAnimate&)>([field](TAnimate& a) { return a.*field; }),
            std::function<void(TAnimate&, bool)>([field](TAnimate& a, bool v) {
                a.*field = v;
                a.update();
            }) };
    };
    // No repaint here: the frame numbers and repetitions are read only when setActive next calls
    // play.
    auto number = [](int TAnimate::*field) {
        return std::pair { std::function<int(TAnimate&)>([field](TAnimate& a) { return a.*field; }),
            std::function<void(TAnimate&, int)>([field](TAnimate& a, int v) { a.*field = v; }) };
    };
    const auto [centerGet, centerSet] = flag(&TAnimate::center);
    const auto [timersGet, timersSet] = flag(&TAnimate::timers);
    const auto [transparentGet, transparentSet] = flag(&TAnimate::transparent);
    const auto [repGet, repSet] = number(&TAnimate::repetitions);
    const auto [startGet, startSet] = number(&TAnimate::startFrame);
    const auto [stopGet, stopSet] = number(&TAnimate::stopFrame);
    b.boolean("Active", [](TAnimate& a) { return a.isActive(); }, [](TAnimate& a, bool v) { a.setActive(v); })
        .stored("AutoSize", tBoolean())
        .boolean("Center", centerGet, centerSet)
        .ord("CommonAVI",
            enumType("TCommonAVI",
                { "aviNone", "aviFindFolder", "aviFindFile", "aviFindComputer", "aviCopyFiles", "aviCopyFile",
                    "aviRecycleFile", "aviEmptyRecycle", "aviDeleteFile" }),
            [](TAnimate& a) { return int64_t(a.commonAVI()); }, [](TAnimate& a, int64_t v) { a.setCommonAVI(int(v)); })
        .text("FileName", [](TAnimate& a) { return a.fileName(); },
            [](TAnimate& a, const QString& v) { a.setFileName(v); })
        .integer("FrameCount", [](TAnimate& a) { return a.frameCount(); })
        .integer("FrameHeight", [](TAnimate& a) { return a.frameSize().height(); })
        .integer("FrameWidth", [](TAnimate& a) { return a.frameSize().width(); })
        .boolean("Open", [](TAnimate& a) { return a.isOpen(); }, [](TAnimate& a, bool v) { a.setOpen(v); })
        .integer("Repetitions", repGet, repSet)
        .integer("StartFrame", startGet, startSet)
        .integer("StopFrame", stopGet, stopSet)
        .boolean("Timers", timersGet, timersSet)
        .boolean("Transparent", transparentGet, transparentSet);
    // The event names match those raiseEvent uses in this file.
    publishInOrder(animate,
        "Align Active Anchors AutoSize BorderWidth Center Color=clBtnFace CommonAVI Constraints FileName FrameCount "
        "FrameHeight FrameWidth Open ParentColor ParentShowHint PopupMenu Repetitions ShowHint StartFrame StopFrame "
        "Timers Transparent Visible OnClose OnOpen OnStart OnStop",
        &own);
}

} // namespace ql::comp
