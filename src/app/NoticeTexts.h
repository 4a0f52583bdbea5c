#pragma once

#include "app/BubbleContent.h"
#include "model/AppSettings.h"
#include "model/Notice.h"

#include <QList>
#include <QString>

// The texts and choices of notice presentation, as pure functions of the
// notices, the shop host and the settings (no state, no windows), so that
// the shell's presentation can be checked without a screen.
namespace NoticeTexts {

// Whether the settings switch this kind on.
bool kindEnabled(NoticeKind kind, const AppSettings &settings);

// The notices whose kind is switched on, ordered by kind (new requests, then
// customer messages, then other chat messages), each kind in arrival order.
QList<Notice> kept(const QList<Notice> &notices, const AppSettings &settings);

// The contact when it holds a character other than tabs and Unicode space
// separators (kept as it is, surrounding spaces included), else the
// localised "Customer".
QString who(const Notice &notice);

// Previews are shown when the setting is on and the preview is not empty
// (untrimmed: a preview of spaces counts as text).
bool previewShown(const Notice &notice, const AppSettings &settings);

// Styles: 0 panels, 1 system notification, 2 both; any other value neither.
bool stylePanels(int notifyStyle);
bool styleSystem(int notifyStyle);

// The floating panel of one notice of the shop at `host`.
BubbleContent bubbleContent(const QString &host, const Notice &notice, const AppSettings &settings);

struct SystemText {
    QString title;
    QString body;
    bool operator==(const SystemText &) const = default;
};

// The one system notification of a batch, from its first kept notice, with
// "\n" and "notice.more" (the number of the others) appended when the batch
// holds more than one. `ordered` must not be empty.
SystemText systemText(const QString &host, const QList<Notice> &ordered, const AppSettings &settings);

} // namespace NoticeTexts
