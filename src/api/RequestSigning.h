#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Signs request texts with a device key: ECDSA P-256 over SHA-256, DER encoded.
// sign() throws std::exception (what() describes the failure) when it cannot sign.
class RequestSigning {
public:
    virtual ~RequestSigning() = default;
    virtual QByteArray sign(const QByteArray &data) const = 0;
};

// What a signed request needs: the device id the shop gave and the signer.
struct DeviceCredentials {
    QString deviceId;
    std::shared_ptr<const RequestSigning> signer;
};
