#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// How a failure of the shop client is classified. The windows turn the kind
// into user text; the sessions back off on `rateLimited`.
enum class StaffErrorKind {
    invalid,
    unauthorized,
    pairRejected,
    notFound,
    conflict,
    rateLimited,
    unavailable,
    notAnApp,
    hostMismatch,
    localValidation,
};

// The case name exactly as written ("pairRejected", "notAnApp", ...).
QString staffErrorKindName(StaffErrorKind kind);

// The one error type of the shop client, thrown as an exception.
// `httpStatus` is 0 for local failures and failures of sending.
// `message` is the shop's own "error" text, one of the client's fixed
// (Polish) texts, a text key beginning with "err.", or the kind's case name
// when none was given. what() is the message as UTF-8, with no prefix.
class StaffError : public std::exception {
public:
    StaffError(StaffErrorKind kind, int httpStatus, std::optional<QString> message = std::nullopt);

    const char *what() const noexcept override;
    QString localizedDescription() const { return message; }

    StaffErrorKind kind;
    int httpStatus = 0;
    QString message;
    std::optional<QString> handler;        // 409 only: who holds the conversation
    std::optional<QString> conflictStatus; // 409 only: the conversation's state

private:
    QByteArray what_;
};

// A cancelled operation. Passed through to the caller, never shown to the user
// and never turned into a StaffError.
class Cancelled : public std::exception {
public:
    const char *what() const noexcept override { return "cancelled"; }
};
