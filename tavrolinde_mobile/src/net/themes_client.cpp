#include "tavrolinde_mobile/src/net/themes_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

const QList<ThemeId> &ThemeId::all() {
  static const QList<ThemeId> themes{
      {QStringLiteral("minimal"), QStringLiteral("Minimal"), QStringLiteral("Clean white surfaces with near-black ink. Lots of breathing room.")},
      {QStringLiteral("clinical"), QStringLiteral("Clinical"), QStringLiteral("Clean professional palette. Deep navy accent, dense info display.")},
      {QStringLiteral("warm"), QStringLiteral("Warm"), QStringLiteral("Cream surfaces and terracotta highlights. Friendly tone.")},
      {QStringLiteral("modern"), QStringLiteral("Modern"), QStringLiteral("Dark surfaces with emerald accent. Bold, contemporary look.")},
      {QStringLiteral("classic"), QStringLiteral("Classic"), QStringLiteral("Heritage ink & navy on cream. Engraved serif, hairline rules.")},
  };
  return themes;
}

const ThemeId &ThemeId::minimal() { return all().front(); }

ThemeId ThemeId::fromValue(const QString &value) {
  for (const ThemeId &theme : all()) {
    if (theme.id == value) return theme;
  }
  return minimal();
}

QString ThemeId::toString() const { return QStringLiteral("ThemeId(") + id + QLatin1Char(')'); }

QString ThemesError::typeName() const {
  switch (kind) {
    case ThemesErrorKind::unauthorized: return QStringLiteral("ThemesUnauthorizedError");
    case ThemesErrorKind::server: return QStringLiteral("ThemesServerError");
    case ThemesErrorKind::invalidPin: return QStringLiteral("ThemesInvalidPinError");
    case ThemesErrorKind::storage: return QStringLiteral("ThemesStorageError");
    case ThemesErrorKind::noWorkspace: return QStringLiteral("ThemesNoWorkspaceError");
    case ThemesErrorKind::missingActor: return QStringLiteral("ThemesMissingActorError");
    case ThemesErrorKind::network: break;
  }
  return QStringLiteral("ThemesNetworkError");
}

QCoro::Task<Result<ThemeId, ThemesError>> ThemesClient::getCurrentTheme() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/tenants/me"));
  if (answer.isErr()) {
    const AuthApiError &error = answer.error();
    const ThemesErrorKind kind = error.isUnauthorized() ? ThemesErrorKind::unauthorized
                                 : error.isServer()     ? ThemesErrorKind::server
                                                        : ThemesErrorKind::network;
    co_return Err(ThemesError{kind, error.message()});
  }
  const std::optional<QString> id = readString(answer.value(), "theme_id");
  co_return Ok(id && !id->isEmpty() ? ThemeId::fromValue(*id) : ThemeId::minimal());
}

const Provider<std::shared_ptr<ThemesClient>> themesClientProvider{
    QStringLiteral("themesClientProvider"), [](Ref &ref) -> std::shared_ptr<ThemesClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<ThemesClient>(std::move(api));
    }};

}  // namespace tavro
