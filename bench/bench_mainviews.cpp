#include "screens/ScreenFixtures.h"

#include "ui/main/ConversationListView.h"
#include "ui/main/TranscriptView.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int messageCount = 1000;
constexpr QSize transcriptSize{1200, 760};

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Paints the view's visible part, as a frame on screen would.
void paintFrame(QWidget *view, QImage &frame)
{
    view->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
}

std::unique_ptr<TranscriptView> openTranscript(const QList<ChatMessage> &messages)
{
    auto view = std::make_unique<TranscriptView>();
    view->setClock(&ScreenFixtures::now);
    view->resize(transcriptSize);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->show();
    view->setThread(7, messages, std::nullopt, QString());
    return view;
}

} // namespace

// A conversation of 1,000 messages opened in a fresh transcript 1200 px wide,
// up to its first painted frame at the end.
static void BM_TranscriptFirstFrame1000(benchmark::State &state)
{
    const QList<ChatMessage> messages = ScreenFixtures::manyMessages(messageCount, ScreenFixtures::now());
    QImage frame(transcriptSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto view = openTranscript(messages);
        paintFrame(view->viewport(), frame);
        state.PauseTiming();
        view->hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TranscriptFirstFrame1000)->Unit(benchmark::kMillisecond);

// One wheel step through a laid-out transcript of 1,000 messages: the move
// and the repaint of the visible part.
static void BM_TranscriptScrollStep(benchmark::State &state)
{
    const auto view = openTranscript(ScreenFixtures::manyMessages(messageCount, ScreenFixtures::now()));
    view->finishLayout();
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QImage frame(transcriptSize, QImage::Format_ARGB32_Premultiplied);
    int direction = 1;
    for (auto _ : state) {
        if (bar->value() + 3 * bar->singleStep() > bar->maximum() || bar->value() < 3 * bar->singleStep())
            direction = -direction;
        bar->setValue(bar->value() + direction * bar->singleStep());
        paintFrame(view->viewport(), frame);
    }
}
BENCHMARK(BM_TranscriptScrollStep)->Unit(benchmark::kMicrosecond);

// A new message at the end of a laid-out transcript of 1,000: the new block
// list, the new bubble's layout, the scroll to the end and the repaint.
static void BM_TranscriptAddMessage(benchmark::State &state)
{
    QList<ChatMessage> grown = ScreenFixtures::manyMessages(messageCount + 1, ScreenFixtures::now());
    QList<ChatMessage> base = grown.mid(0, messageCount);
    const auto view = openTranscript(base);
    view->finishLayout();
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view->setThread(7, base, std::nullopt, QString());
        view->finishLayout();
        grown.last().text = QStringLiteral("Nowa wiadomość numer %1, proszę o szybką odpowiedź.").arg(++serial);
        state.ResumeTiming();
        view->setThread(7, grown, std::nullopt, QString());
        // The deferred scroll to the end, the new bubble's layout and the
        // repaint all happen in the next turns of the event loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 0);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 0);
    }
}
BENCHMARK(BM_TranscriptAddMessage)->Unit(benchmark::kMicrosecond);

// Resident memory with a 1,000-message transcript open and fully laid out
// (rss_kB), and what opening it added (added_kB). Run it on its own for the
// process's own figure.
static void BM_TranscriptResidentMemory(benchmark::State &state)
{
    const QList<ChatMessage> messages = ScreenFixtures::manyMessages(messageCount, ScreenFixtures::now());
    // Fonts, style and the first widgets' own memory come first, so that
    // added_kB is what the transcript itself holds.
    {
        const auto warm = openTranscript(messages.mid(0, 10));
        warm->finishLayout();
    }
    for (auto _ : state) {
        const long before = residentKb();
        const auto view = openTranscript(messages);
        view->finishLayout();
        QImage frame(transcriptSize, QImage::Format_ARGB32_Premultiplied);
        paintFrame(view->viewport(), frame);
        const long after = residentKb();
        state.counters["rss_kB"] = double(after);
        state.counters["added_kB"] = double(after - before);
    }
}
BENCHMARK(BM_TranscriptResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A full repaint of the conversation list over 400 entries (headers and
// rows with avatars, previews and chips), scrolled to the middle.
static void BM_ListRepaint400(benchmark::State &state)
{
    const QString sample = QStringLiteral("Czy mogę zmienić adres dostawy na paczkomat przy ul. Świętokrzyskiej?");
    QList<ConversationItem> items;
    for (int i = 0; i < 400; ++i) {
        ConversationItem item;
        if (i % 50 == 0) {
            item.kind = ConversationItem::Kind::header;
            item.id = QStringLiteral("h-") + QString::number(i);
            item.title = QStringLiteral("Active");
        } else {
            item.kind = ConversationItem::Kind::row;
            item.threadId = 1000 + i;
            item.id = QStringLiteral("t-") + QString::number(item.threadId);
            item.title = QStringLiteral("Zofia Wiśniewska-Grabowska %1").arg(i);
            item.avatarName = item.title;
            item.preview = sample;
            item.time = QStringLiteral("%1 min").arg(i % 60);
            item.chip = i % 3 == 0 ? QStringLiteral("Waiting") : QStringLiteral("Assistant");
            item.chipAccent = i % 3 == 0;
        }
        items.append(item);
    }
    ConversationListView list;
    list.resize(340, 700);
    list.setAttribute(Qt::WA_DontShowOnScreen);
    list.show();
    list.setItems(items, 1000 + 201, QString());
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    QImage frame(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintFrame(list.viewport(), frame);
}
BENCHMARK(BM_ListRepaint400)->Unit(benchmark::kMicrosecond);
