// Reading what ApiClient::send brings back for the clients that upload, download, delete or patch over the
// raw exchange: the answer's JSON object, the refusal it carries, and one text for a failed exchange.
#pragma once

#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <exception>
#include <optional>

namespace tavro {

bool isSuccessStatus(int status);

// The body as a JSON object: none when it does not declare JSON, does not parse or is no object.
std::optional<Json> jsonObjectBody(const HttpResponse &response);

// The JSON object a raw answer refuses with: the object body of an answer outside 200–299, or the object
// body of a 2xx answer whose "ok" is exactly false. None otherwise.
std::optional<Json> rawRefusalBody(const HttpResponse &response);

// The object an answer carries: its "data" when that is an object, else the whole body.
const Json &rawAnswerData(const Json &body);

// What went wrong with an exchange that brought no usable answer: "HTTP 502" for an answer outside
// 200–299, the transport's own message for a failure.
QString rawFailureText(const HttpResult &result);

// Records in the crash log, once, an answer a client could not read (a field of the wrong kind, a content
// type that is no media type) and gives the fault's text.
QString reportUnreadableAnswer(const std::exception &fault, const QString &context);

}  // namespace tavro
