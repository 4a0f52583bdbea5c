// The pure half of the client: reading an answer's status and bytes.
#include "api/StaffApi.h"

#include "api/JsonRead.h"

#include <QJsonDocument>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

const QStringList StaffApi::knownProducts{u"corvalaai"_s, u"vendrix"_s};

StaffErrorKind StaffApi::defaultKind(Mode mode)
{
    return mode == Mode::discovery ? StaffErrorKind::notAnApp : StaffErrorKind::unavailable;
}

QJsonObject StaffApi::answerObject(int status, const QByteArray &data, Mode mode)
{
    // Redirects are never followed; in discovery too a redirect says the
    // address is unusable rather than "not this module".
    if (status >= 300 && status <= 399)
        throw StaffError(StaffErrorKind::unavailable, status, u"przekierowanie"_s);

    // The reader takes only a top-level array or object; bare scalars, empty
    // bytes and trailing garbage fail. Every later step needs an object.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw StaffError(defaultKind(mode), status, u"odpowiedź nie jest JSON"_s);
    const QJsonObject object = document.object();

    if (status >= 200 && status <= 299)
        return object;

    // A missing or non-text "error" leaves the kind's own name as the message.
    const std::optional<QString> message = json::readOptionalString(object, "error"_L1);

    StaffErrorKind kind = defaultKind(mode);
    switch (status) {
    case 400: kind = StaffErrorKind::invalid; break;
    case 401:
        switch (mode) {
        case Mode::staff: kind = StaffErrorKind::unauthorized; break;
        case Mode::pairing: kind = StaffErrorKind::pairRejected; break;
        case Mode::discovery: kind = StaffErrorKind::notAnApp; break;
        }
        break;
    case 404: kind = StaffErrorKind::notFound; break;
    case 409: kind = StaffErrorKind::conflict; break;
    case 429: kind = StaffErrorKind::rateLimited; break;
    default: break;
    }

    StaffError error(kind, status, message);
    if (status == 409) {
        error.handler = json::readOptionalString(object, "handler"_L1);
        error.conflictStatus = json::readOptionalString(object, "status"_L1);
    }
    throw error;
}

void StaffApi::checkInfo(const InfoResponse &info, int status)
{
    if (info.v != 1 || !knownProducts.contains(info.product) || info.host.isEmpty())
        throw StaffError(StaffErrorKind::notAnApp, status, u"nieznany produkt"_s);
}
