/*
 * Loads support tickets and help articles for the views, and carries out the actions on them. The
 * loaders throw SupportProviderError, while the controller returns its failures as values with a
 * kind the caller can branch on. The two sides meet in supportCacheBumpProvider: the ticket
 * loaders watch it, and each action that changed a ticket raises it. Help articles do not watch
 * it, so ticket actions leave them loaded. Both sides take the same support client, and its
 * absence means nobody is signed in.
 */
#include "tavrolinde_mobile/src/state/support.h"

#include "tavrolinde_mobile/src/services/report_error.h"

namespace tavro {

namespace support_state_detail {

const QString kNotSignedIn = QStringLiteral("Not signed in");

// Only forbidden and rateLimited keep a kind of their own; all other kinds become failed. The
// client's message is kept in each case, so the detail survives in the text.
SupportActionError actionErrorOf(const SupportError &error) {
  switch (error.kind) {
    case SupportErrorKind::forbidden: return SupportActionError{SupportActionErrorKind::forbidden, error.message};
    case SupportErrorKind::rateLimited: return SupportActionError{SupportActionErrorKind::rateLimited, error.message};
    default: break;
  }
  return SupportActionError{SupportActionErrorKind::failed, error.message};
}

SupportActionError noClient() { return SupportActionError{SupportActionErrorKind::noClient, kNotSignedIn}; }

// Without a client this is an empty page and not an error, whereas loadTicket throws: a list can
// be shown empty, but one ticket has no empty form.
QCoro::Task<SupportTicketsPage> loadTickets(Ref ref, SupportTicketsQuery query) {
  (void)ref.watch(supportCacheBumpProvider);
  const std::shared_ptr<SupportClient> client = ref.watch(supportClientProvider);
  if (!client) co_return SupportTicketsPage{};
  // A query without a status sends the empty text in its place.
  const SupportResult<SupportTicketsPage> page = co_await client->listTickets(query.search, query.status.value_or(QString()));
  if (page.isErr()) {
    const SupportError &error = page.error();
    // The ticket list is the only load here that writes its failure to the crash log; the other
    // three only throw.
    reportError(error.typeName() + QStringLiteral(": ") + error.message, QString(), QStringLiteral("support.tickets_load_failed"));
    throw SupportProviderError(error.message);
  }
  co_return page.value();
}

// Watches the bump as the list does, so after a reply or an edit the open ticket and the list both
// reload.
QCoro::Task<SupportTicketDetail> loadTicket(Ref ref, QString id) {
  (void)ref.watch(supportCacheBumpProvider);
  const std::shared_ptr<SupportClient> client = ref.watch(supportClientProvider);
  if (!client) throw SupportProviderError(kNotSignedIn);
  const SupportResult<SupportTicketDetail> ticket = co_await client->getTicket(std::move(id));
  if (ticket.isErr()) throw SupportProviderError(ticket.error().message);
  co_return ticket.value();
}

// Watches the client but not the bump, so a changed client reloads the articles and a ticket
// action does not. No client gives an empty list, as with the tickets.
QCoro::Task<QList<HelpArticle>> loadArticles(Ref ref, HelpArticlesQuery query) {
  const std::shared_ptr<SupportClient> client = ref.watch(supportClientProvider);
  if (!client) co_return QList<HelpArticle>{};
  const SupportResult<QList<HelpArticle>> articles = co_await client->listArticles(query.search);
  if (articles.isErr()) throw SupportProviderError(articles.error().message);
  co_return articles.value();
}

QCoro::Task<HelpArticleDetail> loadArticle(Ref ref, QString slug) {
  const std::shared_ptr<SupportClient> client = ref.watch(supportClientProvider);
  if (!client) throw SupportProviderError(kNotSignedIn);
  const SupportResult<HelpArticleDetail> article = co_await client->getArticle(std::move(slug));
  if (article.isErr()) throw SupportProviderError(article.error().message);
  co_return article.value();
}

}  // namespace support_state_detail

namespace ssd = support_state_detail;

// The switch has no default, and failed breaks out to the last return, so a compiler that checks
// enum switches can point out a kind added later without a name.
QString SupportActionError::typeName() const {
  switch (kind) {
    case SupportActionErrorKind::forbidden: return QStringLiteral("SupportActionForbidden");
    case SupportActionErrorKind::rateLimited: return QStringLiteral("SupportActionRateLimited");
    case SupportActionErrorKind::noClient: return QStringLiteral("SupportActionNoClient");
    case SupportActionErrorKind::failed: break;
  }
  return QStringLiteral("SupportActionFailed");
}

// The number itself means nothing; only its change makes the watching loaders run again.
const StateProvider<int> supportCacheBumpProvider{QStringLiteral("supportCacheBumpProvider"), [](Ref &) { return 0; }};

const FutureProviderFamily<SupportTicketsPage, SupportTicketsQuery> supportTicketsProvider{
    QStringLiteral("supportTicketsProvider"),
    [](Ref ref, SupportTicketsQuery query) { return ssd::loadTickets(std::move(ref), std::move(query)); }, Lifetime::autoDispose};

const FutureProviderFamily<SupportTicketDetail, QString> supportTicketProvider{
    QStringLiteral("supportTicketProvider"), [](Ref ref, QString id) { return ssd::loadTicket(std::move(ref), std::move(id)); },
    Lifetime::autoDispose};

const FutureProviderFamily<QList<HelpArticle>, HelpArticlesQuery> helpArticlesProvider{
    QStringLiteral("helpArticlesProvider"),
    [](Ref ref, HelpArticlesQuery query) { return ssd::loadArticles(std::move(ref), std::move(query)); }, Lifetime::autoDispose};

const FutureProviderFamily<HelpArticleDetail, QString> helpArticleProvider{
    QStringLiteral("helpArticleProvider"),
    [](Ref ref, QString slug) { return ssd::loadArticle(std::move(ref), std::move(slug)); }, Lifetime::autoDispose};

// Turns the chat as shown into the turns sent along with the next question. Errors are left out
// because neither side said them: question, error, question gives two "user" turns in a row.
QList<AssistantTurn> assistantHistoryOf(const QList<AssistantChatTurn> &chat) {
  QList<AssistantTurn> history;
  for (const AssistantChatTurn &turn : chat) {
    switch (turn.kind) {
      case AssistantChatKind::question: history.append(AssistantTurn{QStringLiteral("user"), turn.text}); break;
      case AssistantChatKind::answer: history.append(AssistantTurn{QStringLiteral("assistant"), turn.text}); break;
      case AssistantChatKind::error: break;
    }
  }
  return history;
}

// Looks the client up afresh for each action, so the controller follows a change of client without
// being rebuilt. A container that is gone gives null as well, which the actions report as
// noClient.
std::shared_ptr<SupportClient> SupportActionsController::client() const {
  ProviderContainer *container = container_.get();
  return container ? container->read(supportClientProvider) : nullptr;
}

// After the client's Ok and before the result goes back, so the views reload while the caller handles it.
void SupportActionsController::bump() const {
  // The container is looked up again because it may have gone while the request was under way;
  // then there are no views to reload and nothing happens.
  if (ProviderContainer *container = container_.get()) container->update(supportCacheBumpProvider, [](int value) { return value + 1; });
}

// The pattern of all the ticket actions: no client ends in noClient before anything is sent, an
// error is mapped and leaves the views alone, and only an accepted change bumps. The controller is
// used after the wait, so its owner must keep it until the task ends.
QCoro::Task<SupportActionResult<QString>> SupportActionsController::setStatus(QString ticketId, QString status) {
  const std::shared_ptr<SupportClient> support = client();
  if (!support) co_return Err(ssd::noClient());
  const SupportResult<QString> answer = co_await support->patchStatus(std::move(ticketId), std::move(status));
  if (answer.isErr()) co_return Err(ssd::actionErrorOf(answer.error()));
  bump();
  co_return Ok(answer.value());
}

QCoro::Task<SupportActionResult<QString>> SupportActionsController::reply(QString ticketId, QString body) {
  const std::shared_ptr<SupportClient> support = client();
  if (!support) co_return Err(ssd::noClient());
  const SupportResult<QString> answer = co_await support->postMessage(std::move(ticketId), std::move(body));
  if (answer.isErr()) co_return Err(ssd::actionErrorOf(answer.error()));
  bump();
  co_return Ok(answer.value());
}

QCoro::Task<SupportActionResult<QString>> SupportActionsController::editTicket(QString ticketId, SupportTicketPatch patch) {
  const std::shared_ptr<SupportClient> support = client();
  if (!support) co_return Err(ssd::noClient());
  const SupportResult<QString> answer = co_await support->patchTicket(std::move(ticketId), std::move(patch));
  if (answer.isErr()) co_return Err(ssd::actionErrorOf(answer.error()));
  bump();
  co_return Ok(answer.value());
}

// The bump makes the ticket lists pick up the new ticket, while the caller gets its detail
// straight from the answer and need not load it again.
QCoro::Task<SupportActionResult<SupportTicketDetail>> SupportActionsController::createTicket(SupportTicketInput input) {
  const std::shared_ptr<SupportClient> support = client();
  if (!support) co_return Err(ssd::noClient());
  const SupportResult<SupportTicketDetail> answer = co_await support->createTicket(std::move(input));
  if (answer.isErr()) co_return Err(ssd::actionErrorOf(answer.error()));
  bump();
  co_return Ok(answer.value());
}

// Does not bump, so a chat with the assistant does not reload the ticket views. The history is
// sent as given; assistantHistoryOf builds it from the chat.
QCoro::Task<SupportActionResult<AssistantReply>> SupportActionsController::ask(QString question, QList<AssistantTurn> history,
                                                                              QString languageCode) {
  const std::shared_ptr<SupportClient> support = client();
  if (!support) co_return Err(ssd::noClient());
  const SupportResult<AssistantReply> answer =
      co_await support->ask(std::move(question), std::move(history), std::move(languageCode));
  if (answer.isErr()) co_return Err(ssd::actionErrorOf(answer.error()));
  co_return Ok(answer.value());
}

// The controller gets a handle and not a reference, which lets it find out after a wait that the
// container is gone. Nothing is watched here, so neither a bump nor a new client replaces the
// controller.
const Provider<std::shared_ptr<SupportActionsController>> supportActionsControllerProvider{
    QStringLiteral("supportActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<SupportActionsController>(ref.container().handle()); }};

}  // namespace tavro
