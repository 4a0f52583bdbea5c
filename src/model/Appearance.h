#pragma once

// The process-wide day or night flag. The model sets it from the settings;
// the kit's Theme reads it whenever a view draws.
namespace Appearance {

bool isDay();
void setDay(bool day);

} // namespace Appearance
