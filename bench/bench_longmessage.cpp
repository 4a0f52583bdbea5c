// A conversation whose one message is a megabyte of text, in the three
// shapes that stop a window longest: one word, one paragraph of words, and
// about 8,800 short lines. Opened up to its first painted frame, and resized
// while shown (the new width and the repaint). Run pinned to one core for
// figures that compare: taskset -c N tessaro-bench --benchmark_filter=Long
#include "screens/ScreenFixtures.h"

#include "ui/main/TranscriptView.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qsizetype megabyte = 1 << 20;
constexpr QSize wide{1200, 760};
constexpr QSize narrow{800, 760}; // a narrower bubble than at `wide`

enum class Shape { word, paragraph, lines };

// `part` repeated up to a megabyte of UTF-8.
QString filled(const QString &part)
{
    const qsizetype partBytes = part.toUtf8().size();
    QString text;
    text.reserve(megabyte);
    qsizetype bytes = 0;
    while (bytes + partBytes <= megabyte) {
        text += part;
        bytes += partBytes;
    }
    return text;
}

QString longText(Shape shape)
{
    switch (shape) {
    case Shape::word:
        return QString(megabyte, u'a');
    case Shape::paragraph:
        return filled(QStringLiteral("Dzień dobry, paczka miała dotrzeć wczoraj, ale nadal jej nie ma. "));
    case Shape::lines: // 119 bytes a line, 8,811 lines
        return filled(QStringLiteral("Zamówienie 118734: kurtka zimowa, rozmiar M, kolor granatowy, "
                                     "wysyłka kurierem, płatność przy odbiorze, uwagi brak.\n"));
    }
    return {};
}

QList<ChatMessage> conversationOf(Shape shape)
{
    const QDateTime now = ScreenFixtures::now();
    return {ChatMessage{1, QStringLiteral("user"), longText(shape), ScreenFixtures::stamp(now, 120),
                        QStringLiteral("Anna")}};
}

std::unique_ptr<TranscriptView> shownView(QSize size)
{
    auto view = std::make_unique<TranscriptView>();
    view->setClock(&ScreenFixtures::now);
    view->resize(size);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->show();
    return view;
}

void paintFrame(QWidget *viewport, QImage &frame)
{
    viewport->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
}

// A fresh transcript opens the conversation and paints its first frame.
void openLong(benchmark::State &state, Shape shape)
{
    const QList<ChatMessage> messages = conversationOf(shape);
    QImage frame(wide, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = shownView(wide);
        state.ResumeTiming();
        view->setThread(7, messages, std::nullopt, QString());
        paintFrame(view->viewport(), frame);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

// The shown conversation is resized, alternately narrower and wider, and
// repainted.
void resizeLong(benchmark::State &state, Shape shape)
{
    const auto view = shownView(wide);
    view->setThread(7, conversationOf(shape), std::nullopt, QString());
    view->finishLayout();
    QImage frame(wide, QImage::Format_ARGB32_Premultiplied);
    bool toNarrow = true;
    for (auto _ : state) {
        view->resize(toNarrow ? narrow : wide);
        paintFrame(view->viewport(), frame);
        toNarrow = !toNarrow;
    }
}

const bool registered = [] {
    for (const auto &[shape, name] : {std::pair{Shape::word, "word"}, std::pair{Shape::paragraph, "paragraph"},
                                      std::pair{Shape::lines, "lines"}}) {
        benchmark::RegisterBenchmark((std::string("BM_LongMessageOpen/") + name).c_str(), openLong, shape)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_LongMessageResize/") + name).c_str(), resizeLong, shape)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
