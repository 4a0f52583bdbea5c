#pragma once

#include <QObject>

// Lets the owner of a running operation abort it: requests carrying the token
// end with Cancelled. Once cancelled, a token stays cancelled.
class CancelToken : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void cancel();
    bool isCancelled() const { return cancelled_; }

Q_SIGNALS:
    void cancelled();

private:
    bool cancelled_ = false;
};
