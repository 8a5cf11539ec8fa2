/*
 * Builds the hyperlink dialog with an address row holding a browse button, a text row and an
 * OK/Cancel row. Browsing fetches a file through FormatDialogs(), so tests can answer in place of
 * the open dialog.
 */
#include "HyperlinkPasteForm.h"

#include "FormatPrompts.h"
#include "ObjectNames.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ql::kelmo {

TFormHyperlinkPaste::TFormHyperlinkPaste(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(names::HyperlinkDialog));
    setWindowTitle(tr("Вставка гиперссылки"));
    URLEdit = new QLineEdit(this);
    URLEdit->setObjectName(QStringLiteral("URLEdit"));
    TextEdit = new QLineEdit(this);
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    Button3 = new QPushButton(tr("&Обзор..."), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Otherwise the browse button could become the default while it has focus, and Enter would
    // browse instead of accepting; Button1 stays the default.
    Button3->setAutoDefault(false);
    Button1 = new QPushButton(tr("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(tr("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button3, &QPushButton::clicked, this, &TFormHyperlinkPaste::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* urlLabel = new QLabel(tr("URL:"), this);
    urlLabel->setBuddy(URLEdit);
    auto* textLabel = new QLabel(tr("Текст:"), this);
    textLabel->setBuddy(TextEdit);
    auto* grid = new QGridLayout;
    grid->addWidget(urlLabel, 0, 0, 1, 2);
    grid->addWidget(URLEdit, 1, 0);
    grid->addWidget(Button3, 1, 1);
    grid->addWidget(textLabel, 2, 0, 1, 2);
    grid->addWidget(TextEdit, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Width fixed at 420 pixels to give the address room; the height stays what the layout asks
    // for.
    resize(420, sizeHint().height());
}

void TFormHyperlinkPaste::Button3Click()
{
    const QString file = FormatDialogs().OpenLinkTarget(this);
    // Native separators: on Windows "C:/data/a.mb" is shown as "C:\data\a.mb".
    if (!file.isEmpty())
        URLEdit->setText(QDir::toNativeSeparators(file));
}

} // namespace ql::kelmo
