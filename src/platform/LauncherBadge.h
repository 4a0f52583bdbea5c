#pragma once

// The count on the program's icon in the desktop's launcher or dock.
class LauncherBadge {
public:
    virtual ~LauncherBadge() = default;

    // Shows `count` (hidden when 0 or below). Only a change is passed on; the
    // first call always is.
    virtual void setCount(int count) = 0;
};
