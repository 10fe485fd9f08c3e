/*
 * Asks the server whether a workspace slug is free and folds every outcome other than a
 * well-formed answer into an empty optional. check() normalizes the slug and screens it locally,
 * then hands checkSlug() its own copies of the texts the request needs. checkSlug() sends the
 * request and passes the decoded body to readAvailability(). A field of the wrong kind travels
 * between those two as an exception and stops in checkSlug(), so the caller sees either a value or
 * none.
 */
#include "tavrolinde_mobile/src/net/slug_availability_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/plain_http.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace slug_availability_detail {

// Throws WireFieldTypeError for a field of the wrong kind.
std::optional<SlugAvailability> readAvailability(const Json &body) {
  const Json *ok = findField(body, "ok");
  const Json *data = asObject(body, "data");
  if (!ok || !ok->is_boolean() || !ok->get<bool>() || !data || !data->is_object()) return std::nullopt;
  const Json *available = findField(*data, "available");
  if (!available || !available->is_boolean()) return std::nullopt;
  // Called for its type check alone: the text is dropped, but a slug of the wrong kind throws here
  // and voids the whole answer.
  wireText(*data, "slug");
  SlugAvailability out;
  out.hostname = wireText(*data, "hostname").value_or(QString());
  out.available = available->get<bool>();
  out.reason = wireText(*data, "reason");
  if (const Json *suggestions = findField(*data, "suggestions"); suggestions && !suggestions->is_null()) {
    if (!suggestions->is_array()) throw WireFieldTypeError("\"suggestions\" is not a list");
    for (const Json &item : *suggestions) {
      // Entries that are not text are skipped, so ["a", 5, "b"] gives a and b.
      if (const std::optional<QString> text = readString(item)) out.suggestions.append(*text);
    }
  }
  return out;
}

QCoro::Task<std::optional<SlugAvailability>> checkSlug(QString origin, TimerFactory *timers, QString slug,
                                                       QString businessType) {
  try {
    PlainHttpCall call;
    call.origin = std::move(origin);
    call.path = QStringLiteral("/api/signup/check-slug");
    call.query = {{QStringLiteral("slug"), slug}};
    if (!businessType.isEmpty()) call.query.append({QStringLiteral("business_type"), businessType});
    call.timeout = SlugAvailabilityClient::kTimeout;
    const HttpResult result = co_await sendPlainHttp(timers, std::move(call));
    if (result.isErr() || result.value().status < 200 || result.value().status > 299) co_return std::nullopt;
    // A body that yields no object is replaced by an empty one, which has no "ok" and therefore
    // reads as no answer.
    co_return readAvailability(plainResponseObject(result.value()).value_or(Json::object()));
  } catch (...) {
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<SlugAvailability>> noAvailability() { co_return std::nullopt; }

}  // namespace slug_availability_detail

QCoro::Task<std::optional<SlugAvailability>> SlugAvailabilityClient::check(QString slug, QString businessType) const {
  const QString normalized = trimText(slug).toLower();
  if (normalized.isEmpty() || workerUrlForSlug(normalized, businessType).isErr()) {
    return slug_availability_detail::noAvailability();
  }
  // The coroutine takes its arguments by value, so the origin and slug live in its own frame while
  // it is suspended. The timer factory is passed as a bare pointer and has to outlive the request.
  return slug_availability_detail::checkSlug(origin_, timers_, normalized, std::move(businessType));
}

const Provider<std::shared_ptr<SlugAvailabilityClient>> slugAvailabilityClientProvider{
    QStringLiteral("slugAvailabilityClientProvider"), [](Ref &ref) {
      return std::make_shared<SlugAvailabilityClient>(ref.watch(defaultApiOriginProvider),
                                                      *ref.watch(timerFactoryProvider));
    }};

}  // namespace tavro
