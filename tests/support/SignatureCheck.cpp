/*
 * Checks signatures and extracts public points with OpenSSL. Both public functions first pass the
 * PEM through p256FromPem(), which returns null for anything but a P-256 key, so a bad key ends as
 * false or an empty array.
 */
#include "SignatureCheck.h"

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
using PKey = std::unique_ptr<EVP_PKEY, KeyFree>;

PKey p256FromPem(const QString &pem)
{
    const QByteArray text = pem.toLatin1();
    // The BIO reads the bytes of `text` in place, so `text` must outlive it.
    BIO *bio = BIO_new_mem_buf(text.constData(), int(text.size()));
    if (!bio)
        return {};
    PKey key(PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr));
    BIO_free(bio);
    if (!key || !EVP_PKEY_is_a(key.get(), "EC"))
        return {};
    char group[64] = {};
    // "EC" covers many curves; the group name singles out P-256, which OpenSSL calls prime256v1.
    if (EVP_PKEY_get_utf8_string_param(key.get(), OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, nullptr) != 1
        || QByteArray(group) != "prime256v1")
        return {};
    return key;
}

} // namespace

bool signatureVerifies(const QString &publicKeyPem, const QByteArray &data, const QByteArray &derSignature)
{
    const PKey key = p256FromPem(publicKeyPem);
    if (!key)
        return false;
    EVP_MD_CTX *md = EVP_MD_CTX_new();
    // Compared with 1 because OpenSSL may also return negative values for errors, which would
    // otherwise count as true.
    const bool ok = md
        && EVP_DigestVerifyInit_ex(md, nullptr, "SHA256", nullptr, nullptr, key.get(), nullptr) == 1
        && EVP_DigestVerify(md, reinterpret_cast<const unsigned char *>(derSignature.constData()),
                            size_t(derSignature.size()),
                            reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()))
            == 1;
    EVP_MD_CTX_free(md);
    return ok;
}

QByteArray publicPointOf(const QString &publicKeyPem)
{
    const PKey key = p256FromPem(publicKeyPem);
    if (!key)
        return {};
    QByteArray point(65, '\0');
    size_t size = 0;
    // 65 bytes are the 0x04 tag plus two 32-byte coordinates; a compressed point has 33 and is
    // turned down.
    if (EVP_PKEY_get_octet_string_param(key.get(), OSSL_PKEY_PARAM_PUB_KEY,
                                        reinterpret_cast<unsigned char *>(point.data()), size_t(point.size()),
                                        &size)
            != 1
        || size != 65 || point.at(0) != 0x04)
        return {};
    return point;
}
