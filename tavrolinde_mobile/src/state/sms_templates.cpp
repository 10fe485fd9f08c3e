/*
 * Loads the workspace's SMS templates for smsTemplatesProvider and saves one template's wording
 * through SmsTemplatesController. Loading turns each object of the answer's list into an
 * SmsTemplate and reports failures by throwing out of the provider; saving reports them as text
 * and gives none on success. The two meet in the provider: a successful save invalidates it, so
 * the list is fetched again rather than patched locally.
 */
#include "tavrolinde_mobile/src/state/sms_templates.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

namespace sms_templates_detail {

QString textOrEmpty(const Json &object, const char *key) { return readString(object, key).value_or(QString()); }

// The refusal text of a body that is an object with "ok" exactly false; none for any other body.
std::optional<QString> envelopeErrorText(const std::optional<Json> &body) {
  // A missing or non-boolean "ok" reads as none, which also differs from false, so only an
  // explicit false counts as a refusal.
  if (!body || readBool(*body, "ok") != false) return std::nullopt;
  const Json *error = findField(*body, "error");
  if (error && error->is_object()) {
    // The message wins over the code: an error of {"code":"LOCKED"} gives LOCKED, and an object
    // with neither gives the fixed text. An "error" that is neither object nor string falls
    // through to the top-level "message".
    if (const std::optional<QString> message = readString(*error, "message")) return message;
    if (const std::optional<QString> code = readString(*error, "code")) return code;
    return QStringLiteral("Request rejected");
  }
  if (error && error->is_string()) return readString(*error);
  return readString(*body, "message").value_or(QStringLiteral("Request rejected"));
}

QCoro::Task<std::optional<QList<SmsTemplate>>> loadTemplates(Ref ref) {
  const std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider);
  if (!client) co_return std::nullopt;
  const ApiResult answer = co_await client->getJson(QStringLiteral("/api/notification-templates"));
  if (answer.isErr()) throw SmsTemplatesLoadException(answer.error().message());
  QList<SmsTemplate> templates;
  const Json *list = findField(answer.value(), "templates");
  if (!list || list->is_null()) co_return templates;
  if (!list->is_array()) throw SmsTemplatesLoadException(QStringLiteral("templates must be a list"));
  for (const Json &element : *list) {
    // Elements that are not objects are dropped, so one odd entry does not lose the whole list.
    if (element.is_object()) templates.push_back(SmsTemplate::fromJson(element));
  }
  co_return templates;
}

}  // namespace sms_templates_detail

SmsTemplate SmsTemplate::fromJson(const Json &object) {
  using sms_templates_detail::textOrEmpty;
  SmsTemplate t;
  t.templateKey = textOrEmpty(object, "template_key");
  if (const Json *list = asArray(object, "placeholders")) {
    for (const Json &element : *list) {
      if (const std::optional<QString> name = readString(element)) t.placeholders << *name;
    }
  }
  t.defaultEn = textOrEmpty(object, "default_en");
  t.defaultBn = textOrEmpty(object, "default_bn");
  // Left optional, unlike the defaults, so that having no wording of its own stays distinct from
  // an empty one.
  t.bodyEn = readString(object, "body_en");
  t.bodyBn = readString(object, "body_bn");
  t.enabled = readBool(object, "enabled") == true;
  t.wired = readBool(object, "wired") == true;
  t.customized = readBool(object, "customized") == true;
  return t;
}

const FutureProvider<std::optional<QList<SmsTemplate>>> smsTemplatesProvider{
    QStringLiteral("smsTemplatesProvider"), [](Ref ref) { return sms_templates_detail::loadTemplates(std::move(ref)); },
    Lifetime::autoDispose};

QCoro::Task<std::optional<QString>> SmsTemplatesController::save(QString templateKey, QString bodyBn, QString bodyEn,
                                                                 bool enabled) {
  // The raw pointer serves only this read; after the wait the handle is asked again, because the
  // container may be gone by then.
  ProviderContainer *container = container_.get();
  const std::shared_ptr<ApiClient> client = container ? container->read(apiClientProvider) : nullptr;
  if (!client) co_return QStringLiteral("No active workspace — sign in first.");
  // One encoded segment: a key with "/" or "?" must not reach another resource.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(templateKey, QStringLiteral("template key"));
  if (segment.isErr()) co_return segment.error().message();

  Json body = Json::object();
  body["body_en"] = utf8FromQString(bodyEn);
  body["body_bn"] = utf8FromQString(bodyBn);
  body["enabled"] = enabled;
  ApiRequest request;
  request.method = QByteArrayLiteral("PATCH");
  request.path = QStringLiteral("/api/notification-templates/") + segment.value();
  request.headers.set("Content-Type", "application/json");
  request.body = dumpJsonBytes(body);
  try {
    const HttpResult result = co_await client->send(std::move(request));
    if (result.isErr()) {
      const QString message = result.error().message;
      co_return message.isEmpty() ? QStringLiteral("Request failed — check your connection.") : message;
    }
    const HttpResponse &response = result.value();
    // The body is looked at before the status, so the server's own refusal text is preferred and
    // an "ok" of false is caught even under a success status.
    if (std::optional<QString> refused = sms_templates_detail::envelopeErrorText(jsonObjectBody(response))) {
      co_return refused;
    }
    if (!isSuccessStatus(response.status)) co_return rawFailureText(result);
  } catch (...) {
    // An exception during the send also becomes text, so the caller has one way of learning that a
    // request failed.
    co_return QStringLiteral("Request failed: ") + describeException(std::current_exception());
  }
  // Reached only after a success; the failure paths return earlier and leave the list as it was.
  if (ProviderContainer *live = container_.get()) live->invalidate(smsTemplatesProvider);
  co_return std::nullopt;
}

const Provider<std::shared_ptr<SmsTemplatesController>> smsTemplatesControllerProvider{
    QStringLiteral("smsTemplatesControllerProvider"),
    [](Ref &ref) { return std::make_shared<SmsTemplatesController>(ref.container().handle()); }};

}  // namespace tavro
