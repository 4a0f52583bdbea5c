// The device key read back from the keyring: exactly the 32-byte scalars in
// 1 .. n-1 of the P-256 order become a signer (and give those bytes back);
// every other input is refused with std::runtime_error. A signer's
// signatures verify under its own public key.
#include "FuzzInput.h"

#include "SignatureCheck.h"
#include "api/SoftwareRequestSigner.h"

#include <stdexcept>

namespace {

// The order n of the P-256 group, big-endian.
const QByteArray order = QByteArray::fromHex("FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632551");

bool isScalar(const QByteArray &bytes)
{
    if (bytes.size() != 32 || bytes.count('\0') == 32)
        return false;
    // Same length, unsigned big-endian: byte order compares as numbers.
    return std::lexicographical_compare(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                        reinterpret_cast<const uint8_t *>(bytes.constData()) + 32,
                                        reinterpret_cast<const uint8_t *>(order.constData()),
                                        reinterpret_cast<const uint8_t *>(order.constData()) + 32);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::shared_ptr<SoftwareRequestSigner> signer;
    try {
        signer = SoftwareRequestSigner::fromRawScalar(bytes);
    } catch (const std::runtime_error &) {
        FUZZ_CHECK(!isScalar(bytes));
        return 0;
    }
    FUZZ_CHECK(isScalar(bytes));
    FUZZ_CHECK(signer->rawScalar() == bytes);
    const QString pem = signer->publicKeyPem();
    FUZZ_CHECK(pem.startsWith(QLatin1String("-----BEGIN PUBLIC KEY-----")));
    const QByteArray text = "KVEL-STAFF-1\nGET\n/index.php?op=inbox\n";
    FUZZ_CHECK(signatureVerifies(pem, text, signer->sign(text)));
    return 0;
}
