/*
 * Tests the confirmation dialog and the DarkAlert::ask call that shows it. ask() hands its texts
 * to the static DarkAlert::presenter and delivers the answer later; runTask() waits for it, so the
 * tests with a real dialog set a timer beforehand that presses the key or button. Other tests put
 * a lambda in place of the presenter to see what ask() passes on, or build a DarkAlertDialog
 * directly. The presenter and the brand image path are shared by the whole process and have to be
 * put back after use.
 */
#include "model/Loc.h"
#include "ui/kit/controls/DarkAlert.h"
#include "ui/kit/controls/DarkAlertDialog.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/theme/BrandImage.h"

#include "RunTask.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

// Answers the next dialog under `parent` with `act` once it is up; gives up
// (and fails the test through the missing answer) after a few seconds.
void answerNextDialog(QWidget *parent, std::function<void(DarkAlertDialog *)> act)
{
    // The timer has no parent and deletes itself, on success as well as on giving up. The lambda
    // keeps `parent` as a plain pointer, so the widget has to outlive the polling.
    auto *poll = new QTimer;
    // Shared, because the captures of a lambda that is not mutable are const; the count behind the
    // pointer can still change.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, parent, act] {
        auto *dialog = parent->findChild<DarkAlertDialog *>();
        if (dialog && dialog->isVisible()) {
            // deleteLater, since this code runs inside the timer's own signal.
            poll->deleteLater();
            act(dialog);
        } else if (++*tries > 300) {
            poll->deleteLater();
            if (dialog)
                dialog->close();
        }
    });
    // With one look every 10 ms, the count passes 300 on the 301st miss, about three seconds in.
    poll->start(10);
}

} // namespace

class TestAlert : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after each test function and each data row. The presenters set below
    // capture locals of their test by reference, so they must not stay in place once that test has
    // returned.
    void cleanup() { DarkAlert::presenter = &DarkAlert::showWindowModal; }

    void keysAndButtonsAnswer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("confirmed");

        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("Return") << "return" << true;
        QTest::newRow("keypad Enter") << "enter" << true;
        QTest::newRow("first button") << "ok" << true;
        QTest::newRow("second button") << "cancel" << false;
        QTest::newRow("window closed") << "close" << false;
    }

    void keysAndButtonsAnswer()
    {
        QFETCH(QString, how);
        QFETCH(bool, confirmed);

        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Has to be set up before ask(): runTask() returns only with the answer, so a key press
        // written after it would come too late.
        answerNextDialog(&window, [how](DarkAlertDialog *dialog) {
            QCOMPARE(dialog->windowModality(), Qt::WindowModal);
            if (how == u"escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else if (how == u"return")
                QTest::keyClick(dialog, Qt::Key_Return);
            else if (how == u"enter")
                QTest::keyClick(dialog, Qt::Key_Enter, Qt::KeypadModifier);
            else if (how == u"ok")
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton, {}, dialog->okButton()->rect().center());
            else if (how == u"cancel")
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton, {}, dialog->cancelButton()->rect().center());
            else
                dialog->close();
        });
        const bool answer = runTask(DarkAlert::ask(&window, QStringLiteral("Close this conversation?"),
                                                   QStringLiteral("It can be reopened."),
                                                   QStringLiteral("Close")));
        QCOMPARE(answer, confirmed);
        // Retries while events are processed, because the dialog may be deleted in a later turn of
        // the event loop than the one that delivers the answer.
        QTRY_VERIFY(window.findChildren<DarkAlertDialog *>().isEmpty()); // released after the answer
    }

    // The question does not stop the program: timers fire while it is open,
    // and a dialog that goes away with its window answers no.
    void waitsWithoutBlockingAndAnswersNoWhenGone()
    {
        // On the heap, because the test deletes the window while the question is open; a local
        // would be destroyed a second time at the end of the scope.
        auto *window = new QWidget;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(5);
        // The 5 ms ticker has room for about 40 ticks in these 200 ms, so asking for more than 5
        // leaves slack for a slow machine.
        QTimer::singleShot(200, window, [window] {
            QVERIFY(window->findChild<DarkAlertDialog *>());
            window->deleteLater();
        });
        // The dialog is a child of the window and is destroyed with it. No button is pressed here,
        // yet the waiting caller must still get its answer.
        QCOMPARE(runTask(DarkAlert::ask(window, QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"))),
                 false);
        QVERIFY(ticks > 5);
    }

    // Return confirms even while the cancel button has the keyboard focus.
    void returnConfirmsFromCancelFocus()
    {
        DarkAlertDialog dialog(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"),
                               QStringLiteral("No"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.cancelButton()->setFocus();
        // The key goes to the button and not to the dialog, as it would for a user who has tabbed
        // there.
        QTest::keyClick(dialog.cancelButton(), Qt::Key_Return);
        // A new QDialog has the result 0, which is Rejected, so Accepted can only come from the
        // key press. The cast is there because result() returns an int.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void cancelText()
    {
        QString seen;
        // Records the cancel text that ask() passes on, which shows what it fills in when the
        // caller leaves that argument out. The widget is ignored, so the calls below can pass
        // nullptr.
        DarkAlert::presenter = [&seen](QWidget *, const QString &, const QString &, const QString &,
                                       const QString &cancel) {
            seen = cancel;
            return DarkAlert::answered(false);
        };
        runTask(DarkAlert::ask(nullptr, QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK")));
        QCOMPARE(seen, Loc::t(QStringLiteral("common.cancel")));
        QVERIFY(seen != QStringLiteral("common.cancel")); // the table was found
        runTask(DarkAlert::ask(nullptr, QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"),
                               QStringLiteral("Keep")));
        QCOMPARE(seen, QStringLiteral("Keep"));
    }

    void presenterIsReplaceable()
    {
        int calls = 0;
        QWidget parent;
        // Answers yes only if the parent, the title and the button text arrive unchanged. The
        // single QVERIFY below thus covers both the way in and the way back.
        DarkAlert::presenter = [&calls, &parent](QWidget *on, const QString &title, const QString &,
                                                 const QString &ok, const QString &) {
            ++calls;
            return DarkAlert::answered(on == &parent && title == u"Take over?" && ok == u"Take");
        };
        QVERIFY(runTask(DarkAlert::ask(&parent, QStringLiteral("Take over?"), {}, QStringLiteral("Take"))));
        QCOMPARE(calls, 1);
    }

    // Titles and messages may hold shop and customer names: never markup.
    void textsArePlain()
    {
        DarkAlertDialog dialog(QStringLiteral("<b>Anna</b>?"), QStringLiteral("<i>x</i>"),
                               QStringLiteral("OK"), QStringLiteral("No"));
        QCOMPARE(dialog.okButton()->title(), QStringLiteral("OK"));
        QCOMPARE(dialog.cancelButton()->title(), QStringLiteral("No"));
        QVERIFY(dialog.okButton()->style().primary);
        QVERIFY(!dialog.cancelButton()->style().primary);
        const auto labels = dialog.findChildren<QLabel *>();
        // Counts the labels that were really checked: without the final comparison with 2, a
        // dialog with no text labels would pass the loop.
        int texts = 0;
        for (const QLabel *label : labels) {
            if (label->text().isEmpty())
                continue; // the icon
            ++texts;
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QCOMPARE(texts, 2);
    }

    // The icon is the program's at 64 (the white of its speech bubble), or
    // the red square when there is no brand image.
    void iconIsTheBrandImage()
    {
        for (const bool brand : {true, false}) {
            BrandImage::setPath(brand ? BrandImage::defaultPath : QString());
            DarkAlertDialog dialog(QStringLiteral("Close?"), QString(), QStringLiteral("Close"), QString());
            const QLabel *icon = nullptr;
            // Text labels have a null pixmap, so the label that has one is the icon.
            for (const QLabel *label : dialog.findChildren<QLabel *>()) {
                if (!label->pixmap().isNull())
                    icon = label;
            }
            QVERIFY(icon);
            const QImage image = icon->pixmap().toImage();
            QCOMPARE(image.size(), QSize(64, 64));
            QCOMPARE(image.pixelColor(32, 22), brand ? QColor(255, 255, 255) : QColor(239, 68, 68));
        }
        // The path is static and cleanup() does not reset it, so it is put back here for whatever
        // runs next.
        BrandImage::setPath(BrandImage::defaultPath);
    }
};

QTEST_MAIN(TestAlert)
#include "tst_alert.moc"
