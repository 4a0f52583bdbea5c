#pragma once

#include <QByteArray>
#include <QString>

// Checks a device signature the way a shop does: `derSignature` must be an
// ECDSA P-256 / SHA-256 signature in DER form of `data`, made by the private
// half of the SubjectPublicKeyInfo PEM `publicKeyPem`. False on any failure,
// also on a PEM that is not a P-256 public key.
bool signatureVerifies(const QString &publicKeyPem, const QByteArray &data, const QByteArray &derSignature);

// The uncompressed public point (0x04 || x || y, 65 bytes) of a P-256 PEM
// public key; empty when the PEM does not hold one.
QByteArray publicPointOf(const QString &publicKeyPem);
