// Which of the built-in storefront themes the workspace has chosen ("/api/tenants/me"). Applying another
// theme goes through the outbox elsewhere; this client only reads.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

// A storefront theme: its wire id, title and one-line description. Equal by wire id.
struct ThemeId {
  QString id;
  QString title;
  QString description;

  // The five themes: minimal, clinical, warm, modern, classic.
  static const QList<ThemeId> &all();
  static const ThemeId &minimal();
  // The theme whose wire id is exactly `value` (case matters); "minimal" for anything else.
  static ThemeId fromValue(const QString &value);
  // "ThemeId(" + id + ")".
  QString toString() const;
  bool operator==(const ThemeId &other) const { return id == other.id; }
};

inline size_t qHash(const ThemeId &theme, size_t seed = 0) { return qHash(theme.id, seed); }

enum class ThemesErrorKind { unauthorized, server, network, invalidPin, storage, noWorkspace, missingActor };

struct ThemesError {
  ThemesErrorKind kind = ThemesErrorKind::network;
  QString message;

  // "ThemesUnauthorizedError", "ThemesServerError", "ThemesNetworkError", "ThemesInvalidPinError",
  // "ThemesStorageError", "ThemesNoWorkspaceError", "ThemesMissingActorError".
  QString typeName() const;
  bool operator==(const ThemesError &) const = default;
};

class ThemesClient {
 public:
  explicit ThemesClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The answer's "theme_id"; "minimal" when it is missing, empty or not a text.
  QCoro::Task<Result<ThemeId, ThemesError>> getCurrentTheme();

 private:
  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<ThemesClient>> themesClientProvider;

}  // namespace tavro
