#include "markdown/MarkdownInline.h"
#include "markdown/MarkdownParser.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <random>

namespace {

// A few thousand chat messages of the kinds a shop's transcript holds: plain
// questions, answers with emphasis and links, lists, quotes and code, in
// Polish and German (and a little English), with line feeds and CRLF.
QStringList chatCorpus()
{
    const QStringList sentences = {
        QStringLiteral("Dzień dobry, chciałbym zapytać o status mojego zamówienia."),
        QStringLiteral("Paczka miała dotrzeć wczoraj, ale nadal jej nie ma."),
        QStringLiteral("Czy mogę zmienić adres dostawy na ul. Źródlaną 12 w Łodzi?"),
        QStringLiteral("Guten Tag, ich habe eine Frage zu meiner Bestellung."),
        QStringLiteral("Die Größe passt leider nicht, kann ich die Jacke umtauschen?"),
        QStringLiteral("Vielen Dank für die schnelle Antwort, das hilft mir sehr weiter."),
        QStringLiteral("Zwrot jest możliwy w ciągu 14 dni od otrzymania przesyłki."),
        QStringLiteral("Ihre Rücksendung wurde heute bei uns verbucht."),
        QStringLiteral("Thanks, I will check the tracking page again tomorrow."),
    };
    const QStringList emphasised = {
        QStringLiteral("Numer zamówienia to **PL-2024-118734**, proszę go podać przy zwrocie."),
        QStringLiteral("Bitte beachten Sie: *Expressversand* ist nur bis 14 Uhr möglich."),
        QStringLiteral("Rabat ~~10%~~ **15%** obowiązuje do niedzieli, kod `WIOSNA15`."),
        QStringLiteral("Das ist __sehr wichtig__: der Artikel ist *nicht* reduziert."),
    };
    const QStringList linked = {
        QStringLiteral("Status przesyłki: [śledzenie](https://tracking.example/pl/118734?lang=pl)."),
        QStringLiteral("Das Rücksendeformular finden Sie [hier](https://shop.example/de/retoure)."),
        QStringLiteral("Więcej informacji na https://sklep.example/regulamin#zwroty albo pod kontakt@sklep.example."),
        QStringLiteral("Schreiben Sie uns an <service@shop.example> oder rufen Sie an."),
    };
    const QStringList items = {
        QStringLiteral("Rozmiar: M"), QStringLiteral("Farbe: **dunkelblau**"), QStringLiteral("Ilość: 2 sztuki"),
        QStringLiteral("Lieferung bis *Freitag*"), QStringLiteral("Zahlung per [PayLink](https://pay.example/x)"),
    };

    std::mt19937 rng(20261231);
    auto pick = [&](const QStringList &list) { return list[int(rng() % list.size())]; };
    QStringList corpus;
    corpus.reserve(4000);
    for (int m = 0; m < 4000; ++m) {
        QString text;
        switch (rng() % 8) {
        case 0:
        case 1: // a short question
            text = pick(sentences);
            break;
        case 2: // a paragraph of a few lines
            text = pick(sentences) + u'\n' + pick(sentences) + u' ' + pick(emphasised);
            break;
        case 3: // an answer with a link and emphasis over two paragraphs
            text = pick(sentences) + QStringLiteral("\n\n") + pick(linked) + u'\n' + pick(emphasised);
            break;
        case 4: { // a list under a heading
            text = QStringLiteral("### Podsumowanie zamówienia\n");
            const int count = 2 + int(rng() % 4);
            for (int i = 0; i < count; ++i)
                text += (i % 2 ? QStringLiteral("- ") : QStringLiteral("%1. ").arg(i + 1)) + pick(items) + u'\n';
            text += pick(sentences);
            break;
        }
        case 5: // a quote of the customer's words, then the answer
            text = QStringLiteral("> ") + pick(sentences) + QStringLiteral("\n> ") + pick(sentences) + QStringLiteral("\n\n")
                + pick(emphasised);
            break;
        case 6: // a code block with an order excerpt
            text = pick(sentences)
                + QStringLiteral("\n```json\n{\"order\": 118734, \"status\": \"versendet\",\n  \"items\": 3}\n```\n")
                + pick(linked);
            break;
        default: // typed on another system: CRLF line ends and a rule
            text = pick(sentences) + QStringLiteral("\r\n---\r\n") + pick(emphasised) + QStringLiteral("\r\n")
                + pick(sentences);
            break;
        }
        corpus << text;
    }
    return corpus;
}

qint64 utf8Bytes(const QStringList &corpus)
{
    qint64 bytes = 0;
    for (const QString &text : corpus)
        bytes += text.toUtf8().size();
    return bytes;
}

// Block structure only, message by message.
void BM_MarkdownBlocks(benchmark::State &state)
{
    const QStringList corpus = chatCorpus();
    const qint64 bytes = utf8Bytes(corpus);
    for (auto _ : state) {
        for (const QString &text : corpus) {
            auto blocks = MarkdownParser::parse(text);
            benchmark::DoNotOptimize(blocks);
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_MarkdownBlocks);

// What drawing a message reads: its blocks, then the inline runs of every
// block that shows inline markup.
void BM_MarkdownBlocksAndInline(benchmark::State &state)
{
    const QStringList corpus = chatCorpus();
    const qint64 bytes = utf8Bytes(corpus);
    for (auto _ : state) {
        for (const QString &text : corpus) {
            const auto blocks = MarkdownParser::parse(text);
            for (const MarkdownBlock &block : blocks) {
                if (block.kind == MarkdownBlock::Kind::code || block.kind == MarkdownBlock::Kind::rule)
                    continue;
                auto styled = MarkdownInline::parse(block.text);
                benchmark::DoNotOptimize(styled);
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_MarkdownBlocksAndInline);

// The plain-text forms that the bubble width estimate measures.
void BM_MarkdownPlainText(benchmark::State &state)
{
    const QStringList corpus = chatCorpus();
    const qint64 bytes = utf8Bytes(corpus);
    for (auto _ : state) {
        for (const QString &text : corpus) {
            for (const MarkdownBlock &block : MarkdownParser::parse(text)) {
                auto plain = MarkdownParser::plainText(block);
                benchmark::DoNotOptimize(plain);
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_MarkdownPlainText);

} // namespace
