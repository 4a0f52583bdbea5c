// Every answer a shop can send, through the one reader of answers: a record
// comes back only for a 2xx answer whose "ok" is true; everything else is a
// StaffError that carries the status, is classified as the mode and status
// say, and has a user text (the shop's own "error" text may be empty).
//
// Input: record, mode and status selectors, then the answer's bytes.
#include "FuzzInput.h"

#include "api/StaffApi.h"
#include "model/Loc.h"
#include "ui/kit/Messages.h"

#include <optional>

namespace {

using Mode = StaffApi::Mode;
using Kind = StaffErrorKind;

constexpr int statuses[] = {200, 201, 204, 299, 0, 100, 199, 300, 301, 302, 399,
                            400, 401, 403, 404, 409, 410, 429, 500, 502, 503, 599};

// The answer's record when it was read; the StaffError otherwise.
template <class T>
std::optional<StaffError> read(int status, const QByteArray &body, Mode mode)
{
    try {
        const T record = StaffApi::interpret<T>(status, body, mode);
        FUZZ_CHECK(record.ok);
        if constexpr (std::is_same_v<T, InfoResponse>) {
            FUZZ_CHECK(record.v == 1);
            FUZZ_CHECK(StaffApi::knownProducts.contains(record.product));
            FUZZ_CHECK(!record.host.isEmpty());
        }
        return std::nullopt;
    } catch (const StaffError &error) {
        return error;
    }
}

std::optional<StaffError> readAs(unsigned record, int status, const QByteArray &body, Mode mode)
{
    switch (record) {
    case 0: return read<InboxResponse>(status, body, mode);
    case 1: return read<ThreadResponse>(status, body, mode);
    case 2: return read<HistoryResponse>(status, body, mode);
    case 3: return read<ReplyResponse>(status, body, mode);
    case 4: return read<OkResponse>(status, body, mode);
    case 5: return read<InfoResponse>(status, body, mode);
    default: return read<PairResponse>(status, body, mode);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Loc::setCurrent(QStringLiteral("pl"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const unsigned record = in.pick(7);
    const Mode mode = static_cast<Mode>(in.pick(3));
    const uint8_t statusByte = in.byte();
    const int status = statusByte < 2 * std::size(statuses) ? statuses[statusByte % std::size(statuses)]
                                                            : int(int16_t(in.int32()));
    const QByteArray body = in.rest();

    const std::optional<StaffError> error = readAs(record, status, body, mode);
    const bool success = status >= 200 && status <= 299;
    if (!error) {
        FUZZ_CHECK(success);
        return 0;
    }

    const Kind fallback = mode == Mode::discovery ? Kind::notAnApp : Kind::unavailable;
    FUZZ_CHECK(error->httpStatus == status);
    if (status >= 300 && status <= 399)
        FUZZ_CHECK(error->kind == Kind::unavailable);
    else if (success)
        FUZZ_CHECK(error->kind == fallback || (record == 5 && error->kind == Kind::notAnApp));
    else
        FUZZ_CHECK(error->kind != Kind::hostMismatch && error->kind != Kind::localValidation);
    if (status != 409)
        FUZZ_CHECK(!error->handler && !error->conflictStatus);

    // The error path ends in a user text.
    FUZZ_CHECK(!Messages::forError(*error).isEmpty());
    return 0;
}
