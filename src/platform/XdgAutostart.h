#pragma once

#include "platform/StartAtLogin.h"

#include <QString>

// StartAtLogin through an XDG autostart entry
// "<config home>/autostart/<app id>.desktop" (Type, Name, Exec with the
// program's absolute path quoted by the Desktop Entry rules and " --tray",
// Icon, Terminal=false). Written through JsonFiles::writeAtomically (the
// old entry stays unless every byte of the new one was written); removing
// an absent entry is success.
class XdgAutostart : public StartAtLogin {
public:
    // configHome: empty = $XDG_CONFIG_HOME (~/.config); program: empty = this
    // program's absolute path.
    explicit XdgAutostart(QString configHome = {}, QString program = {});

    std::optional<QString> setEnabled(bool on) override;

    QString entryPath() const;
    // The entry's whole text for `program`.
    static QByteArray entryText(const QString &program);
    // One argument of an Exec value, quoted and escaped so that a launcher
    // reads back exactly `argument`.
    static QString execArgument(const QString &argument);

private:
    QString configHome_;
    QString program_;
};
