#pragma once

#include <QByteArray>

#include <functional>

// A source of the current time as seconds since 1970-01-01T00:00:00Z, with
// fractions. Sessions and clients take one so tests can move time by hand.
using Clock = std::function<double()>;

// The system's wall clock.
Clock systemClock();

// A source of request nonces.
using NonceSource = std::function<QByteArray()>;

// 16 bytes from the system's cryptographically secure generator.
NonceSource secureNonceSource();
