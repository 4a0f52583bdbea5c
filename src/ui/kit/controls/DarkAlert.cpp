#include "ui/kit/controls/DarkAlert.h"

#include "model/Loc.h"
#include "ui/kit/controls/DarkAlertDialog.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace {

// Carries the dialog's answer to the waiting coroutine. Both connections are
// queued, so the caller resumes on a later turn, outside the dialog's own
// event handlers, and whichever of "answered" and "gone" comes first wins.
class AnswerRelay : public QObject {
    Q_OBJECT

signals:
    void answered(bool yes);
};

} // namespace

DarkAlert::Presenter DarkAlert::presenter = &DarkAlert::showWindowModal;

QCoro::Task<bool> DarkAlert::ask(QWidget *parent, const QString &title, const QString &message,
                                 const QString &ok, const std::optional<QString> &cancel)
{
    const QString cancelText = cancel ? *cancel : Loc::t(QStringLiteral("common.cancel"));
    const Presenter present = presenter ? presenter : Presenter(&DarkAlert::showWindowModal);
    return present(parent, title, message, ok, cancelText);
}

QCoro::Task<bool> DarkAlert::showWindowModal(QWidget *parent, QString title, QString message, QString ok,
                                             QString cancel)
{
    AnswerRelay relay;
    QPointer<DarkAlertDialog> dialog = new DarkAlertDialog(title, message, ok, cancel, parent);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(
        dialog, &QDialog::finished, &relay,
        [&relay, dialog](int result) {
            if (dialog)
                dialog->deleteLater();
            emit relay.answered(result == QDialog::Accepted);
        },
        Qt::QueuedConnection);
    QObject::connect(dialog, &QObject::destroyed, &relay, [&relay] { emit relay.answered(false); },
                     Qt::QueuedConnection);
    dialog->open();
    const bool yes = co_await qCoro(&relay, &AnswerRelay::answered);
    if (dialog)
        dialog->deleteLater();
    co_return yes;
}

QCoro::Task<bool> DarkAlert::answered(bool answer)
{
    co_return answer;
}

#include "DarkAlert.moc"
