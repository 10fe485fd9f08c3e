#include "tavrolinde_mobile/src/net/users_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <exception>

namespace tavro {

QString UsersError::typeName() const {
  switch (kind) {
    case UsersErrorKind::unauthorized: return QStringLiteral("UsersUnauthorizedError");
    case UsersErrorKind::notFound: return QStringLiteral("UsersNotFoundError");
    case UsersErrorKind::forbidden: return QStringLiteral("UsersForbiddenError");
    case UsersErrorKind::validation: return QStringLiteral("UsersValidationError");
    case UsersErrorKind::server: break;
  }
  return QStringLiteral("UsersServerError");
}

OverrideManager OverrideManager::fromJson(const Json &object) {
  return OverrideManager{readString(object, "id").value_or(QString()), readString(object, "name").value_or(QString()),
                         readString(object, "role").value_or(QString())};
}

Json OverrideManager::toJson() const {
  Json object = Json::object();
  object["id"] = utf8FromQString(id);
  object["name"] = utf8FromQString(name);
  object["role"] = utf8FromQString(role);
  return object;
}

QCoro::Task<Result<QList<OverrideManager>, UsersError>> UsersClient::listOverrideManagers() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/users/override-managers"));
  if (answer.isErr()) {
    const AuthApiError &error = answer.error();
    const UsersErrorKind kind = error.isUnauthorized() ? UsersErrorKind::unauthorized
                                : error.isValidation() ? UsersErrorKind::validation
                                                       : UsersErrorKind::server;
    co_return Err(UsersError{kind, error.message(), error.code().value_or(QString())});
  }
  QList<OverrideManager> managers;
  const Json *list = asArray(answer.value(), "managers");
  if (list) {
    for (const Json &item : *list) {
      if (item.is_object()) managers.append(OverrideManager::fromJson(item));
    }
  }
  co_return Ok(std::move(managers));
}

namespace users_client_detail {

UsersError usersErrorFrom(const AuthApiError &error) {
  const QString code = error.code().value_or(QString());
  UsersErrorKind kind = UsersErrorKind::server;
  if (error.isUnauthorized()) {
    kind = UsersErrorKind::unauthorized;
  } else if (error.isValidation()) {
    kind = code == QLatin1String("not_found")   ? UsersErrorKind::notFound
           : code == QLatin1String("forbidden") ? UsersErrorKind::forbidden
                                                : UsersErrorKind::validation;
  }
  return UsersError{kind, error.message(), code};
}

// The user object of an answer: its "user" member, else "data"."user", else "data", else the answer itself.
const Json &unwrapUser(const Json &body) {
  if (const Json *user = asObject(body, "user")) return *user;
  if (const Json *data = asObject(body, "data")) {
    if (const Json *user = asObject(*data, "user")) return *user;
    return *data;
  }
  return body;
}

}  // namespace users_client_detail

User User::fromJson(const Json &object) {
  User user;
  user.id = readString(object, "id").value_or(QString());
  user.email = readString(object, "email").value_or(QString());
  user.name = readString(object, "name").value_or(QString());
  const QString role = readString(object, "role").value_or(QString());
  for (const char *known : {"owner", "admin", "pharmacist", "supervisor", "cashier"}) {
    if (role == QLatin1String(known)) user.role = role;
  }
  const std::optional<QString> grade = readString(object, "pharmacist_grade");
  if (grade == QLatin1String("A") || grade == QLatin1String("B") || grade == QLatin1String("C")) user.pharmacistGrade = grade;
  return user;
}

QCoro::Task<Result<User, UsersError>> UsersClient::getUser(QString id) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("user id"));
  if (segment.isErr()) co_return Err(users_client_detail::usersErrorFrom(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/users/") + segment.value());
  if (answer.isErr()) co_return Err(users_client_detail::usersErrorFrom(answer.error()));
  co_return Ok(User::fromJson(users_client_detail::unwrapUser(answer.value())));
}

QCoro::Task<Result<bool, UsersError>> UsersClient::setOwnPin(QString pin, std::optional<QString> currentPin) {
  try {
    Json body = Json::object();
    body["pin"] = utf8FromQString(pin);
    if (currentPin) body["current_pin"] = utf8FromQString(*currentPin);
    ApiRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = QStringLiteral("/api/users/me/pin");
    request.headers.set(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    request.body = dumpJsonBytes(body);
    const HttpResult result = co_await api_->send(std::move(request));
    if (result.isErr()) co_return Err(UsersError{UsersErrorKind::server, result.error().message, {}});
    const HttpResponse &response = result.value();
    if (response.status == 401) co_return Err(UsersError{UsersErrorKind::unauthorized, QStringLiteral("Unauthorized"), {}});
    const std::optional<Json> json = decodeResponseJson(response);
    const bool refused = json && json->is_object() && readBool(*json, "ok") == std::optional<bool>(false);
    if (response.status >= 200 && response.status <= 299 && !refused) co_return Ok(true);
    if (response.status >= 500 || !json || !json->is_object()) {
      co_return Err(UsersError{UsersErrorKind::server, QStringLiteral("Server error"), {}});
    }
    QString code = QStringLiteral("unknown");
    std::optional<QString> message = readString(*json, "message");
    if (const Json *error = asObject(*json, "error")) {
      code = readString(*error, "code").value_or(code);
      if (!message) message = readString(*error, "message");
    } else if (const std::optional<QString> text = readString(*json, "error")) {
      code = *text;
    }
    const QString text = message.value_or(code);
    if (code == QLatin1String("not_found")) co_return Err(UsersError{UsersErrorKind::notFound, text, code});
    if (code == QLatin1String("forbidden")) co_return Err(UsersError{UsersErrorKind::forbidden, text, code});
    co_return Err(UsersError{UsersErrorKind::validation, text, code});
  } catch (const std::exception &error) {
    co_return Err(UsersError{UsersErrorKind::server, QString::fromUtf8(error.what()), {}});
  }
}

const Provider<std::shared_ptr<UsersClient>> usersClientProvider{
    QStringLiteral("usersClientProvider"), [](Ref &ref) -> std::shared_ptr<UsersClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<UsersClient>(std::move(api));
    }};

}  // namespace tavro
