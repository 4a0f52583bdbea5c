#pragma once

class QAbstractScrollArea;

// The main window's scroll indicator: a thin rounded handle in the faint
// colour on a clear track, without arrow buttons, for the current
// appearance (set again when the view is rebuilt).
namespace ScrollBars {

void style(QAbstractScrollArea *area);

} // namespace ScrollBars
