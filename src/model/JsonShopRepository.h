#pragma once

#include "model/ShopRepository.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <optional>

// ShopRepository over shops.json: one JSON array of shop objects, all nine
// keys required with their JSON types, times as ISO 8601 UTC without
// fractions. One bad entry makes the whole file unreadable, which reads as
// no shops.
//
// The file is read only when it is a regular file of at most
// JsonFiles::readLimit bytes; anything else there (a folder, a FIFO, a link
// to a device, a huge file) is unreadable too. An unreadable file is never
// silently lost: before save() or remove() replaces it, it is kept beside
// it as "shops.json.unreadable" (or ".unreadable.1", ".2", ... when an
// earlier, different copy is already there): its bytes copied when they
// could be read, the thing itself moved there when the reader refused it
// (JsonFiles::keepUnreadable). When it cannot be kept (a file that failed
// to open or read, say), the file is left untouched and the change is
// dropped.
//
// A pairing time is read only when its UTC time lies in the years 0001 to
// 9999, and save() and remove() never write a list that would not read
// back: save() then returns why, and the file stays as it was.
class JsonShopRepository final : public ShopRepository {
public:
    // url: the path of shops.json (normally AppPaths::shopsFile()).
    explicit JsonShopRepository(QString url);

    const QString &url() const { return url_; }

    QList<PairedShop> load() override;
    std::optional<QString> save(const PairedShop &shop) override;
    void remove(const QString &deviceId) override;

    // The file's coding. decode gives none for anything that is not a valid
    // list; encode gives none when a shop cannot be written (invalid time).
    static std::optional<QList<PairedShop>> decode(const QByteArray &bytes);
    static std::optional<QByteArray> encode(const QList<PairedShop> &shops);

private:
    struct Stored;
    Stored read() const;
    std::optional<QString> write(const Stored &before, const QList<PairedShop> &shops);

    QString url_;
    QMutex lock_;
};
