#pragma once
// The OK / Cancel row of the small dialogs: pushed to the right, OK the default button,
// wired to accept and reject. The caller sets the captions in its retranslateUi.
class QDialog;
class QHBoxLayout;
class QPushButton;

namespace ql {

QHBoxLayout* MakeOkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

} // namespace ql
