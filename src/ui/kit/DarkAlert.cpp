/*
 * Resolves the cancel text and passes the question to a replaceable presenter, by default a modal
 * dialog.
 */
#include "ui/kit/DarkAlert.h"

#include "model/Loc.h"
#include "ui/kit/DarkAlertDialog.h"

#include <QApplication>

DarkAlert::Presenter DarkAlert::presenter = &DarkAlert::runModal;

bool DarkAlert::confirm(const QString &title, const QString &message, const QString &ok,
                        const std::optional<QString> &cancel)
{
    const QString cancelText = cancel ? *cancel : Loc::t(QStringLiteral("common.cancel"));
    // Calling an empty std::function would throw, so a cleared presenter falls back to the dialog.
    // The local copy stays valid if `presenter` is replaced during the call.
    const Presenter present = presenter ? presenter : Presenter(&DarkAlert::runModal);
    return present(title, message, ok, cancelText);
}

bool DarkAlert::runModal(const QString &title, const QString &message, const QString &ok,
                         const QString &cancel)
{
    DarkAlertDialog dialog(title, message, ok, cancel, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
