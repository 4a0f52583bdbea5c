// The pairing flow against the local HTTPS test shop with real device keys
// in a private keyring: what is stored, what is refused, and which keys are
// left behind.
#include "PairingRig.h"

#include "api/PairingLink.h"
#include "markdown/Graphemes.h"
#include "model/Loc.h"
#include "ui/kit/AppInfo.h"
#include "ui/pairing/PairingViewModel.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace ModelFixtures;
using namespace Qt::StringLiterals;

namespace {

using Finishes = QList<std::optional<PairedShop>>;

// The model is passed as a plain pointer, so the rig has to outlive the view model. The callback
// shares ownership of the list, so a report that arrives late still has somewhere to go.
std::shared_ptr<PairingViewModel> makeVm(PairingRig &rig, std::shared_ptr<Finishes> finishes)
{
    auto vm = PairingViewModel::create(rig.model.get());
    vm->setOnFinish([finishes](const std::optional<PairedShop> &shop) { finishes->append(shop); });
    return vm;
}

// Fills the form for the shop and probes it; true when step 2 was reached.
bool probe(PairingViewModel &vm, const TestShop &shop, const QString &code = u"123456"_s)
{
    vm.setAddress(shop.root().toString());
    vm.setCode(code);
    run(vm.next());
    return vm.step() == 2 && vm.candidate().has_value();
}

// No key is behind "kc-OLD", which is enough for tests that only need the places in the store to
// be taken.
PairedShop storedShop(const QString &host, const QString &deviceId, const QString &keyId = u"kc-OLD"_s)
{
    PairedShop shop = ModelFixtures::shop(host, deviceId, keyId);
    shop.pairedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    return shop;
}

// The answer a pairing with this shop would accept, with a device id of the test's choice. Tests
// change or remove one field, so that this field alone can be the reason for a refusal.
QJsonObject pairAnswer(const TestShop &shop, const QString &deviceId)
{
    return {{"ok"_L1, true}, {"device_id"_L1, deviceId}, {"product"_L1, shopProductWireName(shop.edition())},
            {"host"_L1, shop.host}, {"me"_L1, shop.me}, {"max_input"_L1, shop.maxInput}};
}

// Counted by operation, because the probe before a pairing reaches the shop as well.
int pairRequests(const TestShop &shop)
{
    int count = 0;
    for (const TestShop::Received &request : shop.received())
        count += request.op == "pair"_L1 ? 1 : 0;
    return count;
}

} // namespace

class PairingFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Skipping here skips the whole class, so no test below has to ask for the keyring again.
    void initTestCase() { REQUIRE_KEYRING(); }

    void pairsAndStoresTheShopAsAnswered()
    {
        PairingRig rig;
        TestShop shop;
        shop.host = u"WWW.127.0.0.1"_s; // differs from the typed host only by case and "www."
        auto finishes = std::make_shared<Finishes>();
        auto vm = makeVm(rig, finishes);
        vm->setLabel(u"  Kasa 1\t"_s);
        QVERIFY(probe(*vm, shop, u" 123456 "_s));
        QCOMPARE(vm->candidate()->name, shop.name);

        // Taken in whole seconds, as pairedAt is. A start time with milliseconds could be later
        // than a pairing stamped within the same second.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        run(vm->connect());
        QCOMPARE(finishes->size(), 1);
        QVERIFY(finishes->first().has_value());
        const PairedShop paired = *finishes->first();
        QCOMPARE(paired.shopRoot, shop.root().toString());
        QVERIFY(paired.shopRoot.endsWith(u'/'));
        QCOMPARE(paired.product, ShopProduct::corvalaAi);
        QCOMPARE(paired.host, u"WWW.127.0.0.1"_s); // as received
        QCOMPARE(paired.deviceId, u"dev-1"_s);
        QCOMPARE(paired.me, shop.me);
        QCOMPARE(paired.maxInput, shop.maxInput);
        QCOMPARE(paired.label, u"Kasa 1"_s);
        QCOMPARE(paired.pairedAt.time().msec(), 0);
        QVERIFY(paired.pairedAt.toSecsSinceEpoch() >= before);
        // Success leaves the form at step 2; only a failure leads back to step 1.
        QCOMPARE(vm->step(), 2);
        QVERIFY(!vm->isBusy());
        QVERIFY(vm->error().isEmpty());

        // Compares the entire entry as read back from the file, so a field lost on the way to JSON
        // or back is noticed.
        QCOMPARE(rig.repo->load(), QList<PairedShop>{paired});
        // Exactly one key was made, and it is the one the stored shop names.
        QCOMPARE(*rig.createdKeys, QStringList{paired.keyId});
        QVERIFY(rig.hasKey(paired.keyId));
        // The stored key signs requests that the shop accepts.
        rig.model->reloadSessions();
        QVERIFY(rig.model->session(u"dev-1"_s));
        run(rig.model->session(u"dev-1"_s)->refreshInbox(true));
        QVERIFY(rig.model->session(u"dev-1"_s)->inbox().has_value());

        QCOMPARE(pairRequests(shop), 1);
        // The single pair request was counted just above, so the loop cannot pick up the body of
        // another attempt.
        QJsonObject body;
        for (const TestShop::Received &request : shop.received()) {
            if (request.op == "pair"_L1)
                body = QJsonDocument::fromJson(request.body).object();
        }
        QCOMPARE(body.value("code"_L1).toString(), u"123456"_s);
        QCOMPARE(body.value("label"_L1).toString(), u"Kasa 1"_s);
        QCOMPARE(body.value("platform"_L1).toString(), u"macos"_s);
        QCOMPARE(body.value("app_version"_L1).toString(), AppInfo::version());
    }

    void refusedPairingsLeaveNoKeyAndKeepTheForm_data()
    {
        // The first column is a word the test turns into one change of the form or of the shop's
        // answer; the second is the text key of the error expected for it.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("errorKey");
        QTest::newRow("code refused by the shop") << u"code"_s << u"err.pair"_s;
        QTest::newRow("other edition answers") << u"product"_s << u"err.not_app"_s;
        QTest::newRow("other host answers") << u"host"_s << u"err.host"_s;
        QTest::newRow("no device id") << u"device"_s << u"err.not_app"_s;
        QTest::newRow("label of spaces") << u"label"_s << u"err.label"_s;
        QTest::newRow("shop answers 503") << u"down"_s << u"err.unavailable"_s;
    }

    void refusedPairingsLeaveNoKeyAndKeepTheForm()
    {
        QFETCH(QString, what);
        QFETCH(QString, errorKey);
        PairingRig rig;
        TestShop shop;
        auto finishes = std::make_shared<Finishes>();
        auto vm = makeVm(rig, finishes);
        QString code = u"123456"_s;
        // Starts as an answer that would be accepted; the branches below spoil it in one place.
        QJsonObject answer = pairAnswer(shop, u"dev-9"_s);
        if (what == "code"_L1)
            code = u"999999"_s;
        else if (what == "product"_L1)
            answer["product"_L1] = u"vendrix"_s;
        else if (what == "host"_L1)
            answer["host"_L1] = u"other.example"_s;
        else if (what == "device"_L1)
            answer.remove("device_id"_L1);
        else if (what == "label"_L1)
            vm->setLabel(u"   "_s);
        // The prepared answer waits for the "pair" operation, so the probe does not use it up. The
        // rows for the code and the label prepare none and rely on the shop's normal behaviour.
        if (what == "down"_L1)
            shop.answerOnce(u"pair"_s, TestShop::Answer::json({{"ok"_L1, false}}, 503));
        else if (what != "code"_L1 && what != "label"_L1)
            shop.answerOnce(u"pair"_s, TestShop::Answer::json(answer));
        QVERIFY(probe(*vm, shop, code));
        // Remembered from the form instead of written out, because just one row sets a label
        // itself.
        const QString label = vm->label();

        run(vm->connect());
        QVERIFY(finishes->isEmpty());
        QCOMPARE(vm->step(), 1);
        QCOMPARE(vm->error(), Loc::t(errorKey));
        QVERIFY(!vm->isBusy());
        QCOMPARE(vm->address(), shop.root().toString());
        QCOMPARE(vm->code(), code);
        QCOMPARE(vm->label(), label);
        QVERIFY(vm->candidate().has_value());
        QVERIFY(rig.repo->load().isEmpty());
        // One key on the list and none in the keyring: it was made and then deleted, which differs
        // from never having been made. This holds for the label of spaces too.
        QCOMPARE(rig.createdKeys->size(), 1);
        QVERIFY(!rig.hasKey(rig.createdKeys->first()));
    }

    void eightStoredShopsRefuseBeforeAnyKey()
    {
        PairingRig rig;
        // Hosts and device ids all differ, since an entry with a known device id would replace the
        // old one and not fill another place.
        for (int i = 0; i < PairingViewModel::shopLimit; ++i)
            rig.store(storedShop(u"shop%1.example"_s.arg(i), u"dev-s%1"_s.arg(i)));
        TestShop shop;
        auto finishes = std::make_shared<Finishes>();
        auto vm = makeVm(rig, finishes);
        // A full store does not stop the probe; the limit is applied when connecting.
        QVERIFY(probe(*vm, shop));
        run(vm->connect());
        QCOMPARE(vm->error(), Loc::t(u"err.shop_limit"_s));
        QCOMPARE(vm->step(), 1);
        QVERIFY(rig.createdKeys->isEmpty());
        QCOMPARE(pairRequests(shop), 0);
        QCOMPARE(rig.repo->load().size(), PairingViewModel::shopLimit);
    }

    // Two windows' pairings that pass the early check together: the second
    // save finds eight and is refused, its key deleted.
    void twoPairingsAtOnceStopAtEight()
    {
        PairingRig rig;
        // Seven stored shops leave one free place, so each pairing on its own would be allowed.
        for (int i = 0; i < PairingViewModel::shopLimit - 1; ++i)
            rig.store(storedShop(u"shop%1.example"_s.arg(i), u"dev-s%1"_s.arg(i)));
        TestShop shop;
        auto finishes = std::make_shared<Finishes>();
        auto first = makeVm(rig, finishes);
        auto second = makeVm(rig, finishes);
        QVERIFY(probe(*first, shop));
        QVERIFY(probe(*second, shop));
        // The two delays put the answers in a known order: the first pairing saves after 200 and
        // takes the last place before the second gets its answer at 400.
        shop.answerOnce(u"pair"_s, TestShop::Answer::json(pairAnswer(shop, u"dev-a"_s)).delayed(200));
        shop.answerOnce(u"pair"_s, TestShop::Answer::json(pairAnswer(shop, u"dev-b"_s)).delayed(400));
        // Both are started before the event loop runs again, so both count seven shops in their
        // early check.
        first->startConnect();
        second->startConnect();
        QTRY_VERIFY_WITH_TIMEOUT(!first->isBusy() && !second->isBusy(), 20000);

        QCOMPARE(rig.repo->load().size(), PairingViewModel::shopLimit);
        QCOMPARE(finishes->size(), 1);
        QCOMPARE(first->error(), QString());
        QCOMPARE(second->error(), Loc::t(u"err.shop_limit"_s));
        QCOMPARE(rig.createdKeys->size(), 2);
        // Keys are listed in the order of their creation, which here is the order of the two
        // starts; index 1 below is therefore the refused pairing's key.
        QCOMPARE(finishes->first()->keyId, rig.createdKeys->first());
        QVERIFY(rig.hasKey(rig.createdKeys->at(0)));
        QVERIFY(!rig.hasKey(rig.createdKeys->at(1)));
    }

    void unwritableDataFolderFailsThePairing()
    {
        PairingRig rig;
        // A file where the folder should be: nothing can be written under it,
        // whoever runs the test.
        const QString blocker = rig.dir.filePath(u"blocked"_s);
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The model keeps the repository it was built with, so a new model has to follow the new
        // repository, and both must be in place before makeVm takes the pointer.
        rig.repo = std::make_shared<JsonShopRepository>(blocker + u"/shops.json"_s);
        rig.model = std::make_unique<AppModel>(TestShop::trustingTransport(), rig.repo, rig.keys, rig.settings);

        TestShop shop;
        auto finishes = std::make_shared<Finishes>();
        auto vm = makeVm(rig, finishes);
        QVERIFY(probe(*vm, shop));
        run(vm->connect());
        QVERIFY(finishes->isEmpty());
        QCOMPARE(vm->step(), 1);
        // The part of the message before its "{0}", where the reason goes. The error must be
        // longer than this, so a message without any reason fails.
        const QString prefix = Loc::t(u"pair.err_pair"_s).section(u"{0}"_s, 0, 0);
        QVERIFY2(vm->error().startsWith(prefix) && vm->error().size() > prefix.size(), qPrintable(vm->error()));
        // The shop had already accepted this pairing when saving failed, and the new key must go
        // all the same.
        QCOMPARE(rig.createdKeys->size(), 1);
        QVERIFY(!rig.hasKey(rig.createdKeys->first()));
        QVERIFY(rig.model->sessions().isEmpty());
    }

    // The same shop gives the same device id again: one entry, the new key,
    // and the old key gone.
    void pairingAgainReplacesTheOldKey()
    {
        PairingRig rig;
        TestShop shop;
        auto finishes = std::make_shared<Finishes>();
        auto vm = makeVm(rig, finishes);
        QVERIFY(probe(*vm, shop));
        run(vm->connect());
        QCOMPARE(finishes->size(), 1);
        const QString oldKey = finishes->first()->keyId;

        auto again = makeVm(rig, finishes);
        QVERIFY(probe(*again, shop));
        // Answers "dev-1" by force, the id the first pairing was given, so the second one is sure
        // to meet the stored entry.
        shop.answerOnce(u"pair"_s, TestShop::Answer::json(pairAnswer(shop, u"dev-1"_s)));
        run(again->connect());
        QCOMPARE(finishes->size(), 2);
        const QList<PairedShop> stored = rig.repo->load();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().deviceId, u"dev-1"_s);
        // A new key is made even though the device id is known, and the stored entry has to name
        // that one.
        QVERIFY(stored.first().keyId != oldKey);
        QVERIFY(rig.hasKey(stored.first().keyId));
        QVERIFY(!rig.hasKey(oldKey));
    }

    // Another shop answers a device id stored for the first one: refused,
    // the first shop and its key stay.
    void anotherShopsDeviceIdIsRefused()
    {
        PairingRig rig;
        TestShop first;
        TestShop second;
        // Has to agree with the address typed below; otherwise the pairing would fail for its host
        // and never reach the check of the device id.
        second.host = u"localhost"_s;
        auto finishes = std::make_shared<Finishes>();
        auto vm = makeVm(rig, finishes);
        QVERIFY(probe(*vm, first));
        run(vm->connect());
        QCOMPARE(finishes->size(), 1);
        const PairedShop kept = *finishes->first();

        auto other = makeVm(rig, finishes);
        other->setAddress(second.rootOnHost(u"localhost"_s).toString());
        other->setCode(u"123456"_s);
        run(other->next());
        QCOMPARE(other->step(), 2);
        run(other->connect()); // the second test shop also answers "dev-1"
        QCOMPARE(finishes->size(), 1);
        QCOMPARE(other->step(), 1);
        // The reason is a fixed Polish text placed into the general message, so the wording here
        // has to match the program's letter for letter.
        QCOMPARE(other->error(), Loc::t(u"err.other"_s, u"urządzenie już sparowane z innym sklepem"_s));
        // The whole entry is compared, so neither the host nor the key id of the first shop may
        // have been overwritten.
        QCOMPARE(rig.repo->load(), QList<PairedShop>{kept});
        QCOMPARE(rig.createdKeys->size(), 2);
        QVERIFY(rig.hasKey(kept.keyId));
        QVERIFY(!rig.hasKey(rig.createdKeys->at(1)));
    }

    // The shell drops the model on cancel while the pairing is under way:
    // the pairing still completes, stores the shop and reports it late.
    void pairingOutlivesItsWindowAfterCancel()
    {
        PairingRig rig;
        TestShop shop;
        auto finishes = std::make_shared<Finishes>();
        auto vm = makeVm(rig, finishes);
        QVERIFY(probe(*vm, shop));
        // The delay keeps the pairing waiting for its answer while the lines below cancel it and
        // let go of the model.
        shop.answerOnce(u"pair"_s, TestShop::Answer::json(pairAnswer(shop, u"dev-7"_s)).delayed(300));
        // Becomes null when the object is deleted and does not keep it alive, so it can show both
        // that the model still exists and that it is freed later.
        QPointer<PairingViewModel> watch(vm.get());
        vm->startConnect();
        vm->cancel();
        // Cancelling reports an empty result at once, without waiting for the request; the shop
        // itself follows as a second report.
        QCOMPARE(finishes->size(), 1);
        QVERIFY(!finishes->first().has_value());
        // Gives up the test's own reference. Whatever keeps the object alive from here on belongs
        // to the running pairing.
        vm.reset();
        QVERIFY(watch); // still running

        QTRY_COMPARE_WITH_TIMEOUT(finishes->size(), 2, 20000);
        QVERIFY(finishes->at(1).has_value());
        QCOMPARE(finishes->at(1)->deviceId, u"dev-7"_s);
        QCOMPARE(rig.repo->load().size(), 1);
        QVERIFY(rig.hasKey(finishes->at(1)->keyId));
        // Tried repeatedly, because the last reference may be released a little after the report
        // has arrived.
        QTRY_VERIFY(!watch); // released once done
    }

    void formChecksBeforeTheProbe_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("errorKey"); // empty: reaches step 2
        // The words in braces stand for addresses known only once a test shop is running; the test
        // puts them in.
        QTest::newRow("address of spaces and tabs") << u" \t "_s << u"123456"_s << u"pair.err_address"_s;
        QTest::newRow("code of spaces") << u"{root}"_s << u"   "_s << u"pair.err_code"_s;
        QTest::newRow("address with a line break passes") << u"{root}\n"_s << u"123456"_s << QString();
        QTest::newRow("no module at the address") << u"{elsewhere}"_s << u"123456"_s << u"err.not_app"_s;
        QTest::newRow("nothing listens at the address") << u"{closed}"_s << u"123456"_s << u"err.unavailable"_s;
    }

    void formChecksBeforeTheProbe()
    {
        QFETCH(QString, address);
        QFETCH(QString, code);
        QFETCH(QString, errorKey);
        PairingRig rig;
        TestShop shop;
        auto vm = makeVm(rig, std::make_shared<Finishes>());
        address.replace(u"{root}"_s, shop.root().toString());
        address.replace(u"{elsewhere}"_s, shop.root().resolved(QUrl(u"/other/"_s)).toString());
        if (address == "{closed}"_L1) {
            // This shop ends with the block, which leaves a well-formed address that nobody
            // answers any more.
            TestShop gone;
            address = gone.root().toString();
        }
        vm->setAddress(address);
        vm->setCode(code);
        run(vm->next());
        QVERIFY(!vm->isBusy());
        if (errorKey.isEmpty()) {
            QCOMPARE(vm->step(), 2);
            QVERIFY(vm->error().isEmpty());
        } else {
            QCOMPARE(vm->step(), 1);
            QCOMPARE(vm->error(), Loc::t(errorKey));
        }
        // The "pair." errors come from the form's own checks, so not even a probe may have been
        // sent; the "err." ones come out of the probe.
        if (errorKey.startsWith("pair."_L1))
            QVERIFY(shop.received().isEmpty());
    }

    void pastedText_data()
    {
        // A link holds compact JSON in the URL form of Base64 without padding. From it the address
        // loses "/index.php" and the code is put in capitals: "ab12-cd34" becomes "AB12-CD34".
        const QString link = u"corvala://pair?e="_s
                             + QString::fromLatin1(QJsonDocument(QJsonObject{{"v"_L1, 1},
                                                                             {"endpoint"_L1, u"https://shop.example/index.php"_s},
                                                                             {"code"_L1, u"ab12-cd34"_s}})
                                                       .toJson(QJsonDocument::Compact)
                                                       .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s; // one character of five scalars
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        // A link is recognised in whichever field it lands: it fills the address and the code, and
        // the label keeps its "start".
        QTest::newRow("link into the label") << link << int(PairingField::label) << u"https://shop.example"_s
                                             << u"AB12-CD34"_s << u"start"_s;
        QTest::newRow("link into the code") << (u"  "_s + link + u"\n"_s) << int(PairingField::code)
                                            << u"https://shop.example"_s << u"AB12-CD34"_s << u"start"_s;
        QTest::newRow("address trimmed") << u" \n shop.example \t"_s << int(PairingField::address) << u"shop.example"_s
                                         << u"start"_s << u"start"_s;
        // Spaces, the tab and the line break go, also from the middle, letters become capitals and
        // the hyphen stays.
        QTest::newRow("code cleaned") << u" ab 12\tcd-34 \n"_s << int(PairingField::code) << u"start"_s
                                      << u"AB12CD-34"_s << u"start"_s;
        // The 39 letters and one family make 40 characters, so the second family is dropped whole.
        // Each family takes 8 UTF-16 units, so a cut after 40 units would split the first one.
        QTest::newRow("label cut at 40 characters") << (u"x"_s.repeated(39) + family + family) << int(PairingField::label)
                                                    << u"start"_s << u"start"_s << (u"x"_s.repeated(39) + family);
    }

    void pastedText()
    {
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(QString, address);
        QFETCH(QString, code);
        QFETCH(QString, label);
        PairingRig rig;
        auto vm = makeVm(rig, std::make_shared<Finishes>());
        // The same word in all three fields shows which of them a paste left alone.
        vm->setAddress(u"start"_s);
        vm->setCode(u"start"_s);
        vm->setLabel(u"start"_s);
        // Each row also checks that pasting clears an error left from before.
        vm->setError(u"an old error"_s);
        vm->applyPasted(text, PairingField(field));
        QCOMPARE(vm->address(), address);
        QCOMPARE(vm->code(), code);
        QCOMPARE(vm->label(), label);
        QVERIFY(vm->error().isEmpty());
    }

    void computerName_data()
    {
        QTest::addColumn<QString>("machineInfo");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("name");
        // In the file the value reads "Kasa \"1\"" with its quotes; the outer ones are removed and
        // the escaped ones become plain.
        QTest::newRow("pretty name quoted") << u"ICON_NAME=computer\nPRETTY_HOSTNAME=\"Kasa \\\"1\\\"\"\n"_s << u"host"_s
                                            << u"Kasa \"1\""_s;
        QTest::newRow("pretty name plain") << u"PRETTY_HOSTNAME=Biuro"_s << u"host"_s << u"Biuro"_s;
        QTest::newRow("none: the host name") << u"CHASSIS=laptop\n"_s << u"pc-7"_s << u"pc-7"_s;
        // A name that is present but empty counts as missing, so the host name is used.
        QTest::newRow("empty pretty name") << u"PRETTY_HOSTNAME=\n"_s << u"pc-7"_s << u"pc-7"_s;
        QTest::newRow("cut to 40") << (u"PRETTY_HOSTNAME="_s + u"é"_s.repeated(45)) << u"pc"_s << u"é"_s.repeated(40);
    }

    void computerName()
    {
        QFETCH(QString, machineInfo);
        QFETCH(QString, hostName);
        QFETCH(QString, name);
        QCOMPARE(PairingViewModel::computerName(machineInfo, hostName), name);
    }
};

// No widgets are created here, so an application without a GUI is enough, and the tests need no
// display.
QTEST_GUILESS_MAIN(PairingFlowTest)
#include "tst_pairingflow.moc"
