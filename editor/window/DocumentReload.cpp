// Reading the window's file again when another program changed it.
//
// The watcher (FileWatcher.h) notices the change; the reload itself waits on Timer1 until the
// window is free for it: no script running, no modal dialog or popup open, no cell being
// edited in place, no file being read. A window with unsaved changes asks first, and No keeps
// its version and watches on. The window stops watching while it saves, so its own saves
// cause no reload.
#include "FileWatcher.h"
#include "FormEditBase.h"
#include "ObjectNames.h"

#include "Compile.h"
#include "XLGrids.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace ql::kelmo {

namespace {
constexpr int kReloadTickMs = 200;
}

void TFormEditBase1::SetUpReload()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QLatin1String(names::ReloadTimer));
    Timer1->setProperty("Tag", 0);
    Timer1->setInterval(kReloadTickMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    m_watcher = new TFileWatcher(this);
    m_watcher->OnChanged = [this] {
        // The watch has ended; the window keeps no reference to it.
        FWatcher = nullptr;
        EnableReloadTimer();
    };
}

void TFormEditBase1::StartFileWatcher()
{
    if (FFileName.isEmpty() || m_mode == TWindowMode::Closing) {
        StopFileWatcher();
        return;
    }
    m_watcher->Start(FFileName);
    FWatcher = m_watcher;
}

void TFormEditBase1::StopFileWatcher()
{
    if (m_watcher)
        m_watcher->Stop();
    FWatcher = nullptr;
}

void TFormEditBase1::EnableReloadTimer()
{
    FReloadRequested = true;
    const int tag = Timer1->property("Tag").toInt();
    // A running slide hands the timer over when it ends (EditorStartPage.cpp).
    if (tag != 0 && Timer1->isActive())
        return;
    // A slide readied but never started will not start any more: the page has gone.
    Timer1->setProperty("Tag", 0);
    Timer1->start();
}

bool TFormEditBase1::ReloadMustWait() const
{
    return FileInProgress() || m_mode == TWindowMode::Recalculating || (FormCompileAndRun && FormCompileAndRun->runActive())
        || QApplication::activeModalWidget() || QApplication::activePopupWidget()
        || StringGridTable->GetEditMode() != TXLEditMode::None;
}

void TFormEditBase1::Timer1Timer()
{
    if (Timer1->property("Tag").toInt() != 0) {
        StartPageSlideTick();
        return;
    }
    if (FReloadRequested && ReloadMustWait())
        return;
    Timer1->stop();
    const bool requested = std::exchange(FReloadRequested, false);
    if (!requested || m_mode == TWindowMode::Closing || FFileName.isEmpty())
        return;
    if (FModified && !Prompts().AskReload(this, FFileName)) {
        StartFileWatcher();
        return;
    }
    LoadDocument(FFileName);
}

} // namespace ql::kelmo
