// The branch's print queue as the stand-in keeps it: each workspace starts with two receipts another
// counter sent (one in Bengali, one opening the drawer), handed out one at a time to the print station of
// the branch asked for, and the acknowledgements it sends back; and the push unregistration.
#include "tests/support/api_standin/api_standin.h"

#include <QStringList>
#include <QUrl>

namespace tavro::test {

namespace api_standin_print_station_detail {

using Json = ApiStandin::Json;

// The success envelope of both routes and the acknowledgement below: status 200 with the payload
// under "data".
LoopbackHttpResponse printOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// The two jobs differ in shape on purpose of coverage: the first names its sale and carries a QR
// link, the second has neither but asks for two copies and the drawer. A client that needs
// "source_sale_id" or "qr_url" in every job fails on the second.
Json demoPrintJobs() {
  return Json::array(
      {Json{{"id", "pj_demo_1"},
            {"copies", 1},
            {"source_sale_id", "sale_demo_1"},
            {"doc",
             {{"width", "58mm"},
              {"lines", {"        DEMO PHARMACY", "   Counter 2 - queued receipt", "--------------------------------",
                         "Napa Extra 500mg x2       40.00", "Orsaline-N x5             25.00", "--------------------------------",
                         "TOTAL                     65.00"}},
              {"qr_url", "https://r.tavrolinde.example/demo/pj_demo_1"}}}},
       Json{{"id", "pj_demo_2"},
            {"copies", 2},
            {"doc",
             {{"width", "58mm"},
              {"lines", {"ডেমো ফার্মেসি", "কাউন্টার ৩ — অপেক্ষমাণ রসিদ", "নাপা এক্সট্রা ৫০০ মি.গ্রা. x২   ৳৪০.০০", "মোট   ৳৪০.০০"}},
              {"open_drawer", true}}}}});
}

}  // namespace api_standin_print_station_detail

// Gives a reference into state_, so what the callers erase or append changes the kept queue
// itself.
ApiStandin::Json &ApiStandin::printQueueOf(const QString &slug) {
  Json &queues = state_["print_queues"];
  const std::string key = slug.toStdString();
  // The seed depends on the workspace's key being absent, not on the queue being empty: once both
  // jobs are handed out the entry stays with an empty queue, and the demo receipts do not come
  // back.
  if (!queues.contains(key)) queues[key] = Json{{"queue", api_standin_print_station_detail::demoPrintJobs()}, {"acks", Json::array()}};
  return queues[key];
}

void ApiStandin::routePrintStation() {
  using namespace api_standin_print_station_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/print-jobs/next"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // Only the presence of branch_id is checked; the queue itself is found by the caller's
    // workspace.
    if (request.query.queryItemValue(QStringLiteral("branch_id")).isEmpty()) {
      return LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", {{"code", "validation_failed"}, {"message", "branch_id is required"}}}});
    }
    Json &queue = printQueueOf(caller.slug)["queue"];
    // An empty queue is a normal answer with a null job, not an error, so a polling station can
    // tell "nothing to print" from a failure.
    if (queue.empty()) return printOk(Json{{"job", nullptr}});
    // Handed out once; the station acknowledges it next.
    Json job = queue.front();
    // The job is copied out above first, since erasing ends the life of the element that front()
    // refers to.
    queue.erase(queue.begin());
    return printOk(Json{{"job", job}});
  });
  routeSignedIn(QStringLiteral("DELETE"), QStringLiteral("/api/notifications/push/register"),
                [](const Caller &, const LoopbackHttpRequest &) { return printOk(Json{{"removed", 0}}); });
}

// Answers the acknowledgement, whose path holds the job's id and so is matched piece by piece. No
// value means the path is not this one, which differs from a refusal.
std::optional<LoopbackHttpResponse> ApiStandin::answerPrintJobPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_print_station_detail;
  // The split comes before any decoding, so an encoded slash inside an id does not add a segment.
  const QStringList segments = request.path.split(QLatin1Char('/'));
  // "", "api", "print-jobs", <id>, "ack"
  if (request.method != QLatin1String("POST") || segments.size() != 5 || segments.at(1) != QLatin1String("api") ||
      segments.at(2) != QLatin1String("print-jobs") || segments.at(4) != QLatin1String("ack")) {
    return std::nullopt;
  }
  // The session is looked at only once the path matches; otherwise requests for other paths would
  // get a 401 from here.
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return LoopbackHttpResponse::json(401, Json{{"ok", false}, {"error", {{"code", "unauthenticated"}, {"message", "Session expired"}}}});
  Json ack = request.bodyJson();
  // A body that is a list or a plain value cannot take the string key written next, so it is
  // replaced by an empty object.
  if (!ack.is_object()) ack = Json::object();
  // The id of the path replaces an "id" the body may hold.
  ack["id"] = QUrl::fromPercentEncoding(segments.at(3).toUtf8()).toStdString();
  // Acknowledgements are kept in order of arrival without being matched to a job handed out;
  // sending one twice keeps two entries.
  printQueueOf(caller->slug)["acks"].push_back(ack);
  return printOk(Json{{"acknowledged", true}});
}

}  // namespace tavro::test
