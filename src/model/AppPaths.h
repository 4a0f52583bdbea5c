#pragma once

#include <QString>

// Where the program keeps its own files. Nothing here is cached or created:
// each call asks the platform again, and the stores create the folder
// before they write.
namespace AppPaths {

// The program's data folder, without a trailing slash: the user's generic
// data location (XDG_DATA_HOME, normally ~/.local/share; $HOME/.local/share
// when the platform gives none) followed by "CorvalaTessaro".
QString root();

// root() + "/settings.json": the settings file.
QString settingsFile();

// root() + "/shops.json": the list of paired shops.
QString shopsFile();

// root() + "/window.ini": the main window's frame.
QString windowFrameFile();

} // namespace AppPaths
