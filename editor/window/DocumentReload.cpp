// Reading the window's file again when another program changed it.
//
// The watcher (FileWatcher.h) notices the change; the reload itself waits on the window's
// reload timer until the window is free for it: no start-page slide under way, no script
// running, no modal dialog or popup open, no cell being edited in place, no file being read.
// A window with unsaved changes asks first, and No keeps its version and watches on. The
// window stops watching while it saves, so its own saves cause no reload.
#include "FileWatcher.h"
#include "DocumentSession.h"
#include "FormEditBase.h"
#include "ObjectNames.h"
#include "StartPage.h"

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
    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setObjectName(QLatin1String(names::ReloadTimer));
    connect(m_reloadTimer, &QTimer::timeout, this, [this] { CheckReload(); });
    m_watcher = new TFileWatcher(this);
    m_watcher->OnChanged = [this] {
        // The watch has ended; the window keeps no reference to it.
        FWatcher = nullptr;
        RequestReload();
    };
}

void TFormEditBase1::StartFileWatcher()
{
    if (Document().FileName().isEmpty() || m_mode == TWindowMode::Closing) {
        StopFileWatcher();
        return;
    }
    m_watcher->Start(Document().FileName());
    FWatcher = m_watcher;
}

void TFormEditBase1::StopFileWatcher()
{
    if (m_watcher)
        m_watcher->Stop();
    FWatcher = nullptr;
}

void TFormEditBase1::RequestReload()
{
    m_reloadState = TReloadState::Requested;
    // A slide under way starts the checks when it ends (EditorStartPage.cpp).
    if (Panel3->SlideTimer()->isActive())
        return;
    StartReloadChecks();
}

void TFormEditBase1::StartReloadChecks()
{
    // The first check at once, later ones at the tick.
    m_reloadTimer->start(0);
}

bool TFormEditBase1::ReloadMustWait() const
{
    return FileInProgress() || m_mode == TWindowMode::Recalculating || (FormCompileAndRun && FormCompileAndRun->runActive())
        || QApplication::activeModalWidget() || QApplication::activePopupWidget()
        || StringGridTable->GetEditMode() != TXLEditMode::None;
}

void TFormEditBase1::CheckReload()
{
    m_reloadTimer->setInterval(kReloadTickMs);
    if (m_reloadState == TReloadState::Requested && ReloadMustWait())
        return;
    m_reloadTimer->stop();
    const bool requested = std::exchange(m_reloadState, TReloadState::Idle) == TReloadState::Requested;
    if (!requested || m_mode == TWindowMode::Closing || Document().FileName().isEmpty())
        return;
    if (Document().IsModified() && !Prompts().AskReload(this, Document().FileName())) {
        StartFileWatcher();
        return;
    }
    Session().Load(Document().FileName());
}

} // namespace ql::kelmo
