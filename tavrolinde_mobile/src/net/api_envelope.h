// Reading the cloud API's answers: the response envelope of a success status, the mapping of an error status
// or a transport failure onto the AuthApiError family, and which failures are worth another attempt.
//
// The server answers with a JSON object of "ok", "data", "error" and "details". A body counts as JSON only
// when the response declares a JSON content type; an HTML page, an empty body or text that does not parse is
// "not a JSON object". A field of the wrong type ("error"."code" a number, say) never throws: the answer
// ends as a network error whose message begins "Unexpected: ".
//
// Feature clients that send through ApiClient::send (uploads, downloads) use these to map what they get.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <optional>

namespace tavro {

// A JSON object (the "data" object of the envelope, or the whole body), or the error.
using ApiResult = Result<Json, AuthApiError>;

// "application/json", "text/json" or any "…+json" media type, parameters aside.
bool declaresJsonContentType(const HttpHeaders &headers);

// The body as JSON when the response declares JSON and the body parses; none otherwise (empty included).
std::optional<Json> decodeResponseJson(const HttpResponse &response);

// A 2xx answer:
// - not a JSON object: AuthServerError 500, no code, "Response was not JSON";
// - "ok" exactly false: a refusal, AuthUnauthorizedError for "unauthenticated", "invalid_credentials" and
//   "session_expired", else AuthValidationError with code, message and the top-level "details" object;
// - otherwise Ok with the "data" object, or the whole body when "data" is not an object.
ApiResult readEnvelope(const HttpResponse &response);

// A status outside 200–299 (redirects included), by status and body.
AuthApiError mapErrorResponse(const HttpResponse &response);

// A failure of the exchange: time-outs, cancels and network failures.
AuthApiError mapTransportFailure(const HttpFailure &failure);

// The whole reading of one exchange.
ApiResult readHttpResult(const HttpResult &result);

// A 502, 503 or 504 server error that is an outage, not one of the server's real refusals sent with those
// statuses ("tenant_suspended", "totp_key_unavailable").
bool isRealCoded503(const AuthApiError &error);

// Worth another attempt for a read (or a write the server can recognise as a repeat): network failures
// and time-outs, and outages (isRealCoded503). A cancelled request is never tried again.
bool isTransient(const AuthApiError &error);

}  // namespace tavro
