/*
 * Sorts a raw HTTP answer into a refusal body or its data, and turns failures into text. The
 * refusal check builds on jsonObjectBody, so an answer without a JSON object yields no refusal,
 * even with a status such as 502.
 */
#include "tavrolinde_mobile/src/net/raw_answer.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/services/report_error.h"

namespace tavro {

bool isSuccessStatus(int status) { return status >= 200 && status < 300; }

std::optional<Json> jsonObjectBody(const HttpResponse &response) {
  std::optional<Json> body = decodeResponseJson(response);
  if (!body || !body->is_object()) return std::nullopt;
  return body;
}

std::optional<Json> rawRefusalBody(const HttpResponse &response) {
  std::optional<Json> body = jsonObjectBody(response);
  if (!body) return std::nullopt;
  // A missing "ok" does not equal false, so a 2xx body without it is no refusal.
  if (!isSuccessStatus(response.status) || readBool(*body, "ok") == false) return body;
  return std::nullopt;
}

const Json &rawAnswerData(const Json &body) {
  // The result refers into body, so body must outlive it.
  const Json *data = asObject(body, "data");
  return data ? *data : body;
}

QString rawFailureText(const HttpResult &result) {
  if (result.isErr()) return result.error().message;
  return QStringLiteral("HTTP %1").arg(result.value().status);
}

QString reportUnreadableAnswer(const std::exception &fault, const QString &context) {
  const QString text = QString::fromUtf8(fault.what());
  reportError(text, QString(), context);
  return text;
}

}  // namespace tavro
