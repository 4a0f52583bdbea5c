#pragma once

#include "model/AppSettings.h"

#include <QMutex>
#include <QString>

#include <optional>

// The store of settings.json. Used directly by the model (no interface).
// Neither operation reports failure; both hold the store's lock for their
// whole run.
class JsonSettingsStore {
public:
    // url: the path of settings.json (normally AppPaths::settingsFile()).
    explicit JsonSettingsStore(QString url);

    const QString &url() const { return url_; }

    // The normalised file content; the fresh AppSettings when the file is
    // missing, unreadable (not a regular file of at most
    // JsonFiles::readLimit bytes), not JSON or not an object. Never writes.
    AppSettings load();

    // Normalises and writes the value atomically, pretty-printed with sorted
    // keys, creating the folder when needed. A file there that does not
    // read is first kept beside it as "settings.json.unreadable" (".1",
    // ... by the rule of JsonFiles::keepUnreadable); when it cannot be
    // kept, nothing is written. A failure is only logged: the caller goes
    // on with the value in memory.
    void save(const AppSettings &settings);

    // The normalised settings of a file's bytes; none when they are not JSON
    // or not an object (load() then takes the fresh value).
    static std::optional<AppSettings> decode(const QByteArray &bytes);

    // The bytes save() writes for a value (already normalised by the caller).
    static QByteArray encode(const AppSettings &settings);

private:
    QString url_;
    QMutex lock_;
};
