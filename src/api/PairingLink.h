#pragma once

#include <QString>

#include <optional>

// A "corvala://pair?e=<base64url JSON>" text carrying a shop endpoint and a
// pairing code, as pasted into the pairing window.
struct PairingLink {
    QString root; // "https://host[:port]/path" without a trailing "/"
    QString code; // cleaned

    // None when the text is not a valid pairing link; never fails otherwise.
    static std::optional<PairingLink> parse(const QString &text);
    // Upper case, every white-space character removed.
    static QString cleanCode(const QString &code);

    bool operator==(const PairingLink &) const = default;
};
