// An answer whose field held a JSON value of another kind than the client reads there: reported as a
// server fault (the request itself went through), never thrown on to the caller.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <QString>

namespace tavro {

inline QString unexpectedAnswerText(const WireFieldTypeError &error) {
  return QStringLiteral("Unexpected answer: ") + QString::fromUtf8(error.what());
}

inline AuthApiError unexpectedAnswerError(const WireFieldTypeError &error) {
  return AuthApiError::server(200, QStringLiteral("unexpected_answer"), unexpectedAnswerText(error));
}

}  // namespace tavro
