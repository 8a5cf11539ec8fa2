#pragma once
// The program's own objects that scripts reach: the application (which owns the forms and
// the top-level objects scripts create), the screen, the mouse and the printer; and the
// wrapper component that gives an object which is not a component a name and an owner.
#include "ObjectRef.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace ql::comp {

class TScreen;
class TMouse;
class TPrinter;

// The application object: one per process while it exists. Freeing it frees the forms and
// objects it owns, then the wrappers that belong to nothing, then the screen, mouse and printer.
class TApplication : public QObject {
    Q_OBJECT
public:
    TApplication();
    ~TApplication() override;

    // nullptr while none exists.
    static TApplication* instance();

    TScreen& screen();
    TMouse& mouse();
    TPrinter& printer();

    // An object that belongs to nothing (a wrapper made without an owner): nothing can find
    // it, and it lives as long as the application.
    void keepUnowned(QObject* object);

private:
    std::unique_ptr<TScreen> m_screen;
    std::unique_ptr<TMouse> m_mouse;
    std::unique_ptr<TPrinter> m_printer;
    std::vector<QPointer<QObject>> m_unowned;
};

// The screen: a component whose only published properties are Name and Tag.
class TScreen : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

// The mouse: the cursor's position on the screen.
class TMouse : public TPersistent {
public:
    const ClassInfo& scriptClass() const override;
    QPoint cursorPos() const;
};

// The printer: the platform's printer object, made on first use; printing itself belongs to
// the programs.
class TPrinter : public TPersistent {
public:
    const ClassInfo& scriptClass() const override;
};

// The wrapper component: a windowed control without look or behaviour that carries the name
// and the owner of the object it wraps. It frees that object when it goes, unless NoDelete.
class TObjectComp : public QWidget {
    Q_OBJECT
public:
    explicit TObjectComp(QWidget* parent = nullptr);
    ~TObjectComp() override;

    // Attaches the object and takes its name; a none object leaves the wrapper unattached and
    // unnamed. Raises EPropertyError for an invalid or taken name (the object is then attached).
    void Attach(const ObjectRef& object, const QString& name);
    const ObjectRef& Objects() const { return m_objects; }
    bool NoDelete = false;

private:
    ObjectRef m_objects;
};

void declarePlatformClasses();

} // namespace ql::comp
