#pragma once
// The drop-file source: a component that holds the files a drag from the program would carry and
// how they may be dropped (copy, move, link). Scripts set its files and drag types; no method of
// the dispatcher starts a drag, so its drop events come only from the program's own code.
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

private:
    TStringList* m_files;
};

// Declares TDropFileSource.
void declareDropFileClasses();

} // namespace ql::comp
