/*
 * Drives a real ComposerField with key clicks and hand-made input method events, and checks what
 * it stores, signals and draws. Every test builds its own Window, because focus needs an active
 * window and a second widget to move to. Signal spies are created after the setup they should not
 * count. The theme's day setting outlives a test, so the one that changes it sets it back at its
 * end.
 */
#include "model/Appearance.h"
#include "ui/kit/controls/ComposerField.h"
#include "ui/kit/theme/Theme.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A window holding the field beside a line edit, so focus can move away.
struct Window {
    // Must stay the first member: members are initialised in order of declaration, and the two
    // below take it as their parent. As the parent it also deletes them.
    QWidget top;
    QLineEdit *other = new QLineEdit(&top);
    ComposerField *field = new ComposerField(&top);

    Window()
    {
        auto *layout = new QVBoxLayout(&top);
        layout->addWidget(other);
        layout->addWidget(field);
        // Fixed and narrow, so that the wrapping and scrolling tests get a field their texts are
        // sure to overflow.
        top.resize(300, 160);
        top.show();
        // This only asks for activation, which the window system grants later. Tests that depend
        // on it call qWaitForWindowActive() first.
        top.activateWindow();
    }
};

class TestComposerField : public QObject {
    Q_OBJECT

    static void compose(QWidget *target, const QString &preedit, const QString &commit = {})
    {
        // The preedit is text still being composed, the commit string is text that is final. A
        // call with only a commit therefore ends a composition. sendEvent() delivers at once, so
        // the caller can check the field on its next line.
        QInputMethodEvent event(preedit, {});
        if (!commit.isEmpty())
            event.setCommitString(commit);
        QCoreApplication::sendEvent(target, &event);
    }

private slots:
    void sendKeys_data()
    {
        QTest::addColumn<bool>("enterSends");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sends");

        // Plain ints, so that keys and combined modifiers fit the int columns; sendKeys() casts
        // them back to the Qt types.
        const int ret = Qt::Key_Return;
        const int enter = Qt::Key_Enter;
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int ctrl = Qt::ControlModifier;
        const int meta = Qt::MetaModifier;
        const int alt = Qt::AltModifier;
        const int keypad = Qt::KeypadModifier;
        // The rows spell out one rule. With enterSends on, Return sends unless Shift is held, and
        // Ctrl outweighs Shift: Ctrl-Shift-Return sends. With it off, only Ctrl or Meta makes
        // Return send. Keypad Enter follows Return, and being read-only does not change what
        // sends.
        const struct {
            const char *name;
            bool enterSends;
            bool readOnly;
            int key;
            int modifiers;
            bool sends;
        } rows[] = {
            {"on: Return", true, false, ret, none, true},
            {"on: Shift-Return", true, false, ret, shift, false},
            {"on: Ctrl-Return", true, false, ret, ctrl, true},
            {"on: Meta-Return", true, false, ret, meta, true},
            {"on: Ctrl-Shift-Return", true, false, ret, ctrl | shift, true},
            {"on: Alt-Return", true, false, ret, alt, true},
            {"on: keypad Enter", true, false, enter, keypad, true},
            {"on: Shift-keypad Enter", true, false, enter, keypad | shift, false},
            {"off: Return", false, false, ret, none, false},
            {"off: Shift-Return", false, false, ret, shift, false},
            {"off: Alt-Return", false, false, ret, alt, false},
            {"off: keypad Enter", false, false, enter, keypad, false},
            {"off: Ctrl-Return", false, false, ret, ctrl, true},
            {"off: Meta-Return", false, false, ret, meta, true},
            {"off: Ctrl-keypad Enter", false, false, enter, keypad | ctrl, true},
            {"read-only on: Return", true, true, ret, none, true},
            {"read-only off: Ctrl-Return", false, true, ret, ctrl, true},
            {"read-only off: Return", false, true, ret, none, false},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.enterSends << row.readOnly << row.key << row.modifiers << row.sends;
    }

    void sendKeys()
    {
        QFETCH(bool, enterSends);
        QFETCH(bool, readOnly);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, sends);

        Window w;
        // A window shortcut on the same chord must not steal a send key.
        QAction shortcut(&w.top);
        // Qt offers a key to the focused widget as a ShortcutOverride event before it looks for
        // shortcuts. The field has to claim the chord there, or Ctrl-Return would trigger this
        // action and never reach it as a key press.
        shortcut.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
        w.top.addAction(&shortcut);
        QSignalSpy stolen(&shortcut, &QAction::triggered);

        ComposerField &field = *w.field;
        field.setEnterSends(enterSends);
        field.setText(QStringLiteral("hi"));
        field.setReadOnly(readOnly);
        field.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        // Created last, so that it counts only what the key press below causes.
        QSignalSpy sent(&field, &ComposerField::sendRequested);

        QTest::keyClick(&field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(sent.count(), sends ? 1 : 0);
        QCOMPARE(stolen.count(), 0);
        // A send key inserts nothing; any other Return is a line break unless read-only.
        const bool newLine = !sends && !readOnly;
        // In the row "off: Return" the text becomes "hi" and a line break, while "read-only off:
        // Return" leaves it alone. The break belongs after "hi", so setText() has to leave the
        // caret at the end.
        QCOMPARE(field.text(), newLine ? QStringLiteral("hi\n") : QStringLiteral("hi"));
    }

    void readOnlyRefusesTyping()
    {
        Window w;
        w.field->setText(QStringLiteral("hi"));
        w.field->setReadOnly(true);
        w.field->setFocus();
        QSignalSpy edited(w.field, &ComposerField::textEdited);
        // QTest delivers these keys straight to the field, so the test need not wait for the
        // window to become active.
        QTest::keyClicks(w.field, QStringLiteral("xyz"));
        QCOMPARE(w.field->text(), QStringLiteral("hi"));
        QCOMPARE(edited.count(), 0);
    }

    void compositionIsNeverSent()
    {
        Window w;
        ComposerField &field = *w.field;
        field.setEnterSends(true);
        field.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        QSignalSpy sent(&field, &ComposerField::sendRequested);
        QSignalSpy edited(&field, &ComposerField::textEdited);

        // The field now shows "ka" but does not count it as text, so text() stays empty and
        // textEdited stays silent until the commit.
        compose(&field, QStringLiteral("ka"));
        QVERIFY(field.isComposing());
        QCOMPARE(field.text(), QString());
        // During a composition Return belongs to the input method. Both chords would send
        // otherwise, as enterSends is on and the second one has Ctrl.
        QTest::keyClick(&field, Qt::Key_Return);
        QTest::keyClick(&field, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(edited.count(), 0);

        compose(&field, QString(), QString::fromUtf8("か"));
        QVERIFY(!field.isComposing());
        QCOMPARE(field.text(), QString::fromUtf8("か"));
        // The whole composition is reported as one edit, however many steps led to it.
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.first().first().toString(), QString::fromUtf8("か"));
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(sent.count(), 1);
    }

    void editsAreReportedButMirrorsAreNot()
    {
        Window w;
        ComposerField &field = *w.field;
        field.setFocus();
        QSignalSpy edited(&field, &ComposerField::textEdited);
        QTest::keyClicks(&field, QStringLiteral("ab"));
        QCOMPARE(edited.count(), 2);
        // The signal carries the full text and not the new character: after the second key that is
        // "ab", not "b".
        QCOMPARE(edited.last().first().toString(), QStringLiteral("ab"));

        field.setText(QStringLiteral("ab")); // same text: caret stays
        field.setText(QStringLiteral("reply"));
        field.setText(QString());
        // Still the 2 from typing, after three calls of setText(). If these calls were reported as
        // edits, code that copies its own text into the field would be answering itself.
        QCOMPARE(edited.count(), 2);
        QCOMPARE(field.text(), QString());
    }

    // Clearing from outside shows the placeholder at once, drawn in faint.
    void placeholderShowsWhileEmpty()
    {
        Appearance::setDay(true);
        Window w;
        ComposerField &field = *w.field;
        field.applyTheme();
        QCOMPARE(field.palette().color(QPalette::PlaceholderText), Theme::faint().color());

        // Taken before there is a placeholder. The later picture is also of an empty field, so the
        // hint is what should set the two apart.
        const QImage blank = field.viewport()->grab().toImage();
        field.setPlaceholderText(QStringLiteral("Write a reply"));
        field.setText(QStringLiteral("sent a moment ago"));
        field.setText(QString());
        const QImage hinted = field.viewport()->grab().toImage();
        QVERIFY(hinted != blank);
        compose(&field, QStringLiteral("k"));
        // The composition replaces the hint; it is not the reply text.
        QCOMPARE(field.text(), QString());
        Appearance::setDay(false);
    }

    void caretIsDrawnInTheAccentWhileEditable()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        w.field->setFocus();
        // Looks for a pixel of exactly the accent colour, so blended edge pixels do not count. The
        // field is empty, which leaves the caret as the thing to find.
        const auto hasAccent = [&w] {
            const QImage image = w.field->viewport()->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).rgb() == Theme::accent1().rgb())
                        return true;
            return false;
        };
        // Retries, because the caret blinks and a single picture may fall into its dark phase.
        QTRY_VERIFY(hasAccent());
        w.field->setReadOnly(true);
        QVERIFY(!hasAccent());
    }

    void focusTokenMovesFocusOnChangeOnly()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        w.other->setFocus();
        // Created once the other widget has the focus, so that the count of 1 below covers only
        // the move caused by the token.
        QSignalSpy focus(w.field, &ComposerField::focusChanged);

        w.field->setFocusToken(4); // the first value only records
        // The field takes the focus in a later turn of the event loop, so an immediate check would
        // pass even if the move were already on its way.
        QTest::qWait(20);
        QVERIFY(!w.field->hasFocus());
        w.field->setFocusToken(4);
        QTest::qWait(20);
        QVERIFY(!w.field->hasFocus());

        // Going from 4 to 5 is the first change, and a change is what asks for the focus.
        w.field->setFocusToken(5);
        QVERIFY(!w.field->hasFocus()); // deferred to the next turn
        QTRY_VERIFY(w.field->hasFocus());
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.last().first().toBool(), true);

        w.other->setFocus();
        QCOMPARE(focus.last().first().toBool(), false);
    }

    void longTextWrapsAndScrolls()
    {
        Window w;
        const int height = w.field->height();
        // The 40 letters have no break opportunity and test that a long word causes no sideways
        // scrolling. The 200 words after them add 1000 characters, more than the field can show at
        // once.
        w.field->setText(QString(40, QLatin1Char('w')) + QStringLiteral(" word").repeated(200));
        // Lets pending layout work finish before the scroll bar ranges are read.
        QCoreApplication::processEvents();
        QCOMPARE(w.field->height(), height);
        QCOMPARE(w.field->horizontalScrollBar()->maximum(), 0);
        QVERIFY(w.field->verticalScrollBar()->maximum() > 0);
    }

    // Words wrap at word boundaries; while the text holds a stretch without
    // a break opportunity wider than a few lines (a pasted megabyte without
    // a space), the field wraps anywhere, and goes back once it is gone. A
    // long address of about a line keeps the word wrap.
    void overlongWordsWrapAnywhere()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        QCOMPARE(w.field->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        // This address has 57 characters, too few to change the wrap mode; the 600 letters typed
        // at the end of the test are enough.
        const QString address = QStringLiteral("https://sklep.example/p?id=") + QString(30, u'7');
        w.field->setText(QStringLiteral("Proszę zobaczyć ") + address);
        QCOMPARE(w.field->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

        w.field->setText(QStringLiteral("Hej ") + QString(20000, u'a'));
        QCOMPARE(w.field->wordWrapMode(), QTextOption::WrapAnywhere);
        // The mode alone would not prove it: the line count shows that the long stretch really was
        // broken up.
        QVERIFY(w.field->document()->lineCount() > 20);

        w.field->setText(QStringLiteral("Hej, dzień dobry"));
        QCOMPARE(w.field->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

        // Typed or pasted the same way: the mode follows every change.
        QTest::keyClicks(w.field, QString(600, u'b'));
        QCOMPARE(w.field->wordWrapMode(), QTextOption::WrapAnywhere);
    }
};

QTEST_MAIN(TestComposerField)
#include "tst_composerfield.moc"
