#pragma once
// The drop-file source: a component that holds the files a drag from the program carries and how
// they may be dropped (copy, move, link). Its execute drags them from where the mouse is until
// the user lets go: OnFeedback whenever what the target under the mouse would do changes,
// OnGetData (with the format asked for) whenever a target reads the files, then OnDrop with the
// drop's type (0 copy, 1 move, 2 link) when a target took them, and OnAfterDrop in every case.
// A drop target hands nothing back to the source here, so the platform's OnPaste and OnSetData
// do not exist.
#include <QObject>

namespace ql::comp {

class TStringList;

class TDropFileSource : public QObject {
    Q_OBJECT
public:
    explicit TDropFileSource(QObject* parent = nullptr);
    ~TDropFileSource() override;

    int dragTypes = 1; // TDragTypes bits: dtCopy
    TStringList& files();
    // The drop's type, or -1 when nothing took the files (or there were none to drag).
    int execute();

private:
    TStringList* m_files;
};

// Declares TDropFileSource.
void declareDropFileClasses();

} // namespace ql::comp
