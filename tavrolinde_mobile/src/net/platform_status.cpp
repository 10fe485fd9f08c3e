/*
 * Finds the status page of the active vertical, fetches and checks its JSON, and remembers the
 * outcome per origin. platformStatusProvider drives this: it picks the origin, tries the cache,
 * and only on a miss asks the client, whose fetch goes through fetchPage to parsePage. Failures
 * along that path collapse into an empty optional, so a watcher can't tell an unreachable page
 * from a stale one.
 */
#include "tavrolinde_mobile/src/net/platform_status.h"

#include <QUrl>
#include <exception>

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/user_agent.h"

namespace tavro {

namespace platform_status_detail {

// The match is exact and case-sensitive: "Up" or an unknown word makes parsePage refuse the whole
// page.
bool isKnownOverall(const QString &overall) {
  return overall == QLatin1String("up") || overall == QLatin1String("degraded") || overall == QLatin1String("down") ||
         overall == QLatin1String("pending");
}

std::optional<PlatformStatus> parsePage(const Json &body, const QString &origin, const Clock &clock) {
  if (!body.is_object()) return std::nullopt;
  const std::optional<QString> overall = readString(body, "overall");
  if (!overall || !isKnownOverall(*overall)) return std::nullopt;
  const std::optional<QString> checked = readString(body, "lastCheckedAt");
  if (!checked) return std::nullopt;
  const QDateTime checkedAt = QDateTime::fromString(*checked, Qt::ISODateWithMs);
  if (!checkedAt.isValid()) return std::nullopt;
  // A stale page is no information; a check time ahead of our clock passes.
  const qint64 ageMillis = clock.nowMillis() - checkedAt.toMSecsSinceEpoch();
  // The limit is 1200 * 1000 = 1,200,000 ms. A page exactly 20 minutes old still passes, one a
  // millisecond older does not; a future check time gives a negative age.
  if (ageMillis > PlatformStatusClient::kMaxAgeSeconds * 1000) return std::nullopt;
  return PlatformStatus{*overall, checkedAt, origin};
}

// The origin is taken by value because a reference could dangle once the coroutine suspends. The
// timers and the clock are bare pointers and must outlive the exchange.
QCoro::Task<std::optional<PlatformStatus>> fetchPage(QString origin, TimerFactory *timers, Clock *clock) {
  try {
    HttpTransport transport(*timers, tavrolindeUserAgent().toUtf8());
    HttpRequest request;
    request.url = QUrl(origin + QStringLiteral("/status.json"));
    request.headers.set(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    request.timeouts.connect = PlatformStatusClient::kTimeout;
    request.timeouts.send = PlatformStatusClient::kTimeout;
    request.timeouts.receive = PlatformStatusClient::kTimeout;
    request.maxBodyBytes = HttpBodyCaps::kSmallAnswer;
    const HttpResult result = co_await transport.send(std::move(request));
    if (result.isErr()) co_return std::nullopt;
    const HttpResponse &response = result.value();
    // Tested before parsing, so an error answer such as a 404 is refused even when its body is a
    // well-formed status object.
    if (response.status < 200 || response.status > 299) co_return std::nullopt;
    const std::optional<Json> body = parseJson(response.body);
    if (!body) co_return std::nullopt;
    co_return parsePage(*body, origin, *clock);
  } catch (const std::exception &) {
  } catch (...) {
  }
  // Reached after an exception: both handlers swallow it, so the awaiting caller gets none instead
  // of a throw.
  co_return std::nullopt;
}

}  // namespace platform_status_detail

QString PlatformStatusOrigins::forVertical(BusinessVertical vertical) const {
  switch (vertical) {
    case BusinessVertical::virarozi:
      return pharmacy;
    case BusinessVertical::supermarket:
      return supermarket;
    case BusinessVertical::gadget:
      return gadget;
    case BusinessVertical::motors:
      return motors;
  }
  // Reached only by a value that matches none of the cases above; the pharmacy origin serves as
  // the fallback.
  return pharmacy;
}

PlatformStatusOrigins PlatformStatusOrigins::defaults() {
  // One setting takes every vertical's page elsewhere (a local server serves one page for all).
  const auto origin = [](const char *builtIn) { return configuredOrigin(ServiceOrigin::status, QString::fromLatin1(builtIn)); };
  // Filled by position: pharmacy, supermarket, gadget, motors. All four are strings, so reordering
  // the struct's fields would swap origins without a compile error.
  return PlatformStatusOrigins{
      origin("https://status.tavrolinde.com"),
      origin("https://status.tavrolinde-mart.com"),
      origin("https://status.tavrolinde-gadget.com"),
      origin("https://status.tavrolinde-motors.com"),
  };
}

// Reads the defaults directly, so an override of platformStatusOriginsProvider does not reach this
// function.
QString statusOriginForVertical(BusinessVertical vertical) {
  return PlatformStatusOrigins::defaults().forVertical(vertical);
}

// Borrows the status origins' struct for its four slots and forVertical. The values are fixed here
// and do not go through configuredOrigin.
PlatformStatusOrigins publicWebsiteOriginDefaults() {
  return PlatformStatusOrigins{
      QStringLiteral("https://tavrolinde.com"),
      QStringLiteral("https://tavrolinde-mart.com"),
      QStringLiteral("https://tavrolinde-gadget.com"),
      QStringLiteral("https://tavrolinde-motors.com"),
  };
}

QString publicWebsiteOriginForVertical(BusinessVertical vertical) {
  return publicWebsiteOriginDefaults().forVertical(vertical);
}

// Keeps only addresses, so both objects must outlive the client and the fetches it started.
PlatformStatusClient::PlatformStatusClient(TimerFactory &timers, Clock &clock) : timers_(&timers), clock_(&clock) {}

QCoro::Task<std::optional<PlatformStatus>> PlatformStatusClient::fetch(QString origin) const {
  // The fetch takes copies: it may outlive the client.
  return platform_status_detail::fetchPage(std::move(origin), timers_, clock_);
}

std::optional<PlatformStatus> PlatformStatusClient::parse(const Json &body, const QString &origin) const {
  return platform_status_detail::parsePage(body, origin, *clock_);
}

// Returns an entry whatever its age; platformStatusProvider decides whether it is still fresh.
std::optional<PlatformStatusCacheEntry> PlatformStatusCache::entry(const QString &origin) const {
  const auto found = entries_.constFind(origin);
  if (found == entries_.constEnd()) return std::nullopt;
  return found.value();
}

void PlatformStatusCache::store(const QString &origin, PlatformStatusCacheEntry entry) {
  // Replaces the origin's previous entry, so the cache holds at most one per origin.
  entries_.insert(origin, std::move(entry));
}

const Provider<PlatformStatusOrigins> platformStatusOriginsProvider{
    QStringLiteral("platformStatusOriginsProvider"), [](Ref &) { return PlatformStatusOrigins::defaults(); }};

const Provider<QString> platformStatusOriginProvider{
    QStringLiteral("platformStatusOriginProvider"),
    [](Ref &ref) { return ref.watch(platformStatusOriginsProvider).forVertical(ref.watch(businessTypeProvider)); }};

const Provider<PlatformStatusOrigins> publicWebsiteOriginsProvider{
    QStringLiteral("publicWebsiteOriginsProvider"), [](Ref &) { return publicWebsiteOriginDefaults(); }};

const Provider<std::shared_ptr<PlatformStatusClient>> platformStatusClientProvider{
    QStringLiteral("platformStatusClientProvider"), [](Ref &ref) {
      return std::make_shared<PlatformStatusClient>(*ref.read(timerFactoryProvider), *ref.read(clockProvider));
    }};

const Provider<std::shared_ptr<PlatformStatusCache>> platformStatusCacheProvider{
    QStringLiteral("platformStatusCacheProvider"), [](Ref &) { return std::make_shared<PlatformStatusCache>(); }};

const FutureProvider<std::optional<PlatformStatus>> platformStatusProvider{
    QStringLiteral("platformStatusProvider"),
    [](Ref ref) -> QCoro::Task<std::optional<PlatformStatus>> {
      if (!ref.watch(apiClientProvider)) co_return std::nullopt;
      const QString origin = ref.watch(platformStatusOriginProvider);
      const std::shared_ptr<PlatformStatusClient> client = ref.watch(platformStatusClientProvider);
      const std::shared_ptr<PlatformStatusCache> cache = ref.watch(platformStatusCacheProvider);
      // Taken before the fetch, so freshness counts from its start: after a 4-second fetch the
      // entry serves for 296 more seconds.
      const qint64 now = client->clock().nowMicros();
      const std::optional<PlatformStatusCacheEntry> cached = cache->entry(origin);
      // The limit is 300 * 1000 * 1000 = 300,000,000 microseconds; at exactly 300 seconds the page
      // is fetched again. A cached empty status is a hit too, which keeps a failing page from
      // being asked on each rebuild.
      if (cached && now - cached->fetchStartedMicros < PlatformStatusCache::kFreshSeconds * 1000 * 1000) {
        co_return cached->status;
      }
      const std::optional<PlatformStatus> status = co_await client->fetch(origin);
      // Stored under the origin read before the wait, so the answer stays with the page it came
      // from even if the active vertical has changed meanwhile.
      cache->store(origin, PlatformStatusCacheEntry{now, status});
      co_return status;
    },
    Lifetime::autoDispose};

}  // namespace tavro
