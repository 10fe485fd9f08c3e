/*
 * Talks to the server's support tickets, help articles and assistant, and turns its JSON into
 * typed values. Each call that takes an id or slug makes it one path segment first, then sends,
 * maps a failure to a SupportError and decodes the answer. Ticket edits go a different way: they
 * use the raw exchange, and readEditAnswer judges status and body itself. Decoding is mostly
 * lenient, with missing fields falling back to defaults; the ticket list is stricter and fails as
 * a whole on a field of the wrong kind.
 */
#include "tavrolinde_mobile/src/net/support_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/products_client_detail.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/platform_brand.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace support_client_detail {

// A number truncated (0 none; above 99,999,999,999 milliseconds, else seconds), or an ISO-8601 text.
std::optional<qint64> timestampOf(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const std::optional<qint64> whole = readWholeNumber(*value);
    // Zero means no time, so a "last_message_at" of 0 leaves the ticket without a last message,
    // while "created_at" falls back to 0 in its callers.
    if (!whole || *whole == 0) return std::nullopt;
    // 1,700,000,000 is taken as seconds and becomes 1,700,000,000,000; a value of
    // 1,700,000,000,000 is already above the limit and stays as it is.
    return *whole > 99'999'999'999LL ? *whole : *whole * 1000;
  }
  // A text that cannot be parsed, and any other kind of value, ends as none rather than as an
  // error.
  if (const std::optional<QString> text = readString(*value)) {
    if (const std::optional<QDateTime> parsed = parseDateTimeText(*text)) return parsed->toMSecsSinceEpoch();
  }
  return std::nullopt;
}

// A string as it is, any other present value in its JSON text; none for a missing value or null.
std::optional<QString> asString(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_string()) return readString(*value);
  // An id sent as the number 42 becomes the text "42". This is why fields read this way don't fail
  // on a wrong kind, unlike those read with wireText.
  return dumpJson(*value);
}

// Chooses the text in the wanted language and falls back to the other when it is empty, then fills
// in the brand. With bengali true, bn empty and en "Returns", the result is built from "Returns";
// if both are empty, an empty text goes to the brand step.
QString pick(const QString &en, const QString &bn, const std::optional<QString> &brand, bool bengali) {
  const QString &first = bengali ? bn : en;
  const QString &second = bengali ? en : bn;
  return interpolatePlatformBrand(first.isEmpty() ? second : first, brand);
}

// In this file a code is passed only with validation errors and a status only with server errors;
// the other kinds keep the defaults, empty and 0.
SupportError errorOf(SupportErrorKind kind, QString message, QString code = {}, int status = 0) {
  return SupportError{kind, std::move(message), std::move(code), status};
}

// Two codes have a kind of their own and are dropped once mapped. Any other code, an empty one
// included, becomes a validation error that keeps it for the caller.
SupportError fromCode(const QString &code, QString message) {
  if (code == QLatin1String("not_found")) return errorOf(SupportErrorKind::notFound, std::move(message));
  if (code == QLatin1String("forbidden")) return errorOf(SupportErrorKind::forbidden, std::move(message));
  return errorOf(SupportErrorKind::validation, std::move(message), code);
}

// Sorts the API client's error into the support kinds. The same refusal can arrive as a code or as
// a status, so both routes lead to the same kinds: code "rate_limited" and status 429 each give
// rateLimited. What is neither unauthorized, validation nor server counts as network.
SupportError mapAuthError(const AuthApiError &error) {
  if (error.isUnauthorized()) return errorOf(SupportErrorKind::unauthorized, error.message());
  if (error.isValidation()) {
    const QString code = error.code().value_or(QString());
    // Must come before fromCode, which would make these two codes plain validation errors.
    if (code == QLatin1String("rate_limited") || code == QLatin1String("too_many_requests")) {
      return errorOf(SupportErrorKind::rateLimited, error.message());
    }
    return fromCode(code, error.message());
  }
  if (error.isServer()) {
    switch (error.status()) {
      case 403: return errorOf(SupportErrorKind::forbidden, error.message());
      case 404: return errorOf(SupportErrorKind::notFound, error.message());
      case 429: return errorOf(SupportErrorKind::rateLimited, error.message());
      // Only here is the server's own status kept, so a 502 arrives as a server error with status
      // 502.
      default: return errorOf(SupportErrorKind::server, error.message(), {}, error.status());
    }
  }
  return errorOf(SupportErrorKind::network, error.message());
}

// A ticket edit's answer. An error status with a JSON object is a refusal whatever its "ok" says: reading
// it as done would report a refused edit as made.
SupportResult<QString> readEditAnswer(const HttpResult &result, const char *forbiddenText, const char *member) {
  if (result.isErr()) {
    return Err(errorOf(SupportErrorKind::network, QStringLiteral("PATCH failed: ") + products_client_detail::failureText(result.error())));
  }
  const HttpResponse &response = result.value();
  const bool success = isSuccessStatus(response.status);
  // Tested before the body is read, so a 403 gives the caller's wording whatever the server wrote.
  if (response.status == 403) return Err(errorOf(SupportErrorKind::forbidden, QLatin1String(forbiddenText)));
  // An error status with nothing in the body counts as a network failure: an empty 502 gives
  // "PATCH failed: HTTP 502". An empty body with a success status goes on to the JSON check below.
  if (!success && response.body.isEmpty()) {
    return Err(errorOf(SupportErrorKind::network, QStringLiteral("PATCH failed: HTTP %1").arg(response.status)));
  }
  const std::optional<Json> body = jsonObjectBody(response);
  // The 500 is set here to mark an unreadable answer; it is not the status the server sent.
  if (!body) return Err(errorOf(SupportErrorKind::server, QStringLiteral("Response was not JSON"), {}, 500));
  // With a success status only an explicit false refuses the edit; a missing "ok" passes.
  if (!success || readBool(*body, "ok") == false) {
    const BodyRefusal refusal = readBodyRefusal(*body);
    // A refusal without a message shows its code as the message.
    return Err(fromCode(refusal.code, refusal.message.value_or(refusal.code)));
  }
  // The edit was accepted by now, so a missing member gives an empty text, not an error. Callers
  // must not take empty for failure.
  return Ok(readString(rawAnswerData(*body), member).value_or(QString()));
}

}  // namespace support_client_detail

namespace scd = support_client_detail;

std::optional<QDateTime> SupportTicket::lastMessageAt() const {
  if (!lastMessageAtMs) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch(*lastMessageAtMs, Qt::UTC);
}

// Reads one row of the ticket list. Most fields go through wireText, which throws on a wrong kind,
// so the caller has to catch WireFieldTypeError as listTickets does. The ticket number goes
// through asString and may also be sent as a number.
SupportTicket SupportTicket::fromJson(const Json &object) {
  SupportTicket ticket;
  ticket.id = wireText(object, "id").value_or(QString());
  ticket.ticketNo = scd::asString(object, "ticket_no").value_or(QString());
  ticket.subject = wireText(object, "subject").value_or(QString());
  // Falling back to the member itself keeps the default the struct declares, so that default is
  // written in one place only.
  ticket.category = wireText(object, "category").value_or(ticket.category);
  ticket.status = wireText(object, "status").value_or(ticket.status);
  ticket.lastMessageAtMs = scd::timestampOf(object, "last_message_at");
  ticket.createdAtMs = scd::timestampOf(object, "created_at").value_or(0);
  // Sent with each ticket and not kept; still held to their kinds.
  wireText(object, "priority");
  wireText(object, "branch_id");
  return ticket;
}

QString toString(SupportAuthorKind kind) {
  switch (kind) {
    case SupportAuthorKind::platform: return QStringLiteral("SupportAuthorKind.platform");
    case SupportAuthorKind::ai: return QStringLiteral("SupportAuthorKind.ai");
    case SupportAuthorKind::virarozi: break;
  }
  // Stands after the switch so that a value outside the enum also gets a name.
  return QStringLiteral("SupportAuthorKind.virarozi");
}

QDateTime SupportTicketMessage::createdAt() const { return QDateTime::fromMSecsSinceEpoch(createdAtMs, Qt::UTC); }

SupportTicketMessage SupportTicketMessage::fromJson(const Json &object) {
  SupportTicketMessage message;
  message.id = scd::asString(object, "id").value_or(QString());
  const std::optional<QString> author = scd::asString(object, "author_kind");
  // A missing or unknown author kind is taken as virarozi: "platform" and "ai" must match exactly,
  // and "Platform" would not.
  message.authorKind = author == QLatin1String("platform") ? SupportAuthorKind::platform
                       : author == QLatin1String("ai")     ? SupportAuthorKind::ai
                                                           : SupportAuthorKind::virarozi;
  message.authorLabel = scd::asString(object, "author_label");
  message.body = scd::asString(object, "body").value_or(QString());
  message.createdAtMs = scd::timestampOf(object, "created_at").value_or(0);
  return message;
}

QDateTime SupportTicketDetail::createdAt() const { return QDateTime::fromMSecsSinceEpoch(createdAtMs, Qt::UTC); }

// Reads a whole ticket with its messages in the order sent. It uses asString where the list row
// uses wireText, so a subject sent as a number is shown as text here but fails the list.
SupportTicketDetail SupportTicketDetail::fromJson(const Json &object) {
  SupportTicketDetail detail;
  detail.id = scd::asString(object, "id").value_or(QString());
  detail.ticketNo = scd::asString(object, "ticket_no").value_or(QString());
  detail.subject = scd::asString(object, "subject").value_or(QString());
  detail.category = scd::asString(object, "category").value_or(detail.category);
  detail.priority = scd::asString(object, "priority").value_or(detail.priority);
  detail.status = scd::asString(object, "status").value_or(detail.status);
  detail.createdAtMs = scd::timestampOf(object, "created_at").value_or(0);
  if (const Json *messages = asArray(object, "messages")) {
    for (const Json &item : *messages) {
      // An entry that is not an object is skipped, and the rest of the conversation is still
      // shown.
      if (item.is_object()) detail.messages.append(SupportTicketMessage::fromJson(item));
    }
  }
  return detail;
}

Json SupportTicketInput::toJson() const {
  Json body = Json::object();
  body["subject"] = jsonText(subject);
  // The local body hides the member of the same name, so this-> is needed to reach the message
  // text.
  body["body"] = jsonText(this->body);
  body["category"] = jsonText(category);
  return body;
}

// Writes only the fields that are set, so an unset one is left out instead of being sent as null.
// A field set to an empty text is still sent, and with nothing set the object is empty.
Json SupportTicketPatch::toJson() const {
  Json body = Json::object();
  if (subject) body["subject"] = jsonText(*subject);
  if (category) body["category"] = jsonText(*category);
  if (priority) body["priority"] = jsonText(*priority);
  return body;
}

QString HelpArticle::title(const std::optional<QString> &brand, bool bengali) const {
  return scd::pick(titleEn, titleBn, brand, bengali);
}

HelpArticle HelpArticle::fromJson(const Json &object) {
  HelpArticle article;
  article.id = scd::asString(object, "id").value_or(QString());
  article.slug = scd::asString(object, "slug").value_or(QString());
  article.category = scd::asString(object, "category").value_or(article.category);
  article.titleEn = scd::asString(object, "title_en").value_or(QString());
  article.titleBn = scd::asString(object, "title_bn").value_or(QString());
  article.source = scd::asString(object, "source").value_or(article.source);
  return article;
}

QString HelpArticleDetail::title(const std::optional<QString> &brand, bool bengali) const {
  return scd::pick(titleEn, titleBn, brand, bengali);
}
QString HelpArticleDetail::body(const std::optional<QString> &brand, bool bengali) const {
  return scd::pick(bodyEn, bodyBn, brand, bengali);
}

HelpArticleDetail HelpArticleDetail::fromJson(const Json &object) {
  HelpArticleDetail detail;
  detail.id = scd::asString(object, "id").value_or(QString());
  detail.category = scd::asString(object, "category").value_or(detail.category);
  detail.titleEn = scd::asString(object, "title_en").value_or(QString());
  detail.titleBn = scd::asString(object, "title_bn").value_or(QString());
  detail.bodyEn = scd::asString(object, "body_en").value_or(QString());
  detail.bodyBn = scd::asString(object, "body_bn").value_or(QString());
  detail.updatedAtMs = scd::timestampOf(object, "updated_at").value_or(0);
  return detail;
}

bool AssistantReply::isUnavailable() const {
  // Separates an assistant that could not answer from one that had no answer: a fallback for
  // "empty_answer" is not unavailable, any other stated reason is. A fallback without a reason
  // also gives false.
  return isFallback() && fallbackReason && *fallbackReason != QLatin1String("empty_answer");
}

// Every part may be missing: without "sources" the list stays empty, and without "escalate" the
// flag is false.
AssistantReply AssistantReply::fromJson(const Json &object) {
  AssistantReply reply;
  reply.answer = scd::asString(object, "answer").value_or(QString());
  if (const Json *sources = asArray(object, "sources")) {
    for (const Json &item : *sources) {
      if (item.is_object()) {
        // A source lacking its slug or title is kept with an empty text in its place, so users of
        // the list must expect empty slugs.
        reply.sources.append(AssistantSource{scd::asString(item, "slug").value_or(QString()),
                                             scd::asString(item, "title").value_or(QString())});
      }
    }
  }
  reply.escalate = readBool(object, "escalate").value_or(false);
  reply.mode = scd::asString(object, "mode").value_or(reply.mode);
  // Without a rate object the limit and the remaining count are left as the reply starts out, so
  // no figure is made up.
  if (const Json *rate = asObject(object, "rate")) {
    reply.limit = readWholeNumber(*rate, "limit");
    reply.remaining = readWholeNumber(*rate, "remaining");
  }
  reply.fallbackReason = scd::asString(object, "fallback_reason");
  return reply;
}

QString SupportError::typeName() const {
  switch (kind) {
    case SupportErrorKind::unauthorized: return QStringLiteral("SupportUnauthorizedError");
    case SupportErrorKind::notFound: return QStringLiteral("SupportNotFoundError");
    case SupportErrorKind::forbidden: return QStringLiteral("SupportForbiddenError");
    case SupportErrorKind::rateLimited: return QStringLiteral("SupportRateLimitedError");
    case SupportErrorKind::validation: return QStringLiteral("SupportValidationError");
    case SupportErrorKind::server: return QStringLiteral("SupportServerError");
    case SupportErrorKind::network: break;
  }
  return QStringLiteral("SupportNetworkError");
}

// Asks for the first page of 50 only; later tickets can be reached only by narrowing with q or
// status. An empty filter is left out of the query instead of being sent empty.
QCoro::Task<SupportResult<SupportTicketsPage>> SupportClient::listTickets(QString q, QString status) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  if (!status.isEmpty()) options.query.append({QStringLiteral("status"), status});
  if (!q.isEmpty()) options.query.append({QStringLiteral("q"), q});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/support/tickets"), std::move(options));
  if (answer.isErr()) co_return Err(scd::mapAuthError(answer.error()));
  try {
    SupportTicketsPage page;
    const Json *items = findField(answer.value(), "items");
    // Missing or null "items" means no tickets, but another kind of value is thrown as a fault, so
    // a malformed answer isn't shown as an empty list.
    if (items && !items->is_null()) {
      if (!items->is_array()) throw WireFieldTypeError("\"items\" is " + std::string(items->type_name()) + ", not a list");
      for (const Json &item : *items) {
        // One ticket with a field of the wrong kind throws and fails the whole page, tickets
        // already read included; a row that is not an object is merely skipped.
        if (item.is_object()) page.tickets.append(SupportTicket::fromJson(item));
      }
    }
    co_return Ok(std::move(page));
  } catch (const WireFieldTypeError &fault) {
    co_return Err(scd::errorOf(SupportErrorKind::server, QStringLiteral("Malformed tickets response: ") + QString::fromUtf8(fault.what()), {}, 500));
  }
}

QCoro::Task<SupportResult<SupportTicketDetail>> SupportClient::getTicket(QString id) {
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("ticket id"));
  // The refused id is an AuthApiError like any failed call, so the same mapping serves both.
  if (segment.isErr()) co_return Err(scd::mapAuthError(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/support/tickets/") + segment.value());
  if (answer.isErr()) co_return Err(scd::mapAuthError(answer.error()));
  // No catch is placed here, unlike in listTickets, since the detail is not read through wireText.
  // Reading one of its fields that way would need one.
  co_return Ok(SupportTicketDetail::fromJson(answer.value()));
}

QCoro::Task<SupportResult<SupportTicketDetail>> SupportClient::createTicket(SupportTicketInput input) {
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/support/tickets"),
                                                   input.toJson(), sentOnce);
  if (answer.isErr()) co_return Err(scd::mapAuthError(answer.error()));
  co_return Ok(SupportTicketDetail::fromJson(answer.value()));
}

// Gives back the status the server reports after the change, not the one asked for; it is empty
// when the answer holds none.
QCoro::Task<SupportResult<QString>> SupportClient::patchStatus(QString id, QString status) {
  Json body = Json::object();
  body["status"] = jsonText(status);
  return patch(std::move(id), std::move(body), "You cannot change this ticket", "status");
}

QCoro::Task<SupportResult<QString>> SupportClient::patchTicket(QString id, SupportTicketPatch changes) {
  // Here the answer's "id" is what comes back, so the caller learns that the edit went through but
  // not the new field values.
  return patch(std::move(id), changes.toJson(), "You cannot edit this ticket", "id");
}

// Shared path of both edits. It sends the raw request and passes the untouched result to
// readEditAnswer, which needs the status and body together. The two texts are held as bare
// pointers across the wait, so they must outlive the task; string literals do.
QCoro::Task<SupportResult<QString>> SupportClient::patch(QString id, Json body, const char *forbiddenText, const char *member) {
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("ticket id"));
  if (segment.isErr()) co_return Err(scd::mapAuthError(segment.error()));
  ApiRequest request = products_client_detail::jsonRequest("PATCH", QStringLiteral("/api/support/tickets/") + segment.value(), body);
  const HttpResult result = co_await api_->send(std::move(request));
  co_return scd::readEditAnswer(result, forbiddenText, member);
}

QCoro::Task<SupportResult<QString>> SupportClient::postMessage(QString id, QString text) {
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("ticket id"));
  if (segment.isErr()) co_return Err(scd::mapAuthError(segment.error()));
  Json body = Json::object();
  body["body"] = jsonText(text);
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer =
      co_await api_->postKept(QStringLiteral("/api/support/tickets/") + segment.value() + QStringLiteral("/messages"),
                              std::move(body), sentOnce);
  if (answer.isErr()) co_return Err(scd::mapAuthError(answer.error()));
  // The message is already posted at this point, so an answer without a text id still succeeds,
  // with an empty id.
  co_return Ok(readString(answer.value(), "id").value_or(QString()));
}

QCoro::Task<SupportResult<QList<HelpArticle>>> SupportClient::listArticles(QString q) {
  ApiCallOptions options;
  if (!q.isEmpty()) options.query = {{QStringLiteral("q"), q}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/help/articles"), std::move(options));
  if (answer.isErr()) co_return Err(scd::mapAuthError(answer.error()));
  QList<HelpArticle> articles;
  // More forgiving than listTickets: the articles are read only when "items" is found as an array,
  // and the list is otherwise returned empty.
  if (const Json *items = asArray(answer.value(), "items")) {
    for (const Json &item : *items) {
      if (item.is_object()) articles.append(HelpArticle::fromJson(item));
    }
  }
  co_return Ok(std::move(articles));
}

QCoro::Task<SupportResult<HelpArticleDetail>> SupportClient::getArticle(QString slug) {
  const WorkerPath segment = WorkerPaths::segment(slug, QStringLiteral("article slug"));
  if (segment.isErr()) co_return Err(scd::mapAuthError(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/help/articles/") + segment.value());
  if (answer.isErr()) co_return Err(scd::mapAuthError(answer.error()));
  co_return Ok(HelpArticleDetail::fromJson(answer.value()));
}

// Asks the assistant one question, with the recent turns as context. The client keeps no
// conversation, so the caller passes the history each time; an empty one is left out of the
// request.
QCoro::Task<SupportResult<AssistantReply>> SupportClient::ask(QString question, QList<AssistantTurn> history, QString locale) {
  Json body = Json::object();
  body["question"] = jsonText(question);
  body["locale"] = jsonText(locale);
  if (!history.isEmpty()) {
    Json turns = Json::array();
    // Sends at most the last six turns, oldest first. With 10 turns i starts at 4 and runs to 9;
    // with 3, 3 - 6 is -3 and the maximum lifts the start to 0. This relies on the size being
    // signed.
    for (qsizetype i = std::max<qsizetype>(0, history.size() - 6); i < history.size(); ++i) {
      Json turn = Json::object();
      turn["role"] = jsonText(history[i].role);
      turn["content"] = jsonText(history[i].content);
      turns.push_back(std::move(turn));
    }
    body["history"] = std::move(turns);
  }
  const ApiResult answer = co_await api_->postJson(QStringLiteral("/api/support/ai"), std::move(body));
  if (answer.isErr()) co_return Err(scd::mapAuthError(answer.error()));
  co_return Ok(AssistantReply::fromJson(answer.value()));
}

const Provider<std::shared_ptr<SupportClient>> supportClientProvider{
    QStringLiteral("supportClientProvider"), [](Ref &ref) -> std::shared_ptr<SupportClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Without an API client there is no support client either, so users of this provider must
      // check for null before calling.
      if (!api) return nullptr;
      return std::make_shared<SupportClient>(std::move(api));
    }};

}  // namespace tavro
