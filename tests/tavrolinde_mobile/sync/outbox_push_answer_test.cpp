// What a push's reply means, from the reply alone: the reply as a whole (status and body) and then each pushed row
// by the answer's lists, as tables of cases. The drain tests drive the same decisions through a loopback server;
// these pin every shape a reply can take, the malformed ones included, without a network or a database.
#include "tavrolinde_mobile/src/sync/push_answer.h"
#include "tavrolinde_mobile/src/sync/push_follow_ups.h"
#include "tavrolinde_mobile/src/sync/push_request.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavro {
namespace {

// A reply that arrived is an Ok result whatever its status, so a 401 or a 503 built here reaches
// the classifier as a value; noAnswer() below takes the error side.
HttpResult answerOf(int status, const QByteArray &body) {
  HttpResponse response;
  response.status = status;
  response.body = body;
  return Ok(response);
}

// Kind and phase are fixed because the cases vary the message alone: a text must come back as the
// error as it stands, an empty one must be replaced by "network_error".
HttpResult noAnswer(const QString &message) {
  return Err(HttpFailure{HttpFailureKind::timeout, HttpTimeoutPhase::receive, message});
}

// The cases fix an order of decisions: a missing reply first, then the status, and the body's
// envelope just for a 2xx. {"ok":false} shows it: with 200 it fails the rows as envelope_not_ok,
// with 401 it holds them as an auth refusal, with 429 as a busy server, and with 422 it counts as
// a refusal that may be split.
TEST(OutboxPushReply, EachStatusAndBodyGetsItsMarkCauseAndError) {
  using M = PushRowsMark;
  using C = PushReplyCause;
  struct Case {
    const char *what;
    HttpResult reply;
    bool deviceMode;
    // Changes the outcome for 401 and 403: in device mode the error ends in the code found in the
    // body, otherwise in the bare status, as in "operator_auth_403".
    bool splittable;
    // Matters once the server refuses the request itself: a 422 gives split when this is true and
    // fail when it is false. A 403 is held even for a splittable batch, since smaller pushes would
    // carry the same credentials.
    M mark;
    C cause;
    QString lastError;
    // Filled for a device auth refusal and empty otherwise. The code is "error" as a text or
    // "error.code", and "unknown" when the body offers neither, so "<html/>" gives
    // "device_auth_unknown".
    QString deviceCode;
  };
  // Replies that say nothing about the rows (no connection, a page instead of JSON, 408, 429, 5xx,
  // refused credentials) hold them. A JSON object whose "ok" is not the boolean true fails them,
  // as does the refusal of a push that cannot be split. So "ok":"true" as a text is a failure,
  // while a truncated object is a hold.
  const Case cases[] = {
      {"time-out", noAnswer(QStringLiteral("Receive timed out")), false, true, M::hold, C::unreachable,
       "Receive timed out", ""},
      {"transport failure without a text", noAnswer(QString()), true, true, M::hold, C::unreachable, "network_error", ""},
      {"HTML page in front of the server", answerOf(200, "<html>blocked</html>"), false, true, M::hold, C::nonJsonBody,
       "non_json_body", ""},
      {"JSON but not an object", answerOf(200, R"([{"ok":true}])"), false, true, M::hold, C::nonJsonBody,
       "non_json_body", ""},
      {"no content", answerOf(204, ""), false, true, M::hold, C::nonJsonBody, "non_json_body", ""},
      {"truncated object", answerOf(200, R"({"ok":true,"data":{)"), false, true, M::hold, C::nonJsonBody,
       "non_json_body", ""},
      {"ok false", answerOf(200, R"({"ok":false})"), false, true, M::fail, C::envelopeNotOk, "envelope_not_ok", ""},
      {"ok as text", answerOf(200, R"({"ok":"true"})"), false, true, M::fail, C::envelopeNotOk, "envelope_not_ok", ""},
      {"ok missing", answerOf(200, R"({"data":{"records":[]}})"), true, true, M::fail, C::envelopeNotOk,
       "envelope_not_ok", ""},
      {"ok true", answerOf(200, R"({"ok":true})"), false, true, M::judge, C::answered, "", ""},
      {"ok true on another 2xx", answerOf(201, R"({"ok":true,"data":{}})"), true, false, M::judge, C::answered, "", ""},
      {"operator 401", answerOf(401, R"({"ok":false})"), false, true, M::hold, C::operatorAuthRefused,
       "operator_auth_401", ""},
      {"operator 403 is never split", answerOf(403, "denied"), false, true, M::hold, C::operatorAuthRefused,
       "operator_auth_403", ""},
      {"device 401 with a text code", answerOf(401, R"({"error":"device_revoked"})"), true, true, M::hold,
       C::deviceAuthRefused, "device_auth_device_revoked", "device_revoked"},
      {"device 403 with a nested code", answerOf(403, R"({"error":{"code":"device_repair_required"}})"), true, false,
       M::hold, C::deviceAuthRefused, "device_auth_device_repair_required", "device_repair_required"},
      {"device 401 with a page", answerOf(401, "<html/>"), true, true, M::hold, C::deviceAuthRefused,
       "device_auth_unknown", "unknown"},
      {"request timeout", answerOf(408, ""), false, true, M::hold, C::serverBusy, "http_408", ""},
      {"rate limit", answerOf(429, R"({"ok":false})"), true, true, M::hold, C::serverBusy, "http_429", ""},
      {"server error", answerOf(500, ""), false, true, M::hold, C::serverBusy, "http_500", ""},
      {"outage", answerOf(503, "<html/>"), false, false, M::hold, C::serverBusy, "http_503", ""},
      {"refusal of a batch", answerOf(422, R"({"ok":false})"), false, true, M::split, C::refused, "http_422", ""},
      {"refusal of a single row", answerOf(422, R"({"ok":false})"), false, false, M::fail, C::refused, "http_422", ""},
      {"bad request of a device batch", answerOf(400, ""), true, true, M::split, C::refused, "http_400", ""},
      {"not found", answerOf(404, ""), false, false, M::fail, C::refused, "http_404", ""},
      {"redirect is not followed", answerOf(302, ""), false, false, M::fail, C::refused, "http_302", ""},
  };
  for (const Case &c : cases) {
    const PushReplyVerdict verdict = classifyPushReply(c.reply, c.deviceMode, c.splittable);
    // EXPECT with the case's label lets the loop go on after a mismatch, so one run names each
    // case that differs.
    EXPECT_EQ(verdict.mark, c.mark) << c.what;
    EXPECT_EQ(verdict.cause, c.cause) << c.what;
    EXPECT_EQ(verdict.lastError, c.lastError) << c.what;
    EXPECT_EQ(verdict.deviceCode, c.deviceCode) << c.what;
    // The parsed answer travels with a judge verdict and with no other: {"ok":false} is a readable
    // object too, yet its verdict must carry none.
    EXPECT_EQ(verdict.answer.has_value(), c.mark == M::judge) << c.what;
    // Without a reply the verdict reports status 0. isOk() is asked first, since an Err has no
    // response to read.
    EXPECT_EQ(verdict.status, c.reply.isOk() ? c.reply.value().status : 0) << c.what;
  }
}

// The envelope is passed on whole, "ok" and "data" included, because judgePushAnswer() takes that
// same shape and finds the lists in it.
TEST(OutboxPushReply, AJudgedReplyCarriesTheAnswerObjectAsSent) {
  const PushReplyVerdict verdict =
      classifyPushReply(answerOf(200, R"({"ok":true,"data":{"records":[{"local_id":"a"}]}})"), false, true);
  ASSERT_TRUE(verdict.answer);
  EXPECT_EQ((*verdict.answer)["data"]["records"][0]["local_id"], "a");
}

// Without a key the row is a record of its own, named by its local id, so rows do not hold each
// other up by accident. A shared recordKey makes rows steps of one record; afterKey makes a row
// depend on another record.
OutboxRecord pushedRow(qint64 id, const QString &localId, const QString &kind = QStringLiteral("customer.create"),
                       const QString &recordKey = QString(), const QString &afterKey = QString()) {
  OutboxRecord row;
  row.id = id;
  row.localId = localId;
  row.kind = kind;
  row.payloadJson = QStringLiteral("{}");
  row.recordKey = recordKey.isEmpty() ? localId : recordKey;
  row.afterKey = afterKey;
  return row;
}

// Both lists go in as given, whatever they contain, which lets the malformed cases pass entries
// that are not objects.
Json answerWith(const Json &records, const Json &rejected) {
  return Json{{"ok", true}, {"data", {{"records", records}, {"rejected_records", rejected}}}};
}

// One row is judged against one answer at a time. A rejected entry wins over an accepted one, and
// the reason and the "retriable" flag then pick the verdict. A row in neither list is judged by
// its streak: 0 or 1 earlier misses hold it, 2 make this the third, which counts.
TEST(OutboxPushAnswer, EachRowIsJudgedByTheEntryTheAnswerGivesIt) {
  using V = PushRowVerdict;
  struct Case {
    const char *what;
    QString kind;         // the row's kind
    Json accepted;        // its entry in "records" (without the local id), or null
    Json rejected;        // its entry in "rejected_records" (without the local id), or null
    int streakBefore;     // drains in a row the answer already left it out
    V verdict;
    QString lastError;
    // Compared as a whole optional, so nullopt demands that no event is raised: that goes for an
    // accepted row, a left-out row and a sale still in progress.
    std::optional<RejectedRecord> event;  // its local id is filled below
  };
  const QString cc = QStringLiteral("customer.create");
  // A refund has a rule of its own: a final refusal such as bad_total parks it, where a customer
  // row is refused. A retriable refusal gives the same verdict for both kinds.
  const QString refund = QStringLiteral("sale.refund");
  const auto event = [](const QString &kind, const QString &reason, std::optional<QString> message = std::nullopt) {
    return std::optional<RejectedRecord>(RejectedRecord{kind, reason, std::move(message)});
  };
  // "retriable" has to be the boolean true, so "true" as a text leaves stock_locked final;
  // forbidden ignores the flag, and sale_in_progress without it is an ordinary refusal. An empty
  // reason reads as "rejected" and an empty kind falls back to the row's own. Details that are an
  // object are appended to the error after U+001F as compact JSON; a text there is dropped.
  const Case cases[] = {
      {"accepted", cc, Json{{"kind", "customer.create"}}, nullptr, 1, V::sent, "", std::nullopt},
      {"accepted as kind unknown", cc, Json{{"kind", "unknown"}}, nullptr, 0, V::refused, "rejected:kind_unknown",
       event("unknown", "kind_unknown", "Worker reported kind=unknown in applied[]; treating as rejection")},
      {"left out once", cc, nullptr, nullptr, 0, V::missingHeld, "missing_in_answer", std::nullopt},
      {"left out a second time", cc, nullptr, nullptr, 1, V::missingHeld, "missing_in_answer", std::nullopt},
      {"left out a third time", cc, nullptr, nullptr, 2, V::missingCounted, "missing_in_answer", std::nullopt},
      {"sale in progress", cc, nullptr, Json{{"reason", "sale_in_progress"}, {"retriable", true}}, 0, V::saleInProgress,
       "sale_in_progress", std::nullopt},
      {"sale in progress for good", cc, nullptr, Json{{"reason", "sale_in_progress"}}, 0, V::refused,
       "rejected:sale_in_progress", event(cc, "sale_in_progress")},
      {"forbidden, even when retriable", cc, nullptr,
       Json{{"reason", "forbidden"}, {"retriable", true}, {"message", "no rights"}}, 0, V::forbidden, "rejected:forbidden",
       event(cc, "forbidden", QStringLiteral("no rights"))},
      {"retriable", cc, nullptr, Json{{"reason", "stock_locked"}, {"retriable", true}}, 0, V::retriable,
       "rejected:stock_locked", event(cc, "stock_locked")},
      {"retriable as text is final", cc, nullptr, Json{{"reason", "stock_locked"}, {"retriable", "true"}}, 0, V::refused,
       "rejected:stock_locked", event(cc, "stock_locked")},
      {"parked with its details", cc, nullptr, Json{{"reason", "already_voided"}, {"details", {{"sale", "s1"}}}}, 0,
       V::parked, QStringLiteral("rejected:already_voided\u001F{\"sale\":\"s1\"}"), event(cc, "already_voided")},
      {"parked duplicate chassis", cc, nullptr, Json{{"reason", "vin_already_exists"}}, 0, V::parked,
       "rejected:vin_already_exists", event(cc, "vin_already_exists")},
      {"final", cc, nullptr, Json{{"reason", "bad_total"}, {"kind", "customer"}}, 0, V::refused, "rejected:bad_total",
       event("customer", "bad_total")},
      {"details that are not an object", cc, nullptr, Json{{"reason", "bad_total"}, {"details", "oops"}}, 0, V::refused,
       "rejected:bad_total", event(cc, "bad_total")},
      {"no reason and an empty kind", cc, nullptr, Json{{"reason", ""}, {"kind", ""}}, 0, V::refused,
       "rejected:rejected", event(cc, "rejected")},
      {"a refund refused for good parks", refund, nullptr, Json{{"reason", "bad_total"}}, 0, V::parked,
       "rejected:bad_total", event(refund, "bad_total")},
      {"a refund refused for now is counted", refund, nullptr, Json{{"reason", "stock_locked"}, {"retriable", true}}, 0,
       V::retriable, "rejected:stock_locked", event(refund, "stock_locked")},
      {"rejected and accepted: rejected", cc, Json{{"kind", "customer.create"}, {"server_id", "srv"}},
       Json{{"reason", "bad_total"}}, 0, V::refused, "rejected:bad_total", event(cc, "bad_total")},
  };
  for (const Case &c : cases) {
    const OutboxRecord row = pushedRow(7, QStringLiteral("r1"), c.kind);
    // Both start as arrays, so a null entry in the case gives a list that is present but empty;
    // missing and mistyped lists have a test of their own below.
    Json records = Json::array();
    Json rejected = Json::array();
    if (!c.accepted.is_null()) {
      Json entry = c.accepted;
      entry["local_id"] = "r1";
      records.push_back(entry);
    }
    if (!c.rejected.is_null()) {
      Json entry = c.rejected;
      entry["local_id"] = "r1";
      rejected.push_back(entry);
    }
    QHash<QString, int> streaks;
    // A row with no earlier miss has no entry in the hash at all, rather than a stored 0.
    if (c.streakBefore > 0) streaks.insert(QStringLiteral("r1"), c.streakBefore);
    const PushAnswerJudgement judgement = judgePushAnswer(answerWith(records, rejected), {row}, streaks);
    // The pushed row gets a judgement even when the answer does not mention it, and the reads of
    // rows[0] below depend on that.
    ASSERT_EQ(judgement.rows.size(), 1) << c.what;
    const PushRowJudgement &judged = judgement.rows[0];
    EXPECT_EQ(judged.rowId, 7) << c.what;
    EXPECT_EQ(judged.verdict, c.verdict) << c.what;
    EXPECT_EQ(judged.lastError, c.lastError) << c.what;
    std::optional<RejectedRecord> expected = c.event;
    if (expected) expected->localId = QStringLiteral("r1");
    EXPECT_EQ(judged.event, expected) << c.what;
    const bool leftOut = c.verdict == V::missingHeld || c.verdict == V::missingCounted;
    // value() gives 0 for an absent key, so a streak may end by removal or by reset. Left out with
    // 2 misses before, the row must now stand at 3; accepted with 1 before, at 0.
    EXPECT_EQ(judgement.missingStreak.value(QStringLiteral("r1")), leftOut ? c.streakBefore + 1 : 0) << c.what;
  }
}

TEST(OutboxPushAnswer, MalformedListsAndEntriesCountAsLeavingTheRowOut) {
  const OutboxRecord row = pushedRow(1, QStringLiteral("r1"));
  // From the outside in: no "data", "data" as an array, the lists as a text and as a single
  // object, entries that are not objects, then objects whose local id is empty or a number. The
  // single object even names r1, but outside an array it does not count.
  const Json cases[] = {
      Json{{"ok", true}},
      Json{{"ok", true}, {"data", Json::array()}},
      Json{{"ok", true}, {"data", {{"records", "r1"}, {"rejected_records", {{"local_id", "r1"}}}}}},
      answerWith(Json::array({"r1", 1, nullptr}), Json::array({"r1"})),
      answerWith(Json::array({{{"local_id", ""}}}), Json::array({{{"local_id", 5}, {"reason", "bad"}}})),
  };
  for (const Json &answer : cases) {
    // The empty hash means no earlier miss, hence missingHeld; two earlier ones would turn a
    // further miss into missingCounted.
    const PushAnswerJudgement judgement = judgePushAnswer(answer, {row}, {});
    ASSERT_EQ(judgement.rows.size(), 1) << answer.dump();
    EXPECT_EQ(judgement.rows[0].verdict, PushRowVerdict::missingHeld) << answer.dump();
    EXPECT_TRUE(judgement.learned.isEmpty()) << answer.dump();
  }
}

// A refused step decides for what hangs on it. t-create is refused for itself; t-send shares its
// record key and booking names that key as its afterKey, so their own bad_total entries are set
// aside and both wait.
TEST(OutboxPushAnswer, LaterStepsOfARefusedRecordOnlyWaitAndTheMarksGroupTheVerdicts) {
  const QString transfer = QStringLiteral("transfer:t1");
  const QList<OutboxRecord> rows{
      pushedRow(1, QStringLiteral("t-create"), QStringLiteral("transfer.create"), transfer),
      pushedRow(2, QStringLiteral("t-send"), QStringLiteral("transfer.send"), transfer),
      pushedRow(3, QStringLiteral("booking"), QStringLiteral("booking.create"), QString(), transfer),
      pushedRow(4, QStringLiteral("c1")),
      pushedRow(5, QStringLiteral("c2")),
      pushedRow(6, QStringLiteral("c3")),
  };
  // c3 is in neither list, which gives the held mark below. c2 is parked for already_refunded; had
  // its second entry counted, the verdict would be forbidden.
  const Json answer = answerWith(
      Json::array({{{"local_id", "c1"}, {"kind", "customer.create"}}}),
      Json::array({{{"local_id", "t-create"}, {"reason", "bad_total"}},
                   {{"local_id", "t-send"}, {"reason", "bad_total"}},
                   {{"local_id", "booking"}, {"reason", "bad_total"}},
                   {{"local_id", "c2"}, {"reason", "already_refunded"}},
                   // Named twice: the first entry holds.
                   {{"local_id", "c2"}, {"reason", "forbidden"}}}));
  const PushAnswerJudgement judgement = judgePushAnswer(answer, rows, {});
  QList<PushRowVerdict> verdicts;
  for (const PushRowJudgement &judged : judgement.rows) verdicts.append(judged.verdict);
  // Comparing the verdicts as one list also checks that the judgements keep the order of the
  // pushed rows.
  EXPECT_EQ(verdicts, (QList<PushRowVerdict>{PushRowVerdict::refused, PushRowVerdict::behindRefusedStep,
                                             PushRowVerdict::behindRefusedStep, PushRowVerdict::sent,
                                             PushRowVerdict::parked, PushRowVerdict::missingHeld}));
  EXPECT_FALSE(judgement.rows[1].event) << "a step behind a refused one tells nothing";
  // Rows 2 and 3 turn up in none of the four lists checked here: a step behind a refused one is
  // neither sent, failed, parked nor held.
  const OutboxMarks marks = judgement.marks();
  EXPECT_EQ(marks.sent, (QList<qint64>{4}));
  EXPECT_EQ(marks.failed, (QList<std::pair<qint64, QString>>{{1, QStringLiteral("rejected:bad_total")}}));
  EXPECT_EQ(marks.parked, (QList<std::pair<qint64, QString>>{{5, QStringLiteral("rejected:already_refunded")}}));
  EXPECT_EQ(marks.held, (QList<std::pair<qint64, QString>>{{6, QStringLiteral("missing_in_answer")}}));
  EXPECT_EQ(judgement.sentRowIds(), (QList<qint64>{4}));
}

// What is learned comes from the answer's entries and not from the rows passed in: s2 and s3 have
// no row here and still teach. Five entries less s4 (empty server id) and s5 (also rejected) leave
// three, in the answer's order.
TEST(OutboxPushAnswer, AcceptedEntriesTeachServerIdsSaleNumbersAndBalances) {
  const Json answer = answerWith(
      Json::array({
          {{"local_id", "s1"}, {"kind", "sales"}, {"server_id", "srv-1"}, {"sale_no", "S-100"},
           {"on_account_balance_after_minor", 150000}, {"balance_as_of", "2025-01-01T00:00:00.000Z"}},
          {{"local_id", "s2"}, {"kind", "sales"}, {"server_id", "srv-2"}, {"sale_no", ""},
           {"on_account_balance_after_minor", 12.5}, {"balance_as_of", ""}},
          {{"local_id", "s3"}, {"kind", "sales"}, {"server_id", "srv-3"}, {"on_account_balance_after_minor", "9"}},
          {{"local_id", "s4"}, {"kind", "sales"}, {"server_id", ""}, {"sale_no", "S-4"}},
          {{"local_id", "s5"}, {"kind", "sales"}, {"server_id", "srv-5"}},
      }),
      Json::array({{{"local_id", "s5"}, {"reason", "bad_total"}}}));
  const QList<OutboxRecord> rows{pushedRow(1, QStringLiteral("s1"), QStringLiteral("sales")),
                                 pushedRow(2, QStringLiteral("s4"), QStringLiteral("sales"))};
  const PushAnswerJudgement judgement = judgePushAnswer(answer, rows, {});
  ASSERT_EQ(judgement.learned.size(), 3) << "no server id, or a rejected row, teaches nothing";
  const LearnedServerId &first = judgement.learned[0];
  EXPECT_EQ(first.serverId, QStringLiteral("srv-1"));
  EXPECT_EQ(first.saleNo, std::optional<QString>(QStringLiteral("S-100")));
  EXPECT_EQ(first.balance, (KhataBalance{QStringLiteral("2025-01-01T00:00:00.000Z"), 150000}));
  const LearnedServerId &second = judgement.learned[1];
  EXPECT_EQ(second.saleNo, std::nullopt);
  // 12.5 tells the rounding rules apart, since half to even would give 12. The empty
  // "balance_as_of" becomes nullopt without costing the entry its amount.
  EXPECT_EQ(second.balance, (KhataBalance{std::nullopt, 13})) << "a real balance is rounded half away from zero";
  EXPECT_EQ(judgement.learned[2].balance, std::nullopt) << "a balance as text is not a number";
  EXPECT_EQ(judgement.sentRowIds(), (QList<qint64>{1, 2})) << "accepted without a server id is still sent";
}

// A balance past the money cap never wraps or saturates into one: it is left out and the record still
// counts as applied with its server id.
TEST(OutboxPushAnswer, ABalanceOutOfRangeIsLeftOutAndTheRecordStillLands) {
  struct Case {
    const char *label;
    Json balance;
    std::optional<qint64> read;
  };
  // Careless conversion could turn some of these into plausible amounts: 2^64 - 1 cast to a signed
  // 64-bit number is -1, well inside the cap, and 2^63 becomes the lowest one, which cannot be
  // negated in 64 bits. 1e300 fits no integer, so the range has to be checked before the cast. The
  // cap itself is allowed with either sign, one more is not.
  const QList<Case> cases = {
      {"2^64 - 1", Json(std::uint64_t(18446744073709551615ULL)), std::nullopt},
      {"2^63", Json(std::uint64_t(9223372036854775808ULL)), std::nullopt},
      {"1e300", Json(1e300), std::nullopt},
      {"-1e300", Json(-1e300), std::nullopt},
      {"just past the cap", Json(qint64(1'000'000'000'001)), std::nullopt},
      {"lowest 64-bit", Json(std::numeric_limits<qint64>::min()), std::nullopt},
      {"the cap", Json(qint64(1'000'000'000'000)), qint64(1'000'000'000'000)},
      {"minus the cap", Json(qint64(-1'000'000'000'000)), qint64(-1'000'000'000'000)},
      {"a real within it", Json(-250.5), qint64(-251)},
  };
  for (const Case &c : cases) {
    const Json answer = answerWith(
        Json::array({{{"local_id", "s1"}, {"kind", "sales"}, {"server_id", "srv-1"}, {"on_account_balance_after_minor", c.balance}}}),
        Json::array());
    const PushAnswerJudgement judgement = judgePushAnswer(answer, {pushedRow(1, QStringLiteral("s1"), QStringLiteral("sales"))}, {});
    ASSERT_EQ(judgement.learned.size(), 1) << c.label;
    EXPECT_EQ(judgement.learned[0].serverId, QStringLiteral("srv-1")) << c.label;
    // Flattens the optional balance to an optional amount for the comparison. -250.5 must come out
    // as -251, so half goes away from zero on the negative side too.
    const std::optional<qint64> read =
        judgement.learned[0].balance ? std::optional<qint64>(judgement.learned[0].balance->balanceMinor) : std::nullopt;
    EXPECT_EQ(read, c.read) << c.label;
    EXPECT_EQ(judgement.sentRowIds(), QList<qint64>{1}) << c.label;
  }
}

TEST(OutboxPushAnswer, AcceptedIntakesReceiptsAndStockInsAskForTheirFollowUpsOnce) {
  // Id and local id are the same for these rows, so the result can differ by kind and payload
  // alone.
  const auto row = [](const QString &kind, const QString &payload) {
    OutboxRecord record = pushedRow(1, QStringLiteral("x"), kind);
    record.payloadJson = payload;
    return record;
  };
  // The place in the payload matters: the intake id lies in fields.seller_kyc and the model in
  // fields, so m2 at the top level is not picked up. grn.create adds no finalized receipt, though
  // it is a purchasing row.
  const QList<OutboxRecord> rows{
      row(QStringLiteral("product_unit.receive"),
          R"({"product_unit_id":"u1","fields":{"seller_kyc":{"intake_id":"in1","id_number":"123"}}})"),
      row(QStringLiteral("product_unit.receive"), R"({"product_unit_id":"","fields":{}})"),
      row(QStringLiteral("product_unit.receive"), QStringLiteral("not json")),
      row(QStringLiteral("product_unit.new_receive"), R"({"fields":{"model_id":"m1"}})"),
      row(QStringLiteral("product_unit.new_receive"), R"({"fields":{"model_id":"m1"}})"),
      row(QStringLiteral("product_unit.new_receive"), R"({"model_id":"m2"})"),
      row(QStringLiteral("grn.finalize"), R"({"id":"g1"})"),
      row(QStringLiteral("grn.finalize"), R"({"id":"g1"})"),
      row(QStringLiteral("grn.create"), R"({"id":"g2"})"),
  };
  QList<const OutboxRecord *> accepted;
  // The pointers lead into rows, which has to stay unchanged and alive until the follow-ups are
  // gathered.
  for (const OutboxRecord &record : rows) accepted.append(&record);
  const PushFollowUps followUps = followUpsOfAccepted(accepted);
  // Three receive rows give two intakes: the row with an empty unit id and the one that is not
  // JSON add a single entry between them, with neither id set.
  ASSERT_EQ(followUps.intakes.size(), 2);
  EXPECT_EQ(followUps.intakes[0].unitId, std::optional<QString>(QStringLiteral("u1")));
  EXPECT_EQ(followUps.intakes[0].intakeId, std::optional<QString>(QStringLiteral("in1")));
  EXPECT_EQ(followUps.intakes[1].unitId, std::nullopt);
  EXPECT_EQ(followUps.intakes[1].intakeId, std::nullopt);
  EXPECT_EQ(followUps.receivedModels, QStringList{QStringLiteral("m1")});
  EXPECT_EQ(followUps.finalizedReceipts, QStringList{QStringLiteral("g1")});
  EXPECT_TRUE(followUps.purchasingBooked);
  // Purchasing rows of every kind, and no other, have the purchasing pages read again.
  for (const auto &[kind, purchasing] : std::vector<std::pair<const char *, bool>>{
           {"po.create", true}, {"supplier.update", true}, {"invoice.create", true}, {"payment.create", true},
           {"grn.create", true}, {"sales", false}, {"expense", false}, {"product_unit.receive", false}}) {
    // An empty payload shows that the kind alone decides. The record is a named local because its
    // address is handed over.
    const OutboxRecord one = row(QString::fromLatin1(kind), QStringLiteral("{}"));
    EXPECT_EQ(followUpsOfAccepted({&one}).purchasingBooked, purchasing) << kind;
  }
}

TEST(OutboxPushRequest, DeviceCredentialsAddTheFingerprintAndEveryPayloadGoesAsAnObject) {
  OutboxRecord row = pushedRow(1, QStringLiteral("r1"));
  // Valid JSON, but an array: the request has to carry {} in its place.
  row.payloadJson = QStringLiteral("[1,2]");
  // The 89 milliseconds must be written as .089; without the padding they would read as 890.
  row.createdAt = QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);
  const PushCredentials device{PushAuth::device, QStringLiteral("dev-token"), QStringLiteral("dev-1"),
                               QStringLiteral("fp-9")};
  const HttpRequest request = buildPushRequest(QStringLiteral("https://api.example.test"), {row}, device);
  EXPECT_EQ(request.method, QByteArray("POST"));
  EXPECT_EQ(request.url.toString(), QStringLiteral("https://api.example.test/api/sync/push"));
  EXPECT_EQ(request.headers.value("Authorization"), std::optional<QByteArray>("Bearer dev-token"));
  EXPECT_EQ(request.headers.value("X-Device-Fingerprint"), std::optional<QByteArray>("fp-9"));
  EXPECT_FALSE(request.resendable);
  ASSERT_TRUE(request.body);
  const std::optional<Json> body = parseJson(*request.body);
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["device_id"], "dev-1");
  // Compared as a whole, so a field added to or dropped from the pushed record fails here.
  EXPECT_EQ((*body)["records"][0],
            Json({{"local_id", "r1"}, {"kind", "customer.create"}, {"payload", Json::object()},
                  {"created_at_device", "2025-03-04T05:06:07.089Z"}}));

  // Changes the auth mode alone. The fingerprint is still filled in, so the missing header comes
  // from the mode and not from an empty value.
  PushCredentials operatorToken = device;
  operatorToken.auth = PushAuth::operatorToken;
  EXPECT_FALSE(buildPushRequest(QStringLiteral("https://api.example.test"), {row}, operatorToken)
                   .headers.contains("X-Device-Fingerprint"));
}

}  // namespace
}  // namespace tavro
