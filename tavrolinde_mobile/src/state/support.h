// The state around the support client: ticket pages, a ticket, help article lists and an article, one
// cache entry per key; a refresh counter that every ticket list and ticket watches, raised after each
// change, so that open views reload while the caller handles the result; and the controller for the
// ticket changes and the help assistant. Signed out the lists are empty and the rest says "Not signed in".
#pragma once

#include "tavrolinde_mobile/src/net/support_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

struct SupportTicketsQuery {
  static constexpr int pageSize = 50;

  std::optional<QString> status;  // none or empty: every status
  QString search;

  bool operator==(const SupportTicketsQuery &other) const { return status == other.status && search == other.search; }
};

inline std::size_t qHash(const SupportTicketsQuery &query, std::size_t seed = 0) {
  return qHashMulti(seed, query.status.has_value(), query.status.value_or(QString()), query.search,
                    SupportTicketsQuery::pageSize);
}

struct HelpArticlesQuery {
  QString search;
  bool operator==(const HelpArticlesQuery &) const = default;
};

inline std::size_t qHash(const HelpArticlesQuery &query, std::size_t seed = 0) { return ::qHash(query.search, seed); }

enum class SupportActionErrorKind { forbidden, rateLimited, failed, noClient };

struct SupportActionError {
  SupportActionErrorKind kind = SupportActionErrorKind::failed;
  QString message;

  // "SupportActionForbidden", "SupportActionRateLimited", "SupportActionFailed", "SupportActionNoClient".
  QString typeName() const;
  bool operator==(const SupportActionError &) const = default;
};

template <class T>
using SupportActionResult = Result<T, SupportActionError>;

// What the ticket and article providers fail with: "Not signed in", or the support client's message.
class SupportProviderError : public std::runtime_error {
 public:
  explicit SupportProviderError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }

 private:
  QString message_;
};

// Starts at 0 and only grows; lives as long as the container.
extern const StateProvider<int> supportCacheBumpProvider;

// An empty page signed out. A failed load also goes to the crash log ("support.tickets_load_failed").
extern const FutureProviderFamily<SupportTicketsPage, SupportTicketsQuery> supportTicketsProvider;
// By ticket id.
extern const FutureProviderFamily<SupportTicketDetail, QString> supportTicketProvider;
// An empty list signed out. Not reloaded by the refresh counter.
extern const FutureProviderFamily<QList<HelpArticle>, HelpArticlesQuery> helpArticlesProvider;
// By article slug. Not reloaded by the refresh counter.
extern const FutureProviderFamily<HelpArticleDetail, QString> helpArticleProvider;

// One entry of the help screen's conversation: what the user asked, the assistant's answer, or a notice
// that the question failed.
enum class AssistantChatKind { question, answer, error };
struct AssistantChatTurn {
  AssistantChatKind kind = AssistantChatKind::question;
  QString text;  // the question as sent, or the reply's answer
};

// The earlier turns in order as the assistant's history: a question as ("user", text), an answer as
// ("assistant", text); error notices are left out.
QList<AssistantTurn> assistantHistoryOf(const QList<AssistantChatTurn> &chat);

class SupportActionsController {
 public:
  explicit SupportActionsController(ProviderContainerHandle container) : container_(std::move(container)) {}

  // The status the server reports.
  QCoro::Task<SupportActionResult<QString>> setStatus(QString ticketId, QString status);
  // The new message's id.
  QCoro::Task<SupportActionResult<QString>> reply(QString ticketId, QString body);
  // The ticket id.
  QCoro::Task<SupportActionResult<QString>> editTicket(QString ticketId, SupportTicketPatch patch);
  QCoro::Task<SupportActionResult<SupportTicketDetail>> createTicket(SupportTicketInput input);
  // Reloads nothing. The client sends the last 6 turns of the history.
  QCoro::Task<SupportActionResult<AssistantReply>> ask(QString question, QList<AssistantTurn> history, QString languageCode);

 private:
  std::shared_ptr<SupportClient> client() const;
  void bump() const;

  ProviderContainerHandle container_;
};

extern const Provider<std::shared_ptr<SupportActionsController>> supportActionsControllerProvider;

}  // namespace tavro
