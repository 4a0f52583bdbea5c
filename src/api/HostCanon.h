#pragma once

#include <QString>

#include <exception>
#include <optional>

// The canonical form of a host or address text, for every host comparison of
// discovery and pairing: scheme, user part, port, path, a final dot and a
// leading "www." are dropped; the rest is lower case.
namespace HostCanon {

struct Invalid : std::exception {
    const char *what() const noexcept override { return "invalid host"; }
};

// Throws Invalid for an empty text, any "[", or a character outside a-z 0-9 - .
QString canonical(const QString &text);
// The same, none where canonical() would throw.
std::optional<QString> canonicalOrNone(const QString &text);

} // namespace HostCanon
