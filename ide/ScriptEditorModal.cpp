/*
 * Shows the script editor as an application-modal top-level window over owner and blocks in a
 * local event loop until the window emits Closed.
 */
#include "ScriptEditorModal.h"

#include "ScriptEditorWindow.h"

#include <QEventLoop>

namespace ql::ide {

void ShowScriptEditorModal(QWidget* owner, int tag, int language, std::function<bool()> beforeLanguageRestart)
{
    EditorLanguage = language;
    TFormEditorRunAndCompile window(tag, owner);
    window.setWindowFlag(Qt::Window);
    window.setWindowModality(Qt::ApplicationModal);
    window.BeforeLanguageRestart = std::move(beforeLanguageRestart);
    QEventLoop loop;
    QObject::connect(&window, &TFormEditorRunAndCompile::Closed, &loop, &QEventLoop::quit);
    window.show();
    // The loop runs only while the window is visible, because a Closed emitted before exec would
    // quit a loop that is not yet running, and exec would then wait forever.
    if (window.isVisible())
        loop.exec();
}

} // namespace ql::ide
