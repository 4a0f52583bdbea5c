#pragma once

#include "model/AppSettings.h"

#include <QMutex>
#include <QString>

// The store of settings.json. Used directly by the model (no interface).
// Neither operation reports failure; both hold the store's lock for their
// whole run.
class JsonSettingsStore {
public:
    // url: the path of settings.json (normally AppPaths::settingsFile()).
    explicit JsonSettingsStore(QString url);

    const QString &url() const { return url_; }

    // The normalised file content; the fresh AppSettings when the file is
    // missing, unreadable, not JSON or not an object. Never writes.
    AppSettings load();

    // Normalises and writes the value atomically, pretty-printed with sorted
    // keys, creating the folder when needed. Failures are ignored.
    void save(const AppSettings &settings);

    // The bytes save() writes for a value (already normalised by the caller).
    static QByteArray encode(const AppSettings &settings);

private:
    QString url_;
    QMutex lock_;
};
