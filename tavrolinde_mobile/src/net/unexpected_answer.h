// An answer whose field held a JSON value of another kind than the client reads there: reported as a
// server fault (the request itself went through), never thrown on to the caller.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <type_traits>

namespace tavro {

inline QString unexpectedAnswerText(const WireFieldTypeError &error) {
  return QStringLiteral("Unexpected answer: ") + QString::fromUtf8(error.what());
}

inline AuthApiError unexpectedAnswerError(const WireFieldTypeError &error) {
  return AuthApiError::server(200, QStringLiteral("unexpected_answer"), unexpectedAnswerText(error));
}

// Runs a client's reading of an answer (`read` gives the decoded value): a field of another kind than it reads,
// whether a wire reader's WireFieldTypeError or a JSON library error of a direct read, comes back as the
// unexpected answer's server fault instead of being thrown on to the caller, whose busy controls would never
// be told the call ended.
template <class Read>
auto readAnswer(Read read) -> Result<std::invoke_result_t<Read>, AuthApiError> {
  try {
    return Ok(read());
  } catch (const WireFieldTypeError &bad) {
    return Err(unexpectedAnswerError(bad));
  } catch (const nlohmann::ordered_json::exception &bad) {
    return Err(unexpectedAnswerError(WireFieldTypeError(bad.what())));
  }
}

}  // namespace tavro
