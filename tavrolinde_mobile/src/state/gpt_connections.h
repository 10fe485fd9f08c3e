// The shop's live connections of AI assistants (each a family of tokens the server issued to one assistant
// client) and revoking one or all of them. The list also says how many shop access tokens are live, so that
// the page can warn that those keep working: they are a separate credential and are not revoked here.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

struct GptConnection {
  QString id;  // the token family's id
  QString appLabel;  // empty: the page shows "ChatGPT"
  QString clientId;
  QString connectedBy;
  std::optional<QDateTime> connectedAt;
  std::optional<QDateTime> lastActiveAt;

  // Texts trimmed, empty when absent or not text; dates from trimmed ISO-8601 texts, none when absent,
  // empty, not text or unparsable.
  static GptConnection fromJson(const Json &object);
  bool operator==(const GptConnection &) const = default;
};

struct GptConnectionsView {
  // The object elements of "connections" in order, those with an empty id left out.
  QList<GptConnection> connections;
  // "shop_access_tokens_live": an integer, or a number cut toward zero; none for anything else.
  std::optional<qint64> liveShopAccessTokens;

  static GptConnectionsView fromJson(const Json &data);
  bool operator==(const GptConnectionsView &) const = default;
};

struct GptRevokeOutcome {
  // False only when the answer's "instant" is the boolean false: one token already issued may then keep
  // working for up to an hour.
  bool instant = true;
  bool operator==(const GptRevokeOutcome &) const = default;
};

enum class GptConnectionsErrorKind { notFound, rejected, offline, noWorkspace };

struct GptConnectionsError {
  GptConnectionsErrorKind kind = GptConnectionsErrorKind::offline;
  QString message;
  QString code = {};  // the server's code (rejected, not found)

  // "GptConnectionsNotFound", "GptConnectionsRejected", "GptConnectionsOffline", "GptConnectionsNoWorkspace".
  QString typeName() const;
  bool operator==(const GptConnectionsError &) const = default;
};

using GptRevokeResult = Result<GptRevokeOutcome, GptConnectionsError>;

// The list could not be read; carries the API client's message.
class GptConnectionsLoadException : public std::runtime_error {
 public:
  explicit GptConnectionsLoadException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// GET "/api/gpt/connections"; an empty view without an active workspace. Disposed when unwatched; rebuilt
// with the workspace and after every successful revoke.
extern const FutureProvider<GptConnectionsView> gptConnectionsProvider;

class GptConnectionsController {
 public:
  explicit GptConnectionsController(ProviderContainerHandle container) : container_(std::move(container)) {}

  // POST "/api/gpt/connections/revoke" {"family_id": id}, sent once.
  QCoro::Task<GptRevokeResult> revokeOne(QString connectionId);
  // POST "/api/gpt/connections/revoke" {"all": true}, sent once.
  QCoro::Task<GptRevokeResult> revokeAll();

 private:
  QCoro::Task<GptRevokeResult> revoke(Json body);

  ProviderContainerHandle container_;
};

extern const Provider<std::shared_ptr<GptConnectionsController>> gptConnectionsControllerProvider;

}  // namespace tavro
