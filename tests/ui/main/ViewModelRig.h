#pragma once

// A main view model over a real AppModel with one or two paired shops
// ("a.test", "b.test"), the scripted transport and virtual time. Header
// only, shared by the folder's view model tests.

#include "ModelFixtures.h"
#include "ModelRig.h"
#include "VirtualTime.h"

#include "model/AppModel.h"
#include "ui/kit/TimeText.h"
#include "ui/kit/controls/DarkAlert.h"
#include "ui/main/MainViewModel.h"

#include <QJsonArray>
#include <QJsonObject>

#include <coroutine>
#include <memory>

// A confirmation that the test answers when it likes.
class PendingAnswer {
public:
    // Installs a presenter that records the question and waits for answer().
    void install()
    {
        DarkAlert::presenter = [this](QWidget *, const QString &title, const QString &message, const QString &,
                                      const QString &) {
            ++asked;
            lastTitle = title;
            lastMessage = message;
            return wait(this);
        };
    }
    bool isOpen() const { return bool(waiting_); }
    void answer(bool yes)
    {
        answer_ = yes;
        const std::coroutine_handle<> handle = std::exchange(waiting_, {});
        if (handle)
            handle.resume();
        VirtualTime::settle();
    }

    int asked = 0;
    QString lastTitle;
    QString lastMessage;

private:
    struct Awaiter {
        PendingAnswer *owner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { owner->waiting_ = handle; }
        bool await_resume() const noexcept { return owner->answer_; }
    };
    static QCoro::Task<bool> wait(PendingAnswer *owner) { co_return co_await Awaiter{owner}; }

    std::coroutine_handle<> waiting_;
    bool answer_ = false;
};

// Answers every confirmation at once with `yes`, counting the questions.
inline void answerAlways(bool yes, int *asked = nullptr)
{
    DarkAlert::presenter = [yes, asked](QWidget *, const QString &, const QString &, const QString &,
                                        const QString &) {
        if (asked)
            ++*asked;
        return DarkAlert::answered(yes);
    };
}

struct ViewModelRig {
    // `maxInput`: what shops.json says of the first shop's reply limit.
    explicit ViewModelRig(int shops = 1, std::optional<qint64> maxInput = std::nullopt)
    {
        TimeText::setZoneForTesting(QTimeZone::utc());
        a = rig.addShop(QStringLiteral("a.test"));
        if (maxInput) {
            a.maxInput = *maxInput;
            rig.repo->save(a);
        }
        if (shops > 1)
            b = rig.addShop(QStringLiteral("b.test"));
        model = rig.makeModel();
        vm = std::make_unique<MainViewModel>(model.get(), time.timing());
        VirtualTime::settle();
    }

    FakeTransport &net() { return *rig.transport; }

    template <class T>
    T run(QCoro::Task<T> task)
    {
        return ModelFixtures::run(std::move(task));
    }

    // Makes `shop` active and lets the view model re-bind (a later turn).
    void activate(const PairedShop &shop)
    {
        model->setActiveShop(shop.deviceId);
        VirtualTime::settle();
    }

    // Selects a conversation as a click on its row does, and waits for it.
    void select(qint64 id)
    {
        ConversationItem row;
        row.kind = ConversationItem::Kind::row;
        row.threadId = id;
        row.id = QStringLiteral("t-") + QString::number(id);
        run(vm->select(row));
    }
    // Starts selecting without waiting (the load may be held).
    void startSelect(qint64 id)
    {
        ConversationItem row;
        row.kind = ConversationItem::Kind::row;
        row.threadId = id;
        QCoro::Task<> task = vm->select(row);
        Q_UNUSED(task);
    }

    // A standing inbox answer.
    void inbox(const QList<ModelFixtures::Item> &requests, const QList<ModelFixtures::Item> &active = {})
    {
        net().setAnswer(QStringLiteral("inbox"), FakeTransport::json(ModelFixtures::inboxJson(requests, active)));
    }

    ModelRig rig;
    PairedShop a;
    PairedShop b;
    std::unique_ptr<AppModel> model;
    VirtualTime time{&rig.now};
    std::unique_ptr<MainViewModel> vm;
};

// A transcript answer: {"ok":true,"id":id,"status":...,"handler":...,"mine":...}
inline QJsonObject threadAnswer(qint64 id, const QString &status = QStringLiteral("human"), bool mine = true,
                                const QString &handler = QStringLiteral("anna"),
                                const QString &text = QStringLiteral("hello"))
{
    QJsonObject object = ModelFixtures::threadJson(id, text);
    object.insert(QStringLiteral("status"), status);
    object.insert(QStringLiteral("mine"), mine);
    object.insert(QStringLiteral("handler"), handler);
    return object;
}

// Starts a task and drops it (the view model's tasks never throw).
inline void start(QCoro::Task<> task)
{
    Q_UNUSED(task);
}
