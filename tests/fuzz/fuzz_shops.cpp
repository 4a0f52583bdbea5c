// The reader and writer of shops.json as a round trip: whatever the reader
// accepts, the writer writes, and reading that back gives the same shops and
// writing them again the same bytes.
#include "FuzzInput.h"

#include "model/JsonShopRepository.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QList<PairedShop>> shops = JsonShopRepository::decode(bytes);
    if (!shops)
        return 0;
    for (const PairedShop &shop : *shops) {
        FUZZ_CHECK(shop.pairedAt.isValid());
        FUZZ_CHECK(shop.pairedAt.timeSpec() == Qt::UTC);
    }

    const std::optional<QByteArray> written = JsonShopRepository::encode(*shops);
    FUZZ_CHECK(written.has_value());
    const std::optional<QList<PairedShop>> reread = JsonShopRepository::decode(*written);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(*reread == *shops);
    FUZZ_CHECK(JsonShopRepository::encode(*reread) == written);
    return 0;
}
