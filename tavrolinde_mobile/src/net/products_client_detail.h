// What the products client's source files share: the raw exchange's request and the reading of its answer.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/products_client.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro::products_client_detail {

// The transport's own text of a failure, or a plain one by its kind.
QString failureText(const HttpFailure &failure);
QString statusText(int status);
bool isSuccess(int status);

// A request with a JSON body (none: no body).
ApiRequest jsonRequest(const char *method, QString path, const std::optional<Json> &body);

// The answer of a raw exchange whose body the client reads itself: the JSON object of a 2xx answer, or a
// refusal read from an error answer's JSON object; a failure without such a body is a network error with
// `timeoutPrefix` (time-outs) or `failPrefix` before its description.
// `errorPageIsServers`: an error status whose body is no JSON object (a proxy's page) is the server's failure,
// "Response was not JSON", rather than a failure named by its status after `failPrefix`.
ProductsResult<Json> readRawAnswer(const HttpResult &result, const QString &timeoutPrefix, const QString &failPrefix,
                                   bool errorPageIsServers = false);

// The answer's "data" object, or the body itself.
const Json &payloadOf(const Json &body);

// A text field trimmed; none when absent, not text or blank.
std::optional<QString> trimmedOrNone(const Json &object, const char *key);

Json textArray(const QStringList &texts);

}  // namespace tavro::products_client_detail
