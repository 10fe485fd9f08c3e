#include "tavrolinde_mobile/src/state/server_time_check.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/app_services.h"

#include <QDateTime>


namespace tavro {

ServerTimeDelta diffServerTime(const Json &health, qint64 sentAtMicros, qint64 answeredAtMicros) {
  const std::optional<QString> text = readString(health, "time");
  if (!text) return ServerTimeUnavailable{QStringLiteral("missing_time_field")};
  // A text without a zone is local time, as everywhere else in the program.
  const QDateTime serverTime = QDateTime::fromString(*text, Qt::ISODateWithMs);
  if (!serverTime.isValid()) return ServerTimeUnavailable{QStringLiteral("unparseable_time_field")};
  const qint64 serverMicros = serverTime.toUTC().toMSecsSinceEpoch() * 1000;
  const qint64 referenceMicros = (sentAtMicros + answeredAtMicros) / 2;
  const std::chrono::microseconds difference{serverMicros - referenceMicros};
  if (std::chrono::abs(difference) <= kServerTimeTolerance) return ServerTimeOk{};
  return ServerTimeTooFar{difference};
}

QCoro::Task<ServerTimeDelta> checkServerTime(Ref ref) {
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
