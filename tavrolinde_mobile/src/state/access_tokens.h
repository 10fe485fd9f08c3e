// The shop's access tokens for its own tools: a token lets an assistant or another automation reach the
// shop's data under the scopes "mcp.read" and "mcp.write" and the permissions it carries, without a
// password. This holds the token record and its wire form, the paged list, the controller that mints and
// revokes (each sent once, never retried), the closed family of their errors, and the permission vocabulary
// a token can carry.
//
// The server issues, scopes and ends the tokens; the program never keeps a token's secret. A mint's secret
// lives only in the MintedAccessToken handed to the reveal dialog: no provider, log, breadcrumb or crash-log
// row ever holds it.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace tavro {

struct AccessToken {
  QString id;
  QString name;
  QString prefix;  // the token's first characters, so the owner can tell tokens apart
  QString scopes;  // space-separated scope words
  QStringList permissions;
  bool allowConsequential = false;
  std::optional<QDateTime> expiresAt;
  std::optional<QDateTime> lastUsedAt;
  QString status = QStringLiteral("active");  // "active", "revoked", "expired"

  // Other keys are not kept; nothing here throws for a value of the wrong kind.
  static AccessToken fromJson(const Json &object);
  // A string value trimmed; the empty text for anything else (absent, null, a number).
  static QString str(const Json &object, std::string_view key);
  // None unless a string whose trimmed form is a date-time that parses.
  static std::optional<QDateTime> dateOrNull(const Json &object, std::string_view key);

  bool isActive() const { return status == QLatin1String("active"); }
  bool seesCostPrices() const { return permissions.contains(QStringLiteral("reports.view")); }
  bool canWrite() const;

  bool operator==(const AccessToken &) const = default;
};

struct AccessTokenPage {
  QList<AccessToken> tokens;  // in server order
  bool hasMore = false;       // the server still had tokens when the loader stopped

  bool operator==(const AccessTokenPage &) const = default;
};

// What a mint answers. `token` is the whole secret, shown once.
struct MintedAccessToken {
  QString token;
  QString mcpEndpoint;  // empty when the server names none
  bool ttlClamped = false;
  AccessToken accessToken;
  std::optional<QString> replacedTokenId;
};

// What the mint sheet closes with; `permissions` already expanded by buildAccessTokenGrant.
struct AccessTokenMintRequest {
  QString name;  // trimmed
  QStringList permissions;
  bool write = false;
  bool allowConsequential = false;
  int ttlDays = 90;  // 90, 180 or 365

  bool operator==(const AccessTokenMintRequest &) const = default;
};

struct AccessTokenPreset {
  QString id;
  QStringList permissions;
  bool write = false;
};

// The sheet's ready-made choices in display order: "stock", "stockSales", "restock", "counter".
const QList<AccessTokenPreset> &accessTokenPresets();

enum class AccessTokensErrorKind { rejected, rateLimited, limitReached, notFound, offline, noWorkspace };

struct AccessTokensError {
  AccessTokensErrorKind kind = AccessTokensErrorKind::offline;
  QString message;
  QString code;  // the server's code, for a rejection

  // "AccessTokensRejected", "AccessTokensRateLimited", "AccessTokensLimitReached", "AccessTokensNotFound",
  // "AccessTokensOffline", "AccessTokensNoWorkspace".
  QString typeName() const;
  bool operator==(const AccessTokensError &) const = default;
};

template <class T>
using AccessTokensResult = Result<T, AccessTokensError>;

// Raised by the list loader when a page request failed; the earlier pages are dropped.
class AccessTokensLoadException final : public std::exception {
 public:
  explicit AccessTokensLoadException(AuthApiError error);
  const AuthApiError &error() const { return error_; }
  const char *what() const noexcept override { return what_.constData(); }

 private:
  AuthApiError error_;
  QByteArray what_;
};

// Every key a token can carry, in this order.
const QStringList &accessTokenGrantKeys();
// The cost-price permission: it lets a token see cost prices and profit.
inline constexpr const char *kCostPricePermission = "reports.view";
// The summary groups in order: "pos", "sales", "inventory", "purchasing", "customers", "reports".
const QStringList &accessTokenPermissionGroups();

// The selected keys (plus "reports.view" with the cost-price flag) in canonical order; unknown keys and
// repeats dropped.
QStringList buildAccessTokenGrant(const QStringList &selected, bool seesCostPrices);
// The groups, in their order, at least one of whose keys is among `permissions`.
QStringList permissionGroupsOf(const QStringList &permissions);

// The list of the active workspace, 100 a page and 10 pages at most; an empty page without a workspace.
// Reloads with the workspace, after every successful mint or revoke, and when watched again after it went.
extern const FutureProvider<AccessTokenPage> accessTokensProvider;

class AccessTokensController {
 public:
  explicit AccessTokensController(ProviderContainerHandle container) : container_(std::move(container)) {}

  // One POST, never retried. `replaces`: the id of the token this one takes the place of.
  QCoro::Task<AccessTokensResult<MintedAccessToken>> mint(QString name, bool write, QStringList permissions,
                                                          bool allowConsequential, int ttlDays,
                                                          std::optional<QString> replaces = std::nullopt);
  // One POST, never retried.
  QCoro::Task<AccessTokensResult<bool>> revoke(QString id);

 private:
  ProviderContainerHandle container_;
};

extern const Provider<std::shared_ptr<AccessTokensController>> accessTokensControllerProvider;

}  // namespace tavro
