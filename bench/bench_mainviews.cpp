#include "screens/ScreenFixtures.h"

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
// list, the new bubble's layout, the scroll to the end and the frame.
static void BM_TranscriptAddMessage(benchmark::State &state)
{
    QList<ChatMessage> grown = ScreenFixtures::manyMessages(messageCount + 1, ScreenFixtures::now());
    QList<ChatMessage> base = grown.mid(0, messageCount);
    const auto view = openTranscript(base);
    view->finishLayout();
    QImage frame(transcriptSize, QImage::Format_ARGB32_Premultiplied);
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view->setThread(7, base, std::nullopt, QString());
        view->finishLayout();
        grown.last().text = QStringLiteral("Nowa wiadomość numer %1, proszę o szybką odpowiedź.").arg(++serial);
        state.ResumeTiming();
        view->setThread(7, grown, std::nullopt, QString());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 0);
        paintFrame(view->viewport(), frame);
    }
}
BENCHMARK(BM_TranscriptAddMessage)->Unit(benchmark::kMicrosecond);

// Resident memory with a 1,000-message transcript open and fully laid out
// (rss_kB), and what opening it added (added_kB).
static void BM_TranscriptResidentMemory(benchmark::State &state)
{
    const QList<ChatMessage> messages = ScreenFixtures::manyMessages(messageCount, ScreenFixtures::now());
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
