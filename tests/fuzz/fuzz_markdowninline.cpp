// The inline reader over any block text: its runs cover the shown text
// exactly, in order and without gaps, neighbouring runs differ, and every
// link left behind is one the link filter lets through.
#include "FuzzInput.h"

#include "markdown/LinkFilter.h"
#include "markdown/MarkdownInline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const StyledText styled = MarkdownInline::parse(text);

    int at = 0;
    const StyledRun *previous = nullptr;
    for (const StyledRun &run : styled.runs) {
        FUZZ_CHECK(run.start == at);
        FUZZ_CHECK(run.length > 0);
        at += run.length;
        FUZZ_CHECK(run.link >= -1 && run.link < styled.links.size());
        if (run.link >= 0) {
            FUZZ_CHECK(run.has(StyledRun::underline));
        }
        if (previous)
            FUZZ_CHECK(previous->styles != run.styles || previous->link != run.link);
        previous = &run;
    }
    FUZZ_CHECK(at == styled.text.size());
    // A link with an empty label keeps its target in the list without a run
    // over it; nothing can be clicked there, so that is harmless.
    for (const QString &link : styled.links)
        FUZZ_CHECK(LinkFilter::isLive(link));
    FUZZ_CHECK(styled.hasLink() == !styled.links.isEmpty());
    return 0;
}
