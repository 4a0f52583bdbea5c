// The settings pages' mappings between what they show and what is stored,
// as tables, without widgets.
#include "ModelRig.h"

#include "model/Appearance.h"
#include "model/Loc.h"
#include "ui/settings/SettingsPages.h"

#include <QTest>

using namespace SettingsPages;
using namespace Qt::StringLiterals;

// Checks free functions that turn stored settings into indices, texts and colours, and back again.
// Most tests list input and expected output side by side and include values the pages never offer,
// so the fallbacks are pinned down too. The last test builds a model from files on disk to see
// which shop card is active. Language and day or night are global state: the first is set once for
// the run, the second is put back after each test.
class SettingsPagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. Some expected texts are written out literally, such as "System
    // (Polski)", so the language must not depend on the machine.
    void initTestCase() { Loc::setCurrent(u"en"_s); }
    // Runs after every test, even one that failed half-way. Without it a failed comparison by day
    // would leave the day colours on for the tests that follow.
    void cleanup() { Appearance::setDay(false); }

    void pillIndices()
    {
        struct Case {
            int value;
            int index;
        };
        // Stored seconds to pill index. Zero is a choice of its own, the last pill, and not a
        // missing value. Seconds that no pill offers, such as 7 or -5, fall back to index 1, which
        // is 10 seconds.
        for (const Case c : {Case{5, 0}, {10, 1}, {30, 2}, {0, 3}, {7, 1}, {-5, 1}})
            QCOMPARE(durationIndex(c.value), c.index);
        // Here the fallback is index 0, 15 seconds. There is no rounding to the nearest pill: 45
        // gives 0, not the index of 30 or 60.
        for (const Case c : {Case{15, 0}, {30, 1}, {60, 2}, {120, 3}, {45, 0}, {0, 0}})
            QCOMPARE(pollIndex(c.value), c.index);
        // The way back from pill to stored seconds; index 3 has to give 0 again. The extra
        // parentheses are needed because the macro would otherwise split its arguments at the
        // commas inside the braces.
        QCOMPARE((QList<int>{durationSeconds(0), durationSeconds(1), durationSeconds(2), durationSeconds(3)}),
                 (QList<int>{5, 10, 30, 0}));
        QCOMPARE((QList<int>{pollSeconds(0), pollSeconds(1), pollSeconds(2), pollSeconds(3)}),
                 (QList<int>{15, 30, 60, 120}));
        QCOMPARE(pollOptions(), (QStringList{u"15 s"_s, u"30 s"_s, u"1 min"_s, u"2 min"_s}));
        QCOMPARE(durationOptions().first(3), (QStringList{u"5 s"_s, u"10 s"_s, u"30 s"_s}));
        QCOMPARE(durationOptions().at(3), Loc::t(u"set.duration_until"_s));

        // Only the exact text "day" selects day. Another case, as in "Day", counts as night.
        for (const auto &[text, index] : {std::pair{u"day"_s, 1}, {u"night"_s, 0}, {u"Day"_s, 0}, {QString(), 0}})
            QCOMPARE(appearanceIndex(text), index);
        QCOMPARE(appearanceValue(1), u"day"_s);
        QCOMPARE(appearanceValue(0), u"night"_s);
        // An index outside the two choices is stored as night.
        QCOMPARE(appearanceValue(4), u"night"_s);
        QCOMPARE(sendOptions(), (QStringList{u"Enter"_s, u"Ctrl+Enter"_s}));
        // The order is the reverse of the bool's number: true is index 0, because "Enter" is
        // listed first.
        QCOMPARE(sendIndex(true), 0);
        QCOMPARE(sendIndex(false), 1);
        QVERIFY(enterSendsFor(0));
        QVERIFY(!enterSendsFor(1));

        AppSettings settings;
        // The style is stored as the index itself, so its options must keep their order or saved
        // settings would change meaning.
        settings.notifyStyle = 2;
        QCOMPARE(styleIndex(settings), 2);
        QCOMPARE(styleOptions(), (QStringList{Loc::t(u"set.style_bubble"_s), Loc::t(u"set.style_windows"_s),
                                              Loc::t(u"set.style_both"_s)}));
    }

    void defaultSettingsShowAsThePagesSay()
    {
        const AppSettings settings;
        QCOMPARE(styleIndex(settings), 0);
        QCOMPARE(durationIndex(settings.bubbleSeconds), 1);
        // Each row carries a pointer to a member of AppSettings, and .* reads that member from
        // this object. All notification rows start switched on.
        for (const ToggleField &toggle : notificationToggles())
            QVERIFY(settings.*toggle.field);
        QCOMPARE(appearanceIndex(settings.appearance), 0);
        QCOMPARE(sendIndex(settings.enterSends), 0);
        QCOMPARE(pollIndex(settings.backgroundPollSeconds), 0);
        QVERIFY(!settings.startAtLogin);
        QCOMPARE((QList<bool>{settings.*generalToggles().at(0).field, settings.*generalToggles().at(1).field}),
                 (QList<bool>{true, true}));
    }

    void rowsInOrder()
    {
        // Title and description keys are joined into one string per row, so a single comparison
        // covers the order, the number of rows and the pairing of the two.
        QStringList keys;
        for (const ToggleField &toggle : notificationToggles())
            keys << toggle.titleKey + u'|' + toggle.descKey;
        QCOMPARE(keys, (QStringList{u"set.sound|set.sound_desc"_s, u"set.n_requests|set.n_requests_desc"_s,
                                    u"set.n_mine|set.n_mine_desc"_s, u"set.n_all|set.n_all_desc"_s,
                                    u"set.n_text|set.n_text_desc"_s}));
        const QList<ToggleField> toggles = notificationToggles();
        // The keys alone would not reveal a row bound to the wrong member: it would look right and
        // switch another setting. So each position is checked against its field as well.
        QVERIFY(toggles[0].field == &AppSettings::notifySound);
        QVERIFY(toggles[1].field == &AppSettings::notifyNewRequests);
        QVERIFY(toggles[2].field == &AppSettings::notifyCustomerMessages);
        QVERIFY(toggles[3].field == &AppSettings::notifyAllCustomerMessages);
        QVERIFY(toggles[4].field == &AppSettings::notifyShowPreview);
        QVERIFY(generalToggles()[0].field == &AppSettings::openWindowOnStart);
        QVERIFY(generalToggles()[1].field == &AppSettings::closeToTray);

        QCOMPARE(navKeys(), (QStringList{u"set.nav_shops"_s, u"set.nav_notifications"_s, u"set.nav_general"_s,
                                         u"set.nav_about"_s}));
        // A selection outside 0 to 3, on either side, leads to the about page.
        for (const auto &[selection, page] :
             {std::pair{0, shopsPage}, {1, notificationsPage}, {2, generalPage}, {3, aboutPage}, {4, aboutPage},
              {-1, aboutPage}})
            QCOMPARE(pageFor(selection), page);
        // Only the page at index 1 has the smaller padding; an unknown index gets the usual 32.
        QCOMPARE((QList<int>{topPadding(0), topPadding(1), topPadding(2), topPadding(3), topPadding(9)}),
                 (QList<int>{32, 28, 32, 32, 32}));
    }

    // Index 0 is the system entry, followed by English, Polish and German, hence 3 for "de". An
    // unknown code serves as its own label and checks no entry. Codes are compared with case, so
    // "DE" is unknown.
    void languageMenu_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("checked"); // index of the checked entry, -1 for none
        QTest::newRow("system") << QString() << u"System (Polski)"_s << 0;
        QTest::newRow("German") << u"de"_s << u"Deutsch"_s << 3;
        QTest::newRow("unknown code") << u"xx"_s << u"xx"_s << -1;
        QTest::newRow("case matters") << u"DE"_s << u"DE"_s << -1;
    }

    void languageMenu()
    {
        QFETCH(QString, language);
        QFETCH(QString, label);
        QFETCH(int, checked);
        QCOMPARE(languageLabel(language, u"pl"_s), label);
        const QList<LanguageEntry> entries = languageEntries(language, u"pl"_s);
        // The system entry plus eleven languages.
        QCOMPARE(entries.size(), 12);
        QCOMPARE(entries[0].code, QString());
        QCOMPARE(entries[0].text, u"System (Polski)"_s);
        QStringList codes;
        int found = -1;
        for (int i = 0; i < entries.size(); ++i) {
            if (i > 0)
                codes << entries[i].code;
            if (entries[i].checked) {
                // Fails if an earlier entry was already checked, so at most one can be.
                QCOMPARE(found, -1);
                found = i;
            }
        }
        QCOMPARE(found, checked);
        QCOMPARE(codes, (QStringList{u"en"_s, u"pl"_s, u"de"_s, u"fr"_s, u"es"_s, u"it"_s, u"pt"_s, u"cs"_s, u"sk"_s,
                                     u"uk"_s, u"ru"_s}));
        QCOMPARE(entries[1].text, u"English"_s);
    }

    void mixedColoursByDayAndNight()
    {
        // The colours are worked out at each call from the current appearance. The same three
        // functions must follow the switch, with nothing kept from the day.
        Appearance::setDay(true);
        QCOMPARE(capsuleFill(), (RGB{230, 229, 234}));
        QCOMPARE(capsuleEdge(), (RGB{216, 215, 219}));
        QCOMPARE(activeEdge(), (RGB{250, 178, 176}));
        Appearance::setDay(false);
        QCOMPARE(capsuleFill(), (RGB{22, 20, 29}));
        QCOMPARE(capsuleEdge(), (RGB{37, 35, 44}));
        QCOMPARE(activeEdge(), (RGB{133, 65, 79}));
    }

    void shopCardsInFileOrderWithTheActiveOne()
    {
        ModelRig rig;
        const PairedShop a = rig.addShop(u"a.example"_s);
        const PairedShop b = rig.addShop(u"b.example"_s);
        const PairedShop c = rig.addShop(u"c.example"_s);
        // Written before the model is made, so that the model starts with this choice. The second
        // shop is picked because the first would also be the fallback.
        rig.writeSettings("{\"activeDeviceId\":\"" + b.deviceId.toUtf8() + "\"}");
        std::unique_ptr<AppModel> model = rig.makeModel();
        QList<ShopCardContent> cards = shopCards(*model);
        QCOMPARE(cards.size(), 3);
        // The cards keep the order in which the shops were added; the active one is not moved to
        // the front.
        QCOMPARE((QStringList{cards[0].shop.host, cards[1].shop.host, cards[2].shop.host}),
                 (QStringList{a.host, b.host, c.host}));
        QCOMPARE((QList<bool>{cards[0].active, cards[1].active, cards[2].active}), (QList<bool>{false, true, false}));
        QCOMPARE(cards[0].productLine, u"Corvala AI  \u00B7  "_s + a.me);
        QCOMPARE(cards[0].computerLine, Loc::t(u"set.shop_this_pc"_s, a.label));
        QVERIFY(!cards[0].busy);

        // A stored active shop that names no paired shop: the first one is active.
        rig.writeSettings("{\"activeDeviceId\":\"gone\"}");
        // A fresh model is made for the changed file. The rig is declared before the model and so
        // outlives both.
        model = rig.makeModel();
        cards = shopCards(*model);
        QCOMPARE((QList<bool>{cards[0].active, cards[1].active, cards[2].active}), (QList<bool>{true, false, false}));
    }
};

// Creates a QCoreApplication only, so the functions tested here must work without widgets or
// fonts.
QTEST_GUILESS_MAIN(SettingsPagesTest)
#include "tst_settingspages.moc"
