/*
 * Prepares the Qt platform through the environment, which Qt reads while the application object is
 * constructed, and creates the window content.
 */
#include "app/ShellMain.h"

#include "app/ProgramContent.h"

#include <QtGlobal>

namespace ShellMain {

void choosePlatform()
{
    // A variable that is set but empty counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

std::unique_ptr<ShellContent> content()
{
    return std::make_unique<ProgramContent>();
}

} // namespace ShellMain
