// The pairing window offscreen: its keys, its change handlers, and one
// pairing typed into it from start to end.
#include "PairingRig.h"

#include "markdown/Graphemes.h"
#include "model/Loc.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/pairing/PairingView.h"
#include "ui/pairing/PairingWindow.h"
#include "ui/kit/controls/ThemedLabel.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/ShopCard.h"
#include "ui/settings/ShopsPage.h"
#include "ui/kit/controls/ElidedText.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace {

using Finishes = QList<std::optional<PairedShop>>;

// Builds a pairing link as the window receives it from the clipboard: a compact JSON object with
// v, endpoint and code, packed into the e parameter. The URL-safe alphabet and the missing padding
// keep "+", "/" and "=" out of the query, so nothing needs percent encoding. Base64 output is
// plain ASCII, which is why fromLatin1 loses nothing.
QString linkText(const QString &endpoint, const QString &code)
{
    const QByteArray json = QJsonDocument(QJsonObject{{"v"_L1, 1}, {"endpoint"_L1, endpoint}, {"code"_L1, code}})
                                .toJson(QJsonDocument::Compact);
    return u"corvala://pair?e="_s
           + QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Puts a presented window together with the list of results it has reported. An entry without a
// value stands for a cancel, one with a value for a finished pairing.
struct Window {
    // The callback holds its own copy of the shared pointer, so the list lives as long as either
    // the callback or this struct does.
    explicit Window(PairingRig &rig)
        : window(rig.model.get(), [finishes = finishes](const std::optional<PairedShop> &shop) { finishes->append(shop); })
    {
        window.present();
    }
    PairingView &view() { return *window.view(); }
    PairingViewModel &vm() { return *window.viewModel(); }

    // Must stay declared before window: members are initialised in this order, and the window's
    // callback copies this pointer while the window is being built. The other way round it would
    // copy a pointer not yet constructed.
    std::shared_ptr<Finishes> finishes = std::make_shared<Finishes>();
    PairingWindow window;
};

} // namespace

// Slots that need a window build their own rig and Window, so no typed text or model state passes
// from one test to the next. The rig comes first because the window keeps working on the rig's
// model, and locals are destroyed in reverse order. The clipboard belongs to the whole
// application, so a test that pastes sets it beforehand.
class PairingWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both fields hold "typed" before the paste, so "typed" or "TYPED" in an expected column means
    // that field was left alone. A link fills both fields whichever one has the key press, and its
    // endpoint path is dropped from the address. A plain code loses inner white space too: " ab cd
    // \n" becomes "ABCD".
    void ctrlVReplacesTheAddressOrCodeField_data()
    {
        QTest::addColumn<bool>("inCode");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("code");
        const QString link = linkText(u"https://shop.example/modules/vendrix/staff.php"_s, u"k3-9q"_s);
        QTest::newRow("link in the address") << false << link << u"https://shop.example"_s << u"K3-9Q"_s;
        QTest::newRow("link in the code") << true << link << u"https://shop.example"_s << u"K3-9Q"_s;
        QTest::newRow("plain code") << true << u" ab cd \n"_s << u"typed"_s << u"ABCD"_s;
        QTest::newRow("plain address") << false << u"  shop.example \n"_s << u"shop.example"_s << u"TYPED"_s;
        QTest::newRow("empty clipboard, consumed") << true << QString() << u"typed"_s << u"TYPED"_s;
    }

    void ctrlVReplacesTheAddressOrCodeField()
    {
        QFETCH(bool, inCode);
        QFETCH(QString, clipboard);
        QFETCH(QString, address);
        QFETCH(QString, code);
        PairingRig rig;
        Window w(rig);
        QLineEdit *edit = inCode ? w.view().codeInput() : w.view().addressInput();
        QTest::keyClicks(w.view().addressInput(), u"typed"_s);
        QTest::keyClicks(w.view().codeInput(), u"typed"_s);
        // Set after the typing, so that only the paste can account for the error being gone at the
        // end.
        w.vm().setError(u"old"_s);
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.vm().address(), address);
        QCOMPARE(w.vm().code(), code);
        // The fields are compared as well as the view model, since a paste has to change both and
        // leave them equal.
        QCOMPARE(w.view().addressInput()->text(), address);
        QCOMPARE(w.view().codeInput()->text(), code);
        // With nothing to paste the fields stay as they were, and the test leaves open what
        // happens to the error.
        if (!clipboard.isEmpty())
            QVERIFY(w.vm().error().isEmpty());
    }

    // Other pastes are ordinary edits: they still go through the change handlers.
    void otherPastesGoThroughTheChangeHandlers()
    {
        PairingRig rig;
        Window w(rig);
        QApplication::clipboard()->setText(u"ab c"_s);
        // Shift+Insert reaches the line edit's own paste, past the handling that Ctrl+V gets in
        // this field. That is why the space in "ab c" survives here, while Ctrl+V would strip it.
        QTest::keyClick(w.view().codeInput(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(w.vm().code(), u"AB C"_s); // upper case; pasted white space stays in an ordinary paste
        QTest::keyClick(w.view().codeInput(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.vm().code(), u"AB C"_s); // not intercepted (and not a paste here)

        const QString longText = u"n"_s.repeated(45);
        QApplication::clipboard()->setText(longText);
        // Cleared first, so the forty characters that remain can only come from the paste. Of the
        // 45 pasted, the last five are cut off.
        w.view().labelInput()->clear();
        QTest::keyClick(w.view().labelInput(), Qt::Key_V, Qt::ControlModifier); // an ordinary paste in the label
        QCOMPARE(w.vm().label(), u"n"_s.repeated(40));
        QCOMPARE(w.view().labelInput()->text(), u"n"_s.repeated(40));

        // A link is recognised by the change handler too, not just by the Ctrl+V path. It replaces
        // the "AB C" left in the code field, and the endpoint loses its trailing slash.
        QApplication::clipboard()->setText(linkText(u"https://shop.example/"_s, u"zz-11"_s));
        QTest::keyClick(w.view().addressInput(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(w.vm().address(), u"https://shop.example"_s);
        QCOMPARE(w.vm().code(), u"ZZ-11"_s);
    }

    void theComputerNameKeepsFortyCharacters()
    {
        PairingRig rig;
        Window w(rig);
        // One visible character made of three emoji and two zero-width joiners, eight UTF-16 units
        // in all. A limit counted in units would cut it apart.
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
        QLineEdit *label = w.view().labelInput();
        label->setText(u"x"_s.repeated(38));
        label->end(false);
        // The text now has 38 + 3 = 41 visible characters. The last family has to go as a whole,
        // leaving 38 + 2 = 40, although that is 38 + 16 = 54 UTF-16 units.
        label->insert(family + family + family);
        QCOMPARE(Graphemes::count(w.vm().label()), 40);
        QCOMPARE(w.vm().label(), u"x"_s.repeated(38) + family + family);
        QCOMPARE(label->text(), w.vm().label());
    }

    void typedCodeTurnsUpperCaseWithTheCaretInPlace()
    {
        PairingRig rig;
        Window w(rig);
        QLineEdit *code = w.view().codeInput();
        QTest::keyClicks(code, u"ab d"_s);
        QCOMPARE(code->text(), u"AB D"_s); // typed white space stays
        // Between "AB" and the space. Rewriting the text in upper case could send the caret to the
        // end, so the next letter is typed in the middle and the caret must land at 2 + 1 = 3.
        code->setCursorPosition(2);
        QTest::keyClick(code, Qt::Key_C);
        QCOMPARE(code->text(), u"ABC D"_s);
        QCOMPARE(code->cursorPosition(), 3);
        QCOMPARE(w.vm().code(), u"ABC D"_s);
        // One undo takes back the letter together with its change to upper case; no step with a
        // lower-case "c" may remain in between.
        code->undo();
        QCOMPARE(code->text(), u"AB D"_s);

        code->setCursorPosition(1);
        code->insert(u"xy"_s); // as a paste from a menu would
        QCOMPARE(code->text(), u"AXYB D"_s);
        // The caret was at 1 and two characters went in, so it stands after them at 3.
        QCOMPARE(code->cursorPosition(), 3);
    }

    void returnRunsNextAndEscapeCancelsWhileBusy()
    {
        PairingRig rig;
        TestShop shop;
        Window w(rig);
        // Nothing has been entered yet, so Return runs the next step and stops at the address
        // check.
        QTest::keyClick(w.view().labelInput(), Qt::Key_Return);
        QCOMPARE(w.vm().error(), Loc::t(u"pair.err_address"_s));
        QCOMPARE(w.view().errorLine()->text(), Loc::t(u"pair.err_address"_s));

        // The delayed answer keeps the request open while the busy state, the second Return and
        // Escape are checked.
        shop.answerOnce(u"info"_s, TestShop::Answer::json({{"ok"_L1, true}, {"v"_L1, 1}, {"product"_L1, u"corvalaai"_s},
                                                           {"name"_L1, shop.name}, {"host"_L1, shop.host}})
                                       .delayed(300));
        w.vm().setAddress(shop.root().toString());
        w.vm().setCode(u"123456"_s);
        QTest::keyClick(w.view().codeInput(), Qt::Key_Return);
        // Checked without running the event loop in between: the key press itself must already
        // have switched to busy.
        QVERIFY(w.vm().isBusy());
        QVERIFY(!w.view().nextButton()->isEnabled());
        QCOMPARE(w.view().nextButton()->title(), Loc::t(u"pair.checking"_s));
        QTest::keyClick(w.view().codeInput(), Qt::Key_Return); // ignored while busy
        QTest::keyClick(w.view().addressInput(), Qt::Key_Escape);
        // The cancel is reported at once and does not wait for the shop's answer.
        QCOMPARE(w.finishes->size(), 1);
        QVERIFY(!w.finishes->first().has_value());
        // Cancelling does not abort the running request: it still completes and takes the view
        // model to step 2. Waiting for it also ensures the count below sees the finished exchange.
        QTRY_VERIFY_WITH_TIMEOUT(!w.vm().isBusy(), 20000);
        QCOMPARE(w.vm().step(), 2);
        int infos = 0;
        for (const TestShop::Received &request : shop.received())
            infos += request.op == "info"_L1 ? 1 : 0;
        // Two Return presses but one request: the second press started nothing.
        QCOMPARE(infos, 1);
    }

    void closingFromTheTitleBarCancels()
    {
        PairingRig rig;
        Window w(rig);
        QCloseEvent byUser;
        // Qt marks events from the window system as spontaneous. The mark is what tells a close by
        // the user from a call to close().
        QSpontaneKeyEvent::setSpontaneous(&byUser);
        // Straight to the window: sending would clear the spontaneous mark.
        static_cast<QObject &>(w.window).event(&byUser);
        QCOMPARE(*w.finishes, Finishes{std::nullopt});
        w.window.show();
        w.window.close(); // by the program, after its finish: no second cancel
        QCOMPARE(w.finishes->size(), 1);
    }

    void pastedLinkLeavesTheCaretAtTheEnd()
    {
        PairingRig rig;
        Window w(rig);
        QApplication::clipboard()->setText(linkText(u"https://shop.example/"_s, u"ab-12"_s));
        QTest::keyClick(w.view().addressInput(), Qt::Key_V, Qt::ControlModifier);
        // The pasted link and the address taken from it differ in length, so the caret has to
        // follow the resulting text.
        QCOMPARE(w.view().addressInput()->cursorPosition(), int(w.vm().address().size()));
    }

    void focusGoesToTheAddressAfterTheFirstShow()
    {
        PairingRig rig;
        Window w(rig);
        // Must run before any event is processed: the focus is moved later, from the event loop,
        // and not during present().
        QVERIFY(w.window.focusWidget() != w.view().addressInput());
        QTRY_COMPARE_WITH_TIMEOUT(w.window.focusWidget(), w.view().addressInput(), 2000);
    }

    void backReturnsToTheFormWithoutTheError()
    {
        PairingRig rig;
        TestShop shop;
        Window w(rig);
        w.vm().setAddress(shop.root().toString());
        w.vm().setCode(u"123456"_s);
        ModelFixtures::run(w.vm().next());
        QCOMPARE(w.vm().step(), 2);
        // Step 2 was reached without an error, so one is planted here for Back to clear.
        w.vm().setError(u"something"_s);
        QTest::mouseClick(w.view().backButton(), Qt::LeftButton);
        QCOMPARE(w.vm().step(), 1);
        QVERIFY(w.vm().error().isEmpty());
        QCOMPARE(w.view().addressInput()->text(), shop.root().toString());
    }

    void theServerAddressIsCutInTheMiddleOnTwoLines()
    {
        // 22 + 160 + 7 = 189 characters, too long for two lines of width 200. The start with the
        // host and the last path segment must both stay readable, with the ellipsis between them.
        const QString root = u"https://sklep.example/"_s + u"katalog/"_s.repeated(20) + u"koniec/"_s;
        const QStringList lines = ElidedText::layoutLines(root, QApplication::font(), 200, 2, ElidedText::Cut::middle);
        QCOMPARE(lines.size(), 2);
        const QString shown = lines.join(QString());
        QVERIFY(shown.startsWith(u"https://sklep"_s));
        QVERIFY(shown.endsWith(u"koniec/"_s));
        QVERIFY(shown.contains(u'\u2026'));
        // An address that fits comes back unchanged as a single line, not filled up to two.
        QCOMPARE(ElidedText::layoutLines(u"https://a.example/"_s, QApplication::font(), 200, 2, ElidedText::Cut::middle),
                 QStringList{u"https://a.example/"_s});
    }

    // Typed into the window, then found on the shops page, its key in the keyring.
    void pairThroughTheWindowThenSeeTheShop()
    {
        REQUIRE_KEYRING();
        PairingRig rig;
        TestShop shop;
        Window w(rig);
        QTest::keyClicks(w.view().addressInput(), shop.root().toString());
        QTest::keyClicks(w.view().codeInput(), u"123456"_s);
        QTest::mouseClick(w.view().nextButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w.vm().step(), 2, 20000);
        // The Connect click waits for both the new step and the end of the busy state.
        QTRY_VERIFY(!w.vm().isBusy());
        QTest::mouseClick(w.view().connectButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w.finishes->size(), 1, 20000);
        QVERIFY(w.finishes->first().has_value());
        const PairedShop paired = *w.finishes->first();

        // Reloaded before the settings window is built, so that its page finds the new shop in the
        // model.
        rig.model->reloadSessions();
        SettingsWindow settings(rig.model.get());
        settings.show();
        // The settings window opens on the shops page. The cast gives null for any other page,
        // hence the check before it is used.
        auto *page = qobject_cast<ShopsPage *>(settings.content()->pageWidget());
        QVERIFY(page);
        QCOMPARE(page->cards().size(), 1);
        QCOMPARE(page->cards().first()->content().shop.host, shop.host);
        QVERIFY(page->cards().first()->content().active);
        QVERIFY(rig.hasKey(paired.keyId));
    }
};

// Widgets, fonts and the clipboard need a full QApplication, which this macro creates. The moc
// include below it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PairingWindowTest)
#include "tst_pairingwindow.moc"
