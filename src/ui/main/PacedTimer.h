#pragma once

// A repeating timer that paces work: each tick comes one period after the
// later of its previous tick and its last restart(), and never earlier. The
// owner restarts it as the paced work starts, so a tick never arrives less
// than one period after that work last started, however late an earlier tick
// was or however the work was started. Destroying it stops it (also from
// inside its own tick).
class PacedTimer {
public:
    virtual ~PacedTimer() = default;
    // Arms it anew: the next tick comes one period from now.
    virtual void restart() = 0;
};
