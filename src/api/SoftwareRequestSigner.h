#pragma once

#include "api/RequestSigning.h"

#include <QByteArray>
#include <QString>

#include <openssl/types.h>

#include <memory>

// A device key held in process memory: an ECDSA P-256 private key that signs
// with SHA-256 and yields DER signatures. Immutable once made; sign() may be
// called from any thread. The private scalar is never logged or put in an
// error message.
class SoftwareRequestSigner : public RequestSigning {
public:
    // A new random key whose public point has the compact form (its y is the
    // smaller of y and p - y), so the point is given by x alone.
    // Throws std::runtime_error when the random source or OpenSSL fails.
    static std::shared_ptr<SoftwareRequestSigner> generate();

    // The key with this private scalar: exactly 32 bytes, big-endian, in the
    // range 1 .. n-1 of the P-256 group order. Throws std::runtime_error on any
    // other bytes.
    static std::shared_ptr<SoftwareRequestSigner> fromRawScalar(const QByteArray &scalar32);

    ~SoftwareRequestSigner() override;
    SoftwareRequestSigner(const SoftwareRequestSigner &) = delete;
    SoftwareRequestSigner &operator=(const SoftwareRequestSigner &) = delete;

    // The private scalar, 32 bytes, big-endian, zero-padded on the left.
    // The caller owns the copy and should wipe it when done.
    QByteArray rawScalar() const;

    // The public key as a SubjectPublicKeyInfo PEM text ("-----BEGIN PUBLIC KEY-----").
    QString publicKeyPem() const;

    // ECDSA P-256 over SHA-256 of `data`, DER encoded. Throws std::runtime_error
    // when OpenSSL fails.
    QByteArray sign(const QByteArray &data) const override;

private:
    explicit SoftwareRequestSigner(EVP_PKEY *key);

    EVP_PKEY *key_ = nullptr;          // owned
    EVP_MD_CTX *prepared_ = nullptr;   // owned; set up for this key, only ever copied
    int signatureSize_ = 0;            // the largest DER signature of the key
};
