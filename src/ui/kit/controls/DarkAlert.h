#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// A yes-or-no question in the program's own style. ask() shows the dialog
// (DarkAlertDialog) window-modal over `parent` (application-modal when there
// is no parent) and resumes its caller once the user has answered; the event
// loop runs on meanwhile, so polls and timers go on while the question is
// open. The answer is true exactly when the confirming button (or Return)
// closed it; the second button, Escape, closing the window and the dialog
// going away with its parent answer false.
//
// Every ask() goes through `presenter`, which tests (and screens that are
// tested) replace with a function that answers at once. The presenter gets
// the cancel text already resolved. A presenter that captures state should
// not itself be a coroutine lambda: let it return the task of a free
// coroutine (or of `answered`).
class DarkAlert {
public:
    using Presenter = std::function<QCoro::Task<bool>(QWidget *parent, const QString &title,
                                                      const QString &message, const QString &ok,
                                                      const QString &cancel)>;

    // `cancel` absent: the text of "common.cancel".
    static QCoro::Task<bool> ask(QWidget *parent, const QString &title, const QString &message,
                                 const QString &ok, const std::optional<QString> &cancel = std::nullopt);

    // The real presenter: the window-modal dialog over `parent`.
    static QCoro::Task<bool> showWindowModal(QWidget *parent, QString title, QString message, QString ok,
                                             QString cancel);

    // A task that answers `answer` at once, for presenters in tests.
    static QCoro::Task<bool> answered(bool answer);

    static Presenter presenter;
};
