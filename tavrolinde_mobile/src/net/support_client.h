// The support and help centre on the server: support tickets with their conversation ("/api/support/
// tickets"), help articles in English and Bengali ("/api/help/articles") and the help assistant
// ("/api/support/ai"), whose answers cite articles and may ask for escalation. Times are milliseconds since
// the epoch. The two ticket edits go over the raw exchange, read their own answers and are never retried.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct SupportTicket {
  QString id;
  QString ticketNo;
  QString subject;
  QString category = QStringLiteral("other");
  QString status = QStringLiteral("open");
  std::optional<qint64> lastMessageAtMs;
  qint64 createdAtMs = 0;

  std::optional<QDateTime> lastMessageAt() const;
  // Throws WireFieldTypeError for a member of the wrong kind.
  static SupportTicket fromJson(const Json &object);
  bool operator==(const SupportTicket &) const = default;
};

struct SupportTicketsPage {
  QList<SupportTicket> tickets;
  bool operator==(const SupportTicketsPage &) const = default;
};

enum class SupportAuthorKind { virarozi, platform, ai };
// "SupportAuthorKind.platform".
QString toString(SupportAuthorKind kind);

struct SupportTicketMessage {
  QString id;
  SupportAuthorKind authorKind = SupportAuthorKind::virarozi;
  std::optional<QString> authorLabel;
  QString body;
  qint64 createdAtMs = 0;

  QDateTime createdAt() const;
  static SupportTicketMessage fromJson(const Json &object);
  bool operator==(const SupportTicketMessage &) const = default;
};

struct SupportTicketDetail {
  QString id;
  QString ticketNo;
  QString subject;
  QString category = QStringLiteral("other");
  QString priority = QStringLiteral("normal");
  QString status = QStringLiteral("open");
  qint64 createdAtMs = 0;
  QList<SupportTicketMessage> messages;

  QDateTime createdAt() const;
  static SupportTicketDetail fromJson(const Json &object);
  bool operator==(const SupportTicketDetail &) const = default;
};

struct SupportTicketInput {
  QString subject;
  QString body;
  QString category;
  Json toJson() const;
};

// Only the members that are set are written.
struct SupportTicketPatch {
  std::optional<QString> subject;
  std::optional<QString> category;
  std::optional<QString> priority;
  Json toJson() const;
};

struct HelpArticle {
  QString id;
  QString slug;
  QString category = QStringLiteral("other");
  QString titleEn;
  QString titleBn;
  QString source = QStringLiteral("platform");

  bool isTenantSourced() const { return source == QLatin1String("tenant"); }
  // The view's language, the other one when that is empty, with the brand in place of "Tavrolinde".
  QString title(const std::optional<QString> &brand, bool bengali) const;
  static HelpArticle fromJson(const Json &object);
  bool operator==(const HelpArticle &) const = default;
};

struct HelpArticleDetail {
  QString id;
  QString category = QStringLiteral("other");
  QString titleEn;
  QString titleBn;
  QString bodyEn;
  QString bodyBn;
  qint64 updatedAtMs = 0;

  QString title(const std::optional<QString> &brand, bool bengali) const;
  QString body(const std::optional<QString> &brand, bool bengali) const;
  static HelpArticleDetail fromJson(const Json &object);
  bool operator==(const HelpArticleDetail &) const = default;
};

struct AssistantSource {
  QString slug;
  QString title;
  bool operator==(const AssistantSource &) const = default;
};

struct AssistantReply {
  QString answer;
  QList<AssistantSource> sources;
  bool escalate = false;
  QString mode = QStringLiteral("ai");  // "ai", or "fallback" when the assistant had no answer of its own
  std::optional<qint64> limit;
  std::optional<qint64> remaining;
  std::optional<QString> fallbackReason;

  bool isFallback() const { return mode == QLatin1String("fallback"); }
  // A fallback for a reason other than an empty answer.
  bool isUnavailable() const;
  static AssistantReply fromJson(const Json &object);
  bool operator==(const AssistantReply &) const = default;
};

// One earlier turn of the conversation with the assistant.
struct AssistantTurn {
  QString role;
  QString content;
};

enum class SupportErrorKind { unauthorized, notFound, forbidden, rateLimited, validation, server, network };

struct SupportError {
  SupportErrorKind kind = SupportErrorKind::network;
  QString message;
  QString code = {};  // validation
  int status = 0;  // server

  // "SupportUnauthorizedError", "SupportNotFoundError", "SupportForbiddenError", "SupportRateLimitedError",
  // "SupportValidationError", "SupportServerError", "SupportNetworkError".
  QString typeName() const;
  bool operator==(const SupportError &) const = default;
};

template <class T>
using SupportResult = Result<T, SupportError>;

class SupportClient {
 public:
  explicit SupportClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/support/tickets" with "page" 1, "limit" 50, "status" and "q" when not empty.
  QCoro::Task<SupportResult<SupportTicketsPage>> listTickets(QString q = {}, QString status = {});
  QCoro::Task<SupportResult<SupportTicketDetail>> getTicket(QString id);
  QCoro::Task<SupportResult<SupportTicketDetail>> createTicket(SupportTicketInput input);
  // PATCH {"status"}: the new status, or "" when the answer names none.
  QCoro::Task<SupportResult<QString>> patchStatus(QString id, QString status);
  // POST ".../messages" {"body"}: the new message's id, or "".
  QCoro::Task<SupportResult<QString>> postMessage(QString id, QString body);
  // PATCH with the set members: the ticket id, or "".
  QCoro::Task<SupportResult<QString>> patchTicket(QString id, SupportTicketPatch patch);
  QCoro::Task<SupportResult<QList<HelpArticle>>> listArticles(QString q = {});
  QCoro::Task<SupportResult<HelpArticleDetail>> getArticle(QString slug);
  // POST "/api/support/ai" with "question", "locale" and, when there is any, the last 6 turns, oldest first.
  QCoro::Task<SupportResult<AssistantReply>> ask(QString question, QList<AssistantTurn> history, QString locale);

 private:
  QCoro::Task<SupportResult<QString>> patch(QString id, Json body, const char *forbiddenText, const char *member);

  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<SupportClient>> supportClientProvider;

}  // namespace tavro
