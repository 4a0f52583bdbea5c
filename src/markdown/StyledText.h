#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One stretch of StyledText::text with one style.
struct StyledRun {
    enum Style : quint8 {
        strong = 1 << 0,
        emphasis = 1 << 1,
        strike = 1 << 2,
        code = 1 << 3,
        // Written as a link, whether or not the link survived the filter.
        underline = 1 << 4,
    };

    int start = 0;
    int length = 0;
    quint8 styles = 0;
    // Index into StyledText::links of the live link under this run, or -1.
    int link = -1;

    bool has(Style style) const { return styles & style; }
    friend bool operator==(const StyledRun &, const StyledRun &) = default;
};

// A block's text with its inline markup read: the visible characters and the
// runs that style them. The runs cover `text` from start to end in order with
// no gaps; neighbouring runs differ in style or link.
struct StyledText {
    QString text;
    QList<StyledRun> runs;
    // Targets of the links that passed the filter (web and mail links only).
    QStringList links;

    bool hasLink() const { return !links.isEmpty(); }
};
