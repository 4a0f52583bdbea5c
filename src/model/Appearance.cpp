/*
 * Keeps one flag in memory, which means night until setDay() changes it.
 */
#include "model/Appearance.h"

namespace {
bool day = false;
}

bool Appearance::isDay()
{
    return day;
}

void Appearance::setDay(bool isDay)
{
    day = isDay;
}
