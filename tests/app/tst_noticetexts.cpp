// The pure rules of the shell: notice texts and order, the panel countdown
// and the launch decisions.
#include "app/BubbleCountdown.h"
#include "app/LaunchRules.h"
#include "app/NoticeTexts.h"
#include "model/Loc.h"

#include <QTest>

namespace {

// The defaults are part of the expected results: rows and checks below spell out "Ola" and "Hello"
// literally, so changing either default breaks systemText(), systemTextCountsTheOthers() and
// others.
Notice notice(NoticeKind kind, qint64 id, const QString &contact = QStringLiteral("Ola"),
              const QString &preview = QStringLiteral("Hello"))
{
    return Notice{kind, id, contact, preview};
}

// Looks the key up in whichever language is current at the call, so expected values follow the
// wording in the translations instead of repeating it.
QString t(const char *key) { return Loc::t(QString::fromLatin1(key)); }

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills a table,
// and the slot of the same name without the suffix then runs once per row. Each test builds its
// own settings and countdown, so the current language is the only state they share.
class NoticeTextsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the other slots, including the _data ones, so the texts put into
    // the tables and those produced by the code under test come from the same language.
    void initTestCase() { Loc::setCurrent(QStringLiteral("en")); }

    void keptOrdersByKindAndKeepsArrival()
    {
        // The ids number the arrival order, with the kinds deliberately mixed. Sorting must be
        // stable: requests 3, 5 come first, then customer messages 2, 4, then chat message 1. This
        // also relies on default settings letting all three kinds through.
        const QList<Notice> in{notice(NoticeKind::chatMessage, 1), notice(NoticeKind::customerMessage, 2),
                               notice(NoticeKind::newRequest, 3), notice(NoticeKind::customerMessage, 4),
                               notice(NoticeKind::newRequest, 5)};
        AppSettings settings;
        QList<qint64> ids;
        for (const Notice &n : NoticeTexts::kept(in, settings))
            ids.append(n.threadId);
        QCOMPARE(ids, (QList<qint64>{3, 5, 2, 4, 1}));

        settings.notifyNewRequests = false;
        // This switch governs chatMessage, not customerMessage: with both switches off, 3 and 5 go
        // with the first, 1 goes with the second, and 2 and 4 remain.
        settings.notifyAllCustomerMessages = false;
        ids.clear();
        for (const Notice &n : NoticeTexts::kept(in, settings))
            ids.append(n.threadId);
        QCOMPARE(ids, (QList<qint64>{2, 4}));
    }

    void who_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name") << "Ola" << "Ola";
        QTest::newRow("surrounding spaces kept") << "  Ola " << "  Ola ";
        QTest::newRow("empty") << "" << t("notice.customer");
        QTest::newRow("spaces and tabs") << " \t  " << t("notice.customer");
        // Blank means more than ASCII spaces here; a check for only ' ' and '\t' would show an
        // invisible name.
        QTest::newRow("no-break and ideographic spaces") << QStringLiteral("\u00A0\u3000") << t("notice.customer");
        // QString::trimmed() would strip the line break too, so the blank check cannot simply rest
        // on it.
        QTest::newRow("a line break is text") << "\n" << "\n";
    }
    void who()
    {
        QFETCH(QString, contact);
        QFETCH(QString, expected);
        QCOMPARE(NoticeTexts::who(notice(NoticeKind::newRequest, 1, contact)), expected);
    }

    void bubbleContent()
    {
        AppSettings settings;
        BubbleContent c = NoticeTexts::bubbleContent(QStringLiteral("shop.pl"),
                                                     notice(NoticeKind::newRequest, 1, QStringLiteral("Ola"), QStringLiteral(" ")), settings);
        // A preview of one space is passed on as it is, unlike a blank contact name; only the
        // empty preview in the next case is replaced by the hidden text.
        QCOMPARE(c, (BubbleContent{QStringLiteral("Ola"), t("notice.kind_request") + QStringLiteral(" \u00B7 shop.pl"),
                                   QStringLiteral(" "), true}));
        c = NoticeTexts::bubbleContent(QStringLiteral("shop.pl"), notice(NoticeKind::chatMessage, 1, QString(), QString()),
                                       settings);
        QCOMPARE(c, (BubbleContent{t("notice.customer"), t("notice.kind_chat") + QStringLiteral(" \u00B7 shop.pl"),
                                   t("notice.hidden_text"), false}));
        // Now the preview is "Hello", so the hidden text can come only from the setting. The
        // accent stays true here, which shows that it follows the kind and not whether text is
        // visible.
        settings.notifyShowPreview = false;
        c = NoticeTexts::bubbleContent(QStringLiteral("shop.pl"), notice(NoticeKind::customerMessage, 1), settings);
        QCOMPARE(c.text, t("notice.hidden_text"));
        QCOMPARE(c.subtitle, t("notice.kind_mine") + QStringLiteral(" \u00B7 shop.pl"));
        QVERIFY(c.accent);
    }

    void systemText_data()
    {
        // The kind travels through the table as a plain int, and systemText() casts it back to
        // NoticeKind.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        const QString host = QStringLiteral("shop.pl");
        QTest::newRow("request, preview") << int(NoticeKind::newRequest) << true << t("notice.win_request_title")
                                          << QStringLiteral("Ola: Hello");
        // For a request, hiding the preview also drops the contact's name, which stood in the
        // body. The other two kinds carry the name in the title and keep it when hidden.
        QTest::newRow("request, hidden") << int(NoticeKind::newRequest) << false << t("notice.win_request_title")
                                         << Loc::t(QStringLiteral("notice.win_request_body"), host);
        QTest::newRow("mine, preview") << int(NoticeKind::customerMessage) << true
                                       << Loc::t(QStringLiteral("notice.win_mine_title"), QStringLiteral("Ola"))
                                       << QStringLiteral("Hello");
        QTest::newRow("mine, hidden") << int(NoticeKind::customerMessage) << false
                                      << Loc::t(QStringLiteral("notice.win_mine_title"), QStringLiteral("Ola"))
                                      << Loc::t(QStringLiteral("notice.win_mine_body"), host);
        QTest::newRow("chat, preview") << int(NoticeKind::chatMessage) << true << QStringLiteral("Ola")
                                       << QStringLiteral("Hello");
        QTest::newRow("chat, hidden") << int(NoticeKind::chatMessage) << false << QStringLiteral("Ola")
                                      << Loc::t(QStringLiteral("notice.win_chat_body"), host);
    }
    void systemText()
    {
        QFETCH(int, kind);
        QFETCH(bool, preview);
        QFETCH(QString, title);
        QFETCH(QString, body);
        AppSettings settings;
        settings.notifyShowPreview = preview;
        // A list of one keeps the line counting further notices out of the body.
        const NoticeTexts::SystemText text
            = NoticeTexts::systemText(QStringLiteral("shop.pl"), {notice(NoticeKind(kind), 7)}, settings);
        QCOMPARE(text, (NoticeTexts::SystemText{title, body}));
    }

    void systemTextCountsTheOthers()
    {
        const QList<Notice> five{notice(NoticeKind::newRequest, 1), notice(NoticeKind::newRequest, 2),
                                 notice(NoticeKind::newRequest, 3), notice(NoticeKind::customerMessage, 4),
                                 notice(NoticeKind::customerMessage, 5)};
        const auto text = NoticeTexts::systemText(QStringLiteral("shop.pl"), five, AppSettings{});
        // The body describes the first notice and counts the rest whatever their kind: 5 - 1 = 4,
        // two requests and two customer messages.
        QCOMPARE(text.body, QStringLiteral("Ola: Hello\n") + Loc::t(QStringLiteral("notice.more"), 4));
    }

    void styles()
    {
        // The index is the style number: 0 panels, 1 system, 2 both, 3 neither. An out-of-range
        // style such as -1 also gives neither.
        const QList<std::pair<bool, bool>> expected{{true, false}, {false, true}, {true, true}, {false, false}};
        for (int style = 0; style < 4; ++style) {
            QCOMPARE(NoticeTexts::stylePanels(style), expected[style].first);
            QCOMPARE(NoticeTexts::styleSystem(style), expected[style].second);
        }
        QVERIFY(!NoticeTexts::stylePanels(-1) && !NoticeTexts::styleSystem(-1));
    }

    void countdownEndsOnItsWholeTick_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("ticks"); // the tick on which the notice ends; 0 = never
        QTest::newRow("5 s") << 5 << 50;
        QTest::newRow("10 s") << 10 << 100;
        QTest::newRow("30 s") << 30 << 300;
        QTest::newRow("0 s") << 0 << 0;
    }
    void countdownEndsOnItsWholeTick()
    {
        QFETCH(int, seconds);
        QFETCH(int, ticks);
        BubbleCountdown countdown(seconds);
        int endedOn = 0;
        // Stops at the first tick that returns true, so ending one tick early fails as well. The
        // limit of 1000 lies well past the longest row, 300, and lets the 0 s row finish with
        // endedOn still 0.
        for (int i = 1; i <= 1000 && endedOn == 0; ++i)
            if (countdown.tick(false))
                endedOn = i;
        QCOMPARE(endedOn, ticks);
    }

    void countdownStandsStillUnderThePointer()
    {
        // Ten seconds are 100 ticks: 60 run, 500 under the pointer count for nothing although they
        // exceed the whole lifetime, then 39 more make 99 and the last one ends it.
        BubbleCountdown countdown(10);
        for (int i = 0; i < 60; ++i)
            QVERIFY(!countdown.tick(false));
        for (int i = 0; i < 500; ++i)
            QVERIFY(!countdown.tick(true));
        QCOMPARE(countdown.ticks(), 60);
        for (int i = 0; i < 39; ++i)
            QVERIFY(!countdown.tick(false));
        QVERIFY(countdown.tick(false));
    }

    void trayArgument()
    {
        QVERIFY(LaunchRules::startsHidden({QStringLiteral("prog"), QStringLiteral("--tray")}));
        // The first argument is examined too, not skipped as the program's name.
        QVERIFY(LaunchRules::startsHidden({QStringLiteral("--tray"), QStringLiteral("x")}));
        // Only the exact, case-sensitive argument counts; a prefix match would wrongly accept this
        // one and the next.
        QVERIFY(!LaunchRules::startsHidden({QStringLiteral("prog"), QStringLiteral("--tray=1")}));
        QVERIFY(!LaunchRules::startsHidden({QStringLiteral("prog"), QStringLiteral("--trayx")}));
        QVERIFY(!LaunchRules::startsHidden({QStringLiteral("prog"), QStringLiteral("--TRAY")}));
        QVERIFY(!LaunchRules::startsHidden({QStringLiteral("prog")}));
    }

    void showMainAtLaunch()
    {
        // (paired, openWindowOnStart, hidden) -> shown
        QVERIFY(LaunchRules::showMainAtLaunch(false, false, true));
        // Without pairing the window is shown even when a hidden start is asked for, whatever the
        // setting. Once paired, it needs both the setting on and no hidden start.
        QVERIFY(LaunchRules::showMainAtLaunch(false, true, true));
        QVERIFY(LaunchRules::showMainAtLaunch(true, true, false));
        QVERIFY(!LaunchRules::showMainAtLaunch(true, true, true));
        QVERIFY(!LaunchRules::showMainAtLaunch(true, false, false));
        QVERIFY(!LaunchRules::showMainAtLaunch(true, false, true));
    }
};

// Creates a QCoreApplication only, so the rules tested here must work without widgets, fonts or a
// display.
QTEST_GUILESS_MAIN(NoticeTextsTest)
#include "tst_noticetexts.moc"
