#pragma once

#include <QString>

// Facts about the program itself.
namespace AppInfo {

// The program's version ("1.1.0"), as built; sent with a pairing request
// and shown on the about page.
QString version();

} // namespace AppInfo
