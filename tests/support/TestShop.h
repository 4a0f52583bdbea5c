#pragma once

#include "api/DeviceKeyStore.h"
#include "api/NetworkTransport.h"
#include "api/PairedShop.h"
#include "api/ShopProduct.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

// A real HTTPS shop on 127.0.0.1 (random port) for tests, running in the test
// process on its event loop. It answers the staff interface of one edition
// under a root path ("/shop/" unless given): "info" and "pair" unsigned, every
// other operation only with valid device headers and signature. A request at
// the other edition's URL form, or at any other path, gets a 404 HTML page.
//
// The certificate is self-signed for 127.0.0.1 and localhost and made once per
// process; clients reach the shop only through a NetworkTransport that trusts
// it (trustingTransport(), or addTrustedCertificates({certificate()})).
//
// Answers: a scripted answer for the operation (answerOnce, then answerAlways)
// if there is one, else the default: info names `edition`; pair accepts
// `pairingCode` (compared trimmed), keeps the public key PEM and answers a new
// device id "dev-1", "dev-2", ...; inbox holds one waiting request (id 101)
// and one active conversation of `me` (id 102); open gives a transcript of
// three messages for any id; take/release/close/reopen give {"ok":true} for a
// body with an integer "id"; reply gives ids 5001, 5002, ...; history pages
// through closed conversations 1..30 (newest first, "limit"/"before");
// revoke forgets the device. A signed operation with missing or wrong
// headers, or a signature that does not verify, gets 401
// {"ok":false,"error":"bad signature"} (an unknown device: "unknown device")
// before any scripted answer is consulted.
class TestShop : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<std::pair<QByteArray, QByteArray>> headers; // extra headers, e.g. Location
        int delayMs = 0;                                   // < 0: never answer
        // Bytes of filler sent after `body`, written as the connection drains,
        // so the shop itself holds little of a large answer.
        qint64 fillerBytes = 0;
        // The Content-Length sent; none: the real length of body and filler.
        std::optional<qint64> contentLength;
        // No Content-Length at all: the answer ends when the shop closes the
        // connection after the filler.
        bool unannounced = false;
        // The shop closes the connection once `body` is written, short of
        // the length it announced: the connection is lost mid-answer.
        bool cutOff = false;

        static Answer json(const QJsonObject &object, int status = 200);
        static Answer html(int status, const QByteArray &page = {});
        static Answer redirect(const QUrl &location, int status = 302);
        static Answer brokenOff(); // 200 announcing 1,000 bytes, 10 sent, then closed (cutOff)
        Answer delayed(int ms) const;
    };

    // One request as the shop read it. Header order is not kept.
    struct Received {
        QByteArray method;      // upper case, as parsed
        QString pathAndQuery;   // percent-encoded, as received
        QString op;             // the "op" query value; empty off the staff URLs
        std::optional<ShopProduct> form; // the edition whose URL form was used
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;

        bool hasHeader(const QByteArray &name) const;    // case-insensitive
        QByteArray header(const QByteArray &name) const; // empty when absent
    };

    explicit TestShop(ShopProduct edition = ShopProduct::corvalaAi, const QString &rootPath = QStringLiteral("/shop/"),
                      QObject *parent = nullptr);
    ~TestShop() override;

    QUrl root() const;                             // https://127.0.0.1:<port><rootPath>
    QUrl rootOnHost(const QString &host) const;    // same port and path on another name ("localhost")
    quint16 port() const { return port_; }
    ShopProduct edition() const { return edition_; }

    static QSslCertificate certificate();
    static QSslKey certificateKey(); // its private key, for other TLS listeners in tests
    static std::shared_ptr<NetworkTransport> trustingTransport();

    // What the default answers say about the shop.
    QString name = QStringLiteral("Sklep Testowy");
    QString host = QStringLiteral("127.0.0.1");
    QString me = QStringLiteral("anna");
    qint64 maxInput = 2000;
    QString pairingCode = QStringLiteral("123456");

    // `form` limits an answer to one edition's URL form; none means both.
    void answerOnce(const QString &op, const Answer &answer, std::optional<ShopProduct> form = std::nullopt);
    void answerAlways(const QString &op, const Answer &answer, std::optional<ShopProduct> form = std::nullopt);
    void clearAnswers();

    // Registers a device as pairing would; returns its id (a new one when empty).
    QString addDevice(const QString &publicKeyPem, QString deviceId = {});
    // Registers the key's device and returns the shop as a pairing with this
    // shop would store it (label "Test", paired now in whole seconds).
    PairedShop pairedShop(const CreatedKey &key, const QString &deviceId = {});
    bool hasDevice(const QString &deviceId) const { return devices_.contains(deviceId); }
    QString publicKeyOf(const QString &deviceId) const { return devices_.value(deviceId); }

    const QList<Received> &received() const { return received_; }
    Received last() const { return received_.isEmpty() ? Received{} : received_.last(); }
    void clearReceived() { received_.clear(); }
    int connectionCount() const { return connections_; } // TCP connections accepted so far

Q_SIGNALS:
    void requestReceived(); // after the request was recorded, before it is answered

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Scripted {
        QString op;
        std::optional<ShopProduct> form;
        Answer answer;
    };

    std::optional<Answer> scripted(const Received &request);
    std::optional<Answer> signatureRefusal(const Received &request) const;
    Answer defaultAnswer(const Received &request);
    Answer pair(const Received &request);
    Answer history(const Received &request) const;
    void respond(QTcpSocket *socket, const Answer &answer);
    static void streamFiller(QTcpSocket *socket, qint64 bytes, bool closeAfter);

    ShopProduct edition_;
    QString rootPath_;
    quint16 port_ = 0;
    QList<Scripted> once_;
    QList<Scripted> always_;
    QHash<QString, QString> devices_; // device id → public key PEM
    QList<Received> received_;
    int connections_ = 0;
    int nextDevice_ = 1;
    qint64 nextReplyId_ = 5001;
};
