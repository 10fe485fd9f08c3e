/*
 * Measures how far the device clock is from the server's, using the time in a health answer.
 * checkServerTime() reads the clock on both sides of the request and passes both readings to
 * diffServerTime(), which compares the server's time with their midpoint. Each failure ends as a
 * reason text inside the result, so callers handle one variant.
 */
#include "tavrolinde_mobile/src/state/server_time_check.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"

#include <QDateTime>


namespace tavro {

namespace server_time_check_detail {

// A text without a zone is local time, as everywhere else in the program.
QDateTime parseServerTime(const QString &text) { return QDateTime::fromString(text, Qt::ISODateWithMs); }

}  // namespace server_time_check_detail

std::optional<qint64> serverTimeMillis(const Json &health) {
  const std::optional<QString> text = readString(health, "time");
  if (!text) return std::nullopt;
  const QDateTime serverTime = server_time_check_detail::parseServerTime(*text);
  if (!serverTime.isValid()) return std::nullopt;
  return serverTime.toUTC().toMSecsSinceEpoch();
}

ServerTimeDelta diffServerTime(const Json &health, qint64 sentAtMicros, qint64 answeredAtMicros) {
  const std::optional<QString> text = readString(health, "time");
  if (!text) return ServerTimeUnavailable{QStringLiteral("missing_time_field")};
  const QDateTime serverTime = server_time_check_detail::parseServerTime(*text);
  if (!serverTime.isValid()) return ServerTimeUnavailable{QStringLiteral("unparseable_time_field")};
  // QDateTime counts in milliseconds, hence the factor 1000 to match the device's microseconds.
  const qint64 serverMicros = serverTime.toUTC().toMSecsSinceEpoch() * 1000;
  // Sent at 1 s and answered at 3 s gives a reference of 2 s. A server time of 302 s is then
  // exactly 300 s off and still fine, while 303 s is too far, with a positive difference because
  // the device is behind.
  const qint64 referenceMicros = (sentAtMicros + answeredAtMicros) / 2;
  const std::chrono::microseconds difference{serverMicros - referenceMicros};
  if (std::chrono::abs(difference) <= kServerTimeTolerance) return ServerTimeOk{};
  return ServerTimeTooFar{difference};
}

QCoro::Task<ServerTimeDelta> checkServerTime(Ref ref) {
  // Uses read, not watch, so a new client does not rerun the check.
  const std::shared_ptr<ApiClient> client = ref.read(apiClientProvider);
  if (!client) co_return ServerTimeUnavailable{QStringLiteral("no_workspace")};
  Clock *clock = ref.read(clockProvider);
  const qint64 sentAt = clock->nowMicros();
  const ApiResult answer = co_await client->getJson(QStringLiteral("/api/health"));
  const qint64 answeredAt = clock->nowMicros();
  if (answer.isErr()) co_return ServerTimeUnavailable{answer.error().typeName()};
  co_return diffServerTime(answer.value(), sentAt, answeredAt);
}

const FutureProvider<ServerTimeDelta> serverTimeDeltaProvider{
    QStringLiteral("serverTimeDeltaProvider"), [](Ref ref) { return checkServerTime(std::move(ref)); }};

}  // namespace tavro
