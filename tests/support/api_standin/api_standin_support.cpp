// The support desk as the stand-in keeps it: the desk's published contact ("/api/support-contact"), the
// shop's support tickets with their conversation ("/api/support/tickets", one ticket, its replies, its
// status and edits, refused to a role that does not manage tickets) and the help assistant
// ("/api/support/ai"), which answers from the help articles with their slugs as sources, at most 20
// questions per five minutes per shop. The pharmacy starts with three tickets in three states.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>

namespace tavro::test {

namespace api_standin_support_detail {

using Json = ApiStandin::Json;

// Successful answers in this file all go through here, so a client finds the payload under "data"
// beside "ok": true. Refusals carry "error" instead.
LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A missing key, a null and a value of another type all come back as an empty string. Handlers can
// therefore test for emptiness alone, and a number sent as a subject is refused just like a blank
// one.
std::string textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Falls back to 0 like textOf falls back to empty. A fractional number is cut to its whole part,
// so 2.7 reads as 2.
qint64 numberOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<qint64>() : 0;
}

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

const char *const kStatuses[] = {"open", "pending", "resolved", "closed"};
const char *const kCategories[] = {"pos", "inventory", "billing", "sync", "account", "compliance", "other"};
const char *const kPriorities[] = {"low", "normal", "high", "urgent"};

// The array is taken by reference so that its length is deduced and the lists need no end marker.
// Comparison is by content and case-sensitive: "open" matches, "Open" and an empty string do not.
template <std::size_t N>
bool oneOf(const char *const (&values)[N], const std::string &value) {
  return std::any_of(std::begin(values), std::end(values), [&](const char *known) { return value == known; });
}

// The label is a Json and not a string because an author may have no name, which is stored as
// null.
Json message(const std::string &id, const char *kind, const Json &label, const std::string &body, qint64 at) {
  return Json{{"id", id}, {"author_kind", kind}, {"author_label", label}, {"body", body}, {"created_at", at}};
}

Json ticket(int number, const char *subject, const char *category, const char *priority, const char *status, qint64 createdAt,
            Json messages) {
  // The last activity is the newest message's time, taken from the end of the array, so messages
  // must be passed oldest first. It has to be read before the array is moved into the ticket
  // below.
  const qint64 last = messages.empty() ? createdAt : numberOf(messages.back(), "created_at");
  // One number gives both names of a ticket: 4 becomes id "tkt_4" and ticket_no "1004".
  return Json{{"id", "tkt_" + std::to_string(number)}, {"ticket_no", std::to_string(1000 + number)}, {"subject", subject},
              {"category", category}, {"priority", priority}, {"status", status}, {"created_at", createdAt},
              {"last_message_at", last}, {"messages", std::move(messages)}};
}

// Times are counted back from the moment of seeding, so the tickets look recent whenever the state
// is first made. Their last messages are 1, 4 and 11 days old, which puts them in the order 1, 2,
// 3 in the list.
void seedPharmacy(Json &workspace) {
  const qint64 day = 24LL * 3600 * 1000;
  const qint64 now = nowMs();
  Json tickets = Json::array();
  tickets.push_back(ticket(1, "Receipt printer stops after the first line", "pos", "high", "open", now - 2 * day,
                           Json::array({message("msg_1", "virarozi", "Rahima Khatun",
                                                "Since this morning the counter printer cuts the receipt after the shop's name. The drawer still opens.",
                                                now - 2 * day),
                                        message("msg_2", "ai", nullptr,
                                                "Check that the paper width in Printers & hardware matches the roll (58 mm or 80 mm), then print a test page.",
                                                now - 2 * day + 60'000),
                                        message("msg_3", "platform", nullptr,
                                                "Thanks for the details. Could you send a photo of the test page? We will call you if it needs a new driver.",
                                                now - day)})));
  tickets.push_back(ticket(2, "ভ্যাট রিপোর্টে গত মাসের বিক্রি দেখাচ্ছে না", "billing", "normal", "pending", now - 5 * day,
                           Json::array({message("msg_4", "virarozi", nullptr, "মাসিক ভ্যাট রিপোর্টে ২৮ তারিখের পরের বিক্রি আসছে না।", now - 5 * day),
                                        message("msg_5", "platform", "Nusrat (Support)", "আমরা দেখছি। আপনার শাখার নাম জানাবেন?", now - 4 * day)})));
  tickets.push_back(ticket(3, "How do I add a second branch?", "account", "low", "resolved", now - 12 * day,
                           Json::array({message("msg_6", "virarozi", nullptr, "We opened a second shop in Mirpur.", now - 12 * day),
                                        message("msg_7", "platform", nullptr, "Open More → Branches → New branch. Staff can then be limited to it.",
                                                now - 11 * day)})));
  workspace["support_tickets"] = tickets;
  // The counters hold the next free number: tickets 1 to 3 and messages 1 to 7 are taken. Adding a
  // seeded ticket or message means raising these too, or new ids would repeat old ones.
  workspace["next_support_ticket"] = 4;
  workspace["next_support_message"] = 8;
}

// Works on a copy, so the conversation is dropped from the list row and stays in the stored
// ticket.
Json rowOf(const Json &known) {
  Json row = known;
  row.erase("messages");
  return row;
}

}  // namespace api_standin_support_detail

ApiStandin::Json &ApiStandin::supportStateOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  // The key's presence decides, not whether the list has entries. A shop with an empty list is not
  // filled again, and the pharmacy's edited tickets are not overwritten by the seed.
  if (!workspace.contains("support_tickets")) {
    if (slug == QLatin1String(kPharmacy)) {
      api_standin_support_detail::seedPharmacy(workspace);
    } else {
      workspace["support_tickets"] = Json::array();
      workspace["next_support_ticket"] = 1;
      workspace["next_support_message"] = 1;
    }
    save();
  }
  return workspace;
}

// Registers the fixed support paths. Paths that carry a ticket id vary, so answerSupportPath takes
// them apart instead. Both work on the same workspace through supportStateOf.
void ApiStandin::routeSupport() {
  using namespace api_standin_support_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/support-contact"), [](const Caller &, const LoopbackHttpRequest &) {
    return okData(Json{{"phone", "+880 9612-345678"},
                       {"whatsapp", "01712-345678"},
                       {"hours_en", "Saturday to Thursday, 9 am – 9 pm (Dhaka time)"},
                       {"hours_bn", "শনি থেকে বৃহস্পতিবার, সকাল ৯টা – রাত ৯টা (ঢাকা সময়)"}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/support/tickets"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // Indexing a const Json requires the key to exist. supportStateOf guarantees
    // "support_tickets", which is what makes the loop below valid for a new shop.
    const Json &workspace = supportStateOf(caller.slug);
    const std::string status = request.query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded).toStdString();
    const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
    // The limit is held between 1 and 100. A missing or non-numeric one converts to 0 and so
    // becomes 1, while 500 becomes 100.
    const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 100);
    std::vector<Json> kept;
    for (const Json &known : workspace["support_tickets"]) {
      // An empty status means no filter, and an unknown one matches no ticket and gives an empty
      // list, not an error.
      if (!status.empty() && textOf(known, "status") != status) continue;
      // A search keeps a ticket when either field contains the text: "PRINTER" finds the seeded
      // receipt ticket by subject, and "1002" finds the second by number.
      if (!q.isEmpty() && !QString::fromStdString(textOf(known, "subject")).contains(q, Qt::CaseInsensitive) &&
          !QString::fromStdString(textOf(known, "ticket_no")).contains(q)) {
        continue;
      }
      kept.push_back(rowOf(known));
    }
    // Sorting comes before the cut to limit, so the rows kept are the most recently active.
    // Tickets with equal times stay in stored order.
    std::stable_sort(kept.begin(), kept.end(), [](const Json &a, const Json &b) { return numberOf(a, "last_message_at") > numberOf(b, "last_message_at"); });
    // Starting from an array makes an empty result go out as [] and not as null.
    Json items = Json::array();
    for (std::size_t i = 0; i < kept.size() && int(i) < limit; ++i) items.push_back(kept[i]);
    // has_more compares the number of matches, not of rows sent: 3 matches with a limit of 2 give
    // true, with a limit of 3 false.
    return okData(Json{{"items", items}, {"page", 1}, {"limit", limit}, {"has_more", int(kept.size()) > limit}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/support/tickets"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    Json &workspace = supportStateOf(caller.slug);
    const Json body = request.bodyJson();
    // All the refusals come before the counters move, so a refused request uses up no ticket or
    // message number.
    if (!body.is_object()) return refused(400, "invalid_body", "Expected a JSON object");
    const QString subject = QString::fromStdString(textOf(body, "subject")).trimmed();
    const QString text = QString::fromStdString(textOf(body, "body")).trimmed();
    std::string category = textOf(body, "category");
    // Lengths are taken after trimming, so two letters padded with spaces are still too short.
    // They count UTF-16 units, not bytes, so Bengali text is not charged for its longer UTF-8
    // form.
    if (subject.size() < 3 || subject.size() > 200) return refused(400, "invalid_subject", "Subject must be 3 to 200 characters");
    if (text.isEmpty() || text.size() > 8000) return refused(400, "invalid_body", "Message must be 1 to 8000 characters");
    // A new ticket with an unknown or missing category is filed under "other". The edit in
    // answerSupportPath is stricter and refuses an unknown one.
    if (!oneOf(kCategories, category)) category = "other";
    const int number = int(numberOf(workspace, "next_support_ticket"));
    const int messageNumber = int(numberOf(workspace, "next_support_message"));
    workspace["next_support_ticket"] = number + 1;
    workspace["next_support_message"] = messageNumber + 1;
    const qint64 now = nowMs();
    // The user is const here, so the name may be indexed only once contains has confirmed it. A
    // user without one gets a null label.
    const Json label = caller.user.contains("name") ? caller.user["name"] : Json(nullptr);
    Json created = ticket(number, "", category.c_str(), "normal", "open", now,
                          Json::array({message("msg_" + std::to_string(messageNumber), "virarozi", label, text.toStdString(), now)}));
    // ticket takes its subject as a C string, so it is given an empty one and the trimmed text is
    // set here, before the copy goes into the list.
    created["subject"] = subject.toStdString();
    workspace["support_tickets"].push_back(created);
    save();
    return okData(created);
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/support/ai"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // A body that is not an object yields an empty question and gets the same refusal as a blank
    // one. This happens before the window is touched, so it costs the shop nothing.
    const QString question = QString::fromStdString(body.is_object() ? textOf(body, "question") : std::string()).trimmed();
    if (question.isEmpty()) return refused(400, "invalid_question", "Ask a question");
    const bool bengali = body.is_object() && textOf(body, "locale") == "bn";
    // Twenty questions per shop in a five-minute window.
    AssistantWindow &window = assistantWindows_[caller.slug];
    const qint64 now = nowMs();
    // The window is fixed, not sliding: it starts with the question that opens it, and the first
    // one more than 300,000 ms later starts a new one at zero.
    if (now - window.startedMs > 5 * 60 * 1000) window = AssistantWindow{now, 0};
    // The check precedes the increment, so the 20th question is answered with 0 remaining and the
    // 21st is refused. Refused questions are not counted.
    if (window.asked >= 20) return refused(429, "rate_limited", "Too many questions, wait a moment");
    ++window.asked;
    const Json rate{{"limit", 20}, {"remaining", 20 - window.asked}, {"window_seconds", 300}};
    const std::vector<std::pair<std::string, std::string>> sources = helpArticlesMatching(question);
    // These are substring tests, so "tickets" counts too. The result only sets the escalate flag
    // when articles were found; without a match escalation is always on.
    const bool wantsPerson = question.contains(QStringLiteral("human"), Qt::CaseInsensitive) ||
                             question.contains(QStringLiteral("ticket"), Qt::CaseInsensitive) ||
                             question.contains(QStringLiteral("মানুষ"));
    // The question has already been counted, so an answer without sources also lowers the
    // remaining number.
    if (sources.empty()) {
      const char *answer = bengali ? "এই প্রশ্নের জন্য কোনো সহায়িকা পাওয়া যায়নি। More → সহায়তা থেকে একটি টিকিট খুলুন, আমাদের দল সাহায্য করবে।"
                                   : "I couldn't find a guide for that. Open a support ticket from More → Support and the Tavrolinde team will help.";
      return okData(Json{{"answer", answer}, {"sources", Json::array()}, {"escalate", true}, {"mode", "fallback"},
                         {"fallback_reason", "no_match"}, {"rate", rate}});
    }
    Json cited = Json::array();
    std::string titles;
    for (const auto &[slug, title] : sources) {
      cited.push_back(Json{{"slug", slug}, {"title", title}});
      // The separator goes before each title but the first, giving "A, B" with no comma at the
      // end.
      titles += (titles.empty() ? "" : ", ") + title;
    }
    const std::string answer = bengali ? "এই সহায়িকাগুলো দেখুন: " + titles + "। প্রতিটিতে ধাপে ধাপে নির্দেশনা আছে।"
                                       : "Tavrolinde covers this in " + titles + ". Open a source below for the steps.";
    return okData(Json{{"answer", answer}, {"sources", cited}, {"escalate", wantsPerson}, {"mode", "ai"}, {"rate", rate}});
  });
}

// Returns nullopt when the path is not a ticket path, leaving the request to the caller. Once the
// path matches, there is always a response, be it a refusal. These requests do not pass through
// routeSignedIn, so the sign-in check is made here.
std::optional<LoopbackHttpResponse> ApiStandin::answerSupportPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_support_detail;
  // "", "api", "support", "tickets", id[, "messages"]: the id is one encoded segment.
  const QStringList segments = request.path.split(QLatin1Char('/'));
  // The size is tested first, which keeps the at() calls in range. "/api/support/tickets" splits
  // into 4 segments and is left to the fixed routes, a ticket's own path gives 5 and its messages
  // path 6.
  if (segments.size() < 5 || segments.size() > 6 || segments.at(1) != QLatin1String("api") || segments.at(2) != QLatin1String("support") ||
      segments.at(3) != QLatin1String("tickets")) {
    return std::nullopt;
  }
  const bool messages = segments.size() == 6;
  if (messages && segments.at(5) != QLatin1String("messages")) return std::nullopt;
  if (away_) return LoopbackHttpResponse::connectionReset();
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  // Decoding follows the split, so an encoded slash inside an id does not break it into two
  // segments.
  const std::string id = QUrl::fromPercentEncoding(segments.at(4).toUtf8()).toStdString();
  Json &workspace = supportStateOf(caller->slug);
  Json &tickets = workspace["support_tickets"];
  // Only the caller's own shop is searched, so another shop's ticket is a 404 unless this shop has
  // the same id. The lookup also precedes the method check: an unknown id gives 404 for any
  // method.
  const auto found = std::find_if(tickets.begin(), tickets.end(), [&](const Json &known) { return textOf(known, "id") == id; });
  if (found == tickets.end()) return refused(404, "not_found", "No such ticket");
  // A reference into the stored list, so the changes below need only save() and no writing back.
  Json &known = *found;
  if (!messages && request.method == QLatin1String("GET")) return okData(known);
  if (messages && request.method == QLatin1String("POST")) {
    const Json body = request.bodyJson();
    const QString text = QString::fromStdString(body.is_object() ? textOf(body, "body") : std::string()).trimmed();
    if (text.isEmpty()) return refused(400, "invalid_body", "Write a reply");
    const int number = int(numberOf(workspace, "next_support_message"));
    workspace["next_support_message"] = number + 1;
    const qint64 now = nowMs();
    const Json label = caller->user.contains("name") ? caller->user["name"] : Json(nullptr);
    known["messages"].push_back(message("msg_" + std::to_string(number), "virarozi", label, text.toStdString(), now));
    // Moves the ticket to the top of the list, which sorts on this field. It uses the same instant
    // as the message, as ticket() does for a new one.
    known["last_message_at"] = now;
    // A reply to a resolved or closed ticket opens it again, as the desk does.
    if (textOf(known, "status") != "open") known["status"] = "open";
    save();
    return okData(Json{{"id", "msg_" + std::to_string(number)}});
  }
  if (!messages && request.method == QLatin1String("PATCH")) {
    // Only edits depend on the role; reading and replying are open to each signed-in user of the
    // shop. A user without a role reads as empty and is refused.
    const std::string role = textOf(caller->user, "role");
    if (role != "owner" && role != "admin" && role != "pharmacist") {
      return refused(403, "forbidden", "Only an owner, admin or pharmacist can change a ticket");
    }
    const Json body = request.bodyJson();
    if (!body.is_object()) return refused(400, "invalid_body", "Expected a JSON object");
    // A status change is handled alone and returns at once, so other fields in the same body are
    // not applied.
    if (body.contains("status")) {
      const std::string status = textOf(body, "status");
      if (!oneOf(kStatuses, status)) return refused(400, "invalid_status", "Unknown status");
      known["status"] = status;
      save();
      return okData(Json{{"id", id}, {"status", status}});
    }
    if (body.contains("subject")) {
      const QString subject = QString::fromStdString(textOf(body, "subject")).trimmed();
      if (subject.size() < 3 || subject.size() > 200) return refused(400, "invalid_subject", "Subject must be 3 to 200 characters");
      known["subject"] = subject.toStdString();
    }
    if (body.contains("category")) {
      // A value that is not a string reads as empty, which is in none of the lists, so it is
      // refused like an unknown name.
      if (!oneOf(kCategories, textOf(body, "category"))) return refused(400, "invalid_category", "Unknown category");
      known["category"] = textOf(body, "category");
    }
    if (body.contains("priority")) {
      if (!oneOf(kPriorities, textOf(body, "priority"))) return refused(400, "invalid_priority", "Unknown priority");
      known["priority"] = textOf(body, "priority");
    }
    // One save covers the fields changed above. A body with none of the known keys still succeeds
    // and leaves the ticket as it was.
    save();
    return okData(Json{{"id", id}});
  }
  // Reached by a method the path does not take, such as GET on the messages path or DELETE on a
  // ticket.
  return refused(405, "method_not_allowed", "Method not allowed");
}

}  // namespace tavro::test
