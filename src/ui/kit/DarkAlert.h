#pragma once

#include <QString>

#include <functional>
#include <optional>

// A yes-or-no question in the program's own style. confirm() blocks in a
// modal dialog (DarkAlertDialog) until the user answers and returns true
// exactly when the confirming button (or Return) closed it; the second
// button, Escape and closing the window answer false.
//
// Every confirm() goes through `presenter`, which tests (and screens that are
// tested) replace with a function that answers at once. The presenter gets
// the cancel text already resolved.
class DarkAlert {
public:
    using Presenter = std::function<bool(const QString &title, const QString &message,
                                         const QString &ok, const QString &cancel)>;

    // `cancel` absent: the text of "common.cancel".
    static bool confirm(const QString &title, const QString &message, const QString &ok,
                        const std::optional<QString> &cancel = std::nullopt);

    // The real presenter: the modal dialog over the active window.
    static bool runModal(const QString &title, const QString &message, const QString &ok,
                         const QString &cancel);

    static Presenter presenter;
};
