// An API client failure thrown out of a future provider, so that its watchers see the error's message and
// readers that care can still look at the error itself.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"

#include <stdexcept>

namespace tavro {

class ApiErrorException : public std::runtime_error {
 public:
  explicit ApiErrorException(AuthApiError error)
      : std::runtime_error(error.message().toStdString()), error_(std::move(error)) {}
  const AuthApiError &error() const { return error_; }

 private:
  AuthApiError error_;
};

}  // namespace tavro
