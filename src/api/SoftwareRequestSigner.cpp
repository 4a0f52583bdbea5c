#include "api/SoftwareRequestSigner.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>

#include <stdexcept>
#include <string>

namespace {

constexpr int scalarSize = 32;
constexpr size_t uncompressedPointSize = 1 + 2 * scalarSize;
constexpr const char *curveName = "P-256";
constexpr const char *groupName = "prime256v1";
// Fresh keys are drawn until one has the compact form; the chance that a key
// lacks it is one half, so this many draws failing means the source is broken.
constexpr int maxCompactDraws = 64;

template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T *p) const { Free(p); }
};
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using PKeyCtx = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;
using Group = std::unique_ptr<EC_GROUP, Deleter<EC_GROUP_free>>;
using Point = std::unique_ptr<EC_POINT, Deleter<EC_POINT_free>>;
using SecretBn = std::unique_ptr<BIGNUM, Deleter<BN_clear_free>>;
using Bn = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using BnCtx = std::unique_ptr<BN_CTX, Deleter<BN_CTX_free>>;
using ParamBld = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD_free>>;
// OSSL_PARAM_free clears the secure part that holds the private scalar.
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO_free>>;

// The error of a failed OpenSSL step: the step's name and OpenSSL's reason.
// OpenSSL's queue never holds key bytes, only library codes.
[[noreturn]] void fail(const char *step)
{
    std::string message = std::string("OpenSSL: ") + step;
    if (const unsigned long code = ERR_get_error()) {
        char reason[256] = {};
        ERR_error_string_n(code, reason, sizeof reason);
        message += " (";
        message += reason;
        message += ")";
    }
    ERR_clear_error();
    throw std::runtime_error(message);
}

// True when y is the smaller of y and p - y, the form whose point is given by
// x alone.
bool hasCompactForm(EVP_PKEY *key)
{
    BIGNUM *rawY = nullptr;
    BIGNUM *rawP = nullptr;
    const bool ok = EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_EC_PUB_Y, &rawY) == 1
        && EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_EC_P, &rawP) == 1;
    Bn y(rawY), p(rawP);
    if (!ok)
        fail("reading the public point");
    Bn mirrored(BN_new());
    if (!mirrored || BN_sub(mirrored.get(), p.get(), y.get()) != 1)
        fail("BN_sub");
    return BN_cmp(y.get(), mirrored.get()) < 0;
}

// The private scalar as a constant-time BIGNUM in secure memory, after the
// range check 1 <= d < n.
SecretBn checkedScalar(const QByteArray &bytes, const EC_GROUP *group)
{
    if (bytes.size() != scalarSize)
        throw std::runtime_error("nieprawidłowy klucz prywatny P-256: oczekiwano 32 bajtów, jest "
                                 + std::to_string(bytes.size()));
    SecretBn d(BN_secure_new());
    if (!d)
        fail("BN_secure_new");
    BN_set_flags(d.get(), BN_FLG_CONSTTIME);
    if (!BN_bin2bn(reinterpret_cast<const unsigned char *>(bytes.constData()), scalarSize, d.get()))
        fail("BN_bin2bn");
    if (BN_is_zero(d.get()) || BN_cmp(d.get(), EC_GROUP_get0_order(group)) >= 0)
        throw std::runtime_error("nieprawidłowy klucz prywatny P-256: skalar poza zakresem");
    return d;
}

} // namespace

std::shared_ptr<SoftwareRequestSigner> SoftwareRequestSigner::generate()
{
    for (int draw = 0; draw < maxCompactDraws; ++draw) {
        PKey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", curveName));
        if (!key)
            fail("EVP_PKEY_Q_keygen");
        if (hasCompactForm(key.get()))
            return std::shared_ptr<SoftwareRequestSigner>(new SoftwareRequestSigner(key.release()));
    }
    throw std::runtime_error("OpenSSL: no compact P-256 key after repeated draws");
}

std::shared_ptr<SoftwareRequestSigner> SoftwareRequestSigner::fromRawScalar(const QByteArray &scalar32)
{
    Group group(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
    if (!group)
        fail("EC_GROUP_new_by_curve_name");
    const SecretBn d = checkedScalar(scalar32, group.get());

    // Import wants the public point beside the scalar: Q = d·G.
    BnCtx bnCtx(BN_CTX_secure_new());
    Point q(EC_POINT_new(group.get()));
    if (!bnCtx || !q)
        fail("EC_POINT_new");
    if (EC_POINT_mul(group.get(), q.get(), d.get(), nullptr, nullptr, bnCtx.get()) != 1)
        fail("EC_POINT_mul");
    unsigned char point[uncompressedPointSize];
    if (EC_POINT_point2oct(group.get(), q.get(), POINT_CONVERSION_UNCOMPRESSED, point, sizeof point,
                           bnCtx.get())
        != sizeof point)
        fail("EC_POINT_point2oct");

    ParamBld bld(OSSL_PARAM_BLD_new());
    if (!bld
        || OSSL_PARAM_BLD_push_utf8_string(bld.get(), OSSL_PKEY_PARAM_GROUP_NAME, groupName, 0) != 1
        || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_PRIV_KEY, d.get()) != 1
        || OSSL_PARAM_BLD_push_octet_string(bld.get(), OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point) != 1)
        fail("OSSL_PARAM_BLD");
    Params params(OSSL_PARAM_BLD_to_param(bld.get()));
    if (!params)
        fail("OSSL_PARAM_BLD_to_param");

    PKeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY *raw = nullptr;
    if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1
        || EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_KEYPAIR, params.get()) != 1)
        fail("EVP_PKEY_fromdata");
    return std::shared_ptr<SoftwareRequestSigner>(new SoftwareRequestSigner(raw));
}

SoftwareRequestSigner::~SoftwareRequestSigner()
{
    EVP_MD_CTX_free(prepared_);
    EVP_PKEY_free(key_);
}

QByteArray SoftwareRequestSigner::rawScalar() const
{
    BIGNUM *raw = nullptr;
    if (EVP_PKEY_get_bn_param(key_, OSSL_PKEY_PARAM_PRIV_KEY, &raw) != 1)
        fail("reading the private scalar");
    const SecretBn d(raw);
    unsigned char buffer[scalarSize];
    if (BN_bn2binpad(d.get(), buffer, scalarSize) != scalarSize) {
        OPENSSL_cleanse(buffer, sizeof buffer);
        fail("BN_bn2binpad");
    }
    QByteArray out(reinterpret_cast<const char *>(buffer), scalarSize);
    OPENSSL_cleanse(buffer, sizeof buffer);
    return out;
}

QString SoftwareRequestSigner::publicKeyPem() const
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key_) != 1)
        fail("PEM_write_bio_PUBKEY");
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QString::fromLatin1(data, size);
}

SoftwareRequestSigner::SoftwareRequestSigner(EVP_PKEY *key)
    : key_(key)
{
    // Fetching the algorithm and setting up the key is most of the cost of a
    // signature; it is done once here and each sign() starts from a copy.
    prepared_ = EVP_MD_CTX_new();
    if (!prepared_ || EVP_DigestSignInit_ex(prepared_, nullptr, "SHA256", nullptr, nullptr, key_, nullptr) != 1) {
        EVP_MD_CTX_free(prepared_);
        prepared_ = nullptr;
        ERR_clear_error(); // sign() falls back to a fresh context and reports there
    }
    signatureSize_ = EVP_PKEY_get_size(key_);
}

QByteArray SoftwareRequestSigner::sign(const QByteArray &data) const
{
    MdCtx md(EVP_MD_CTX_new());
    if (!md)
        fail("EVP_MD_CTX_new");
    if (prepared_) {
        if (EVP_MD_CTX_copy_ex(md.get(), prepared_) != 1)
            fail("EVP_MD_CTX_copy_ex");
    } else if (EVP_DigestSignInit_ex(md.get(), nullptr, "SHA256", nullptr, nullptr, key_, nullptr) != 1) {
        fail("EVP_DigestSignInit_ex");
    }
    const auto *input = reinterpret_cast<const unsigned char *>(data.constData());
    size_t size = signatureSize_ > 0 ? size_t(signatureSize_) : 0;
    if (size == 0 && EVP_DigestSign(md.get(), nullptr, &size, input, data.size()) != 1)
        fail("EVP_DigestSign");
    QByteArray signature(qsizetype(size), Qt::Uninitialized);
    if (EVP_DigestSign(md.get(), reinterpret_cast<unsigned char *>(signature.data()), &size, input,
                       data.size())
        != 1)
        fail("EVP_DigestSign");
    signature.truncate(qsizetype(size));
    return signature;
}
