#include "tavrolinde_mobile/src/sync/push_answer.h"

#include "tavrolinde_mobile/src/sync/device_binding.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"

#include <QSet>

#include <cmath>
#include <map>

namespace tavro {

namespace {

const QSet<QString> &pushParkReasons() {
  static const QSet<QString> reasons{QStringLiteral("unit_already_in_stock"), QStringLiteral("already_refunded"),
                                     QStringLiteral("already_voided"),        QStringLiteral("already_cancelled"),
                                     QStringLiteral("sku_already_exists"),    QStringLiteral("vin_already_exists")};
  return reasons;
}

PushReplyVerdict markAll(PushRowsMark mark, PushReplyCause cause, QString lastError, int status) {
  PushReplyVerdict verdict;
  verdict.mark = mark;
  verdict.cause = cause;
  verdict.lastError = std::move(lastError);
  verdict.status = status;
  return verdict;
}

// The answer's two lists as a rejection by local id and the set of accepted ids. An entry counts only as an
// object with a non-empty text "local_id"; a rejection named twice keeps its first entry, and a row both
// accepted and rejected is rejected.
struct AnswerLists {
  std::map<QString, Json> rejections;
  QSet<QString> accepted;
  QList<LearnedServerId> learned;
};

// The balance after the record, within the money cap either way; a figure past it (2^64 - 1, 1e300) would
// wrap or saturate into a balance nobody owes: it is left out, the record still counts as applied, and the
// diagnostics name it.
std::optional<KhataBalance> balanceOf(const Json &entry, const QString &localId) {
  const Json *balance = findField(entry, "on_account_balance_after_minor");
  if (!balance || !balance->is_number()) return std::nullopt;
  std::optional<qint64> minor = readInt(*balance);
  if (!minor && balance->is_number_float()) {
    const double value = balance->get<double>();
    if (std::isfinite(value) && std::fabs(value) <= double(kTakaAmountCapPaisa)) minor = qint64(std::llround(value));
  }
  if (!minor || *minor > kTakaAmountCapPaisa || *minor < -kTakaAmountCapPaisa) {
    reportError(QStringLiteral("push answer: on_account_balance_after_minor out of range for %1: %2")
                    .arg(localId, QString::fromStdString(balance->dump())),
                QString(), QStringLiteral("sync.push_out_of_range"));
    return std::nullopt;
  }
  KhataBalance khata;
  khata.balanceMinor = *minor;
  khata.asOf = nonEmptyJsonText(entry, "balance_as_of");
  return khata;
}

AnswerLists readAnswerLists(const Json &answer) {
  AnswerLists lists;
  const Json *data = asObject(answer, "data");
  if (!data) return lists;
  if (const Json *list = asArray(*data, "rejected_records")) {
    for (const Json &entry : *list) {
      if (!entry.is_object()) continue;
      if (const auto localId = nonEmptyJsonText(entry, "local_id")) lists.rejections.emplace(*localId, entry);
    }
  }
  const Json *list = asArray(*data, "records");
  if (!list) return lists;
  for (const Json &entry : *list) {
    if (!entry.is_object()) continue;
    const auto localId = nonEmptyJsonText(entry, "local_id");
    if (!localId || lists.rejections.count(*localId) > 0) continue;
    if (readString(entry, "kind") == std::optional<QString>(QStringLiteral("unknown"))) {
      // The server applied nothing it could name: a rejection like any other.
      Json rejection = Json::object();
      rejection["local_id"] = utf8FromQString(*localId);
      rejection["kind"] = "unknown";
      rejection["reason"] = "kind_unknown";
      rejection["message"] = "Worker reported kind=unknown in applied[]; treating as rejection";
      lists.rejections.emplace(*localId, std::move(rejection));
      continue;
    }
    lists.accepted.insert(*localId);
    if (const auto serverId = nonEmptyJsonText(entry, "server_id")) {
      lists.learned.append({*localId, *serverId, nonEmptyJsonText(entry, "sale_no"), balanceOf(entry, *localId),
                            nonEmptyJsonText(entry, "stock_take_no")});
    }
  }
  return lists;
}

PushRowJudgement judgeRejectedRow(const OutboxRecord &row, const Json &entry) {
  PushRowJudgement judged;
  judged.rowId = row.id;
  const QString reason = nonEmptyJsonText(entry, "reason").value_or(QStringLiteral("rejected"));
  const QString kind = nonEmptyJsonText(entry, "kind").value_or(row.kind);
  judged.event = RejectedRecord{kind, reason, readString(entry, "message"), row.localId};
  const bool retriable = readBool(entry, "retriable") == std::optional<bool>(true);
  if (retriable && reason == QLatin1String("sale_in_progress")) {
    judged.verdict = PushRowVerdict::saleInProgress;
    judged.lastError = reason;
    judged.event.reset();
  } else if (reason == QLatin1String("forbidden")) {
    judged.verdict = PushRowVerdict::forbidden;
    judged.lastError = QStringLiteral("rejected:") + reason;
  } else if (retriable) {
    judged.verdict = PushRowVerdict::retriable;
    judged.lastError = QStringLiteral("rejected:") + reason;
  } else {
    std::optional<Json> details;
    if (const Json *object = asObject(entry, "details")) details = *object;
    judged.lastError = encodeOutboxRejectError(reason, details);
    // A refund refused for good goes no further on its own: sent again it would only be refused again, and
    // while it stayed queued it looked like money still on its way back. It waits in the failed set for the
    // manager to retry (with the PIN asked again) or discard.
    const bool park = pushParkReasons().contains(reason) || row.kind == QLatin1String("sale.refund");
    judged.verdict = park ? PushRowVerdict::parked : PushRowVerdict::refused;
  }
  return judged;
}

}  // namespace

std::optional<QString> nonEmptyJsonText(const Json &object, const char *key) {
  auto text = readString(object, key);
  if (text && text->isEmpty()) return std::nullopt;
  return text;
}

PushReplyVerdict classifyPushReply(const HttpResult &reply, bool deviceMode, bool splittable) {
  if (reply.isErr()) {
    const QString message = reply.error().message;
    return markAll(PushRowsMark::hold, PushReplyCause::unreachable,
                   message.isEmpty() ? QStringLiteral("network_error") : message, 0);
  }
  const HttpResponse &response = reply.value();
  const int status = response.status;
  if (status >= 200 && status < 300) {
    std::optional<Json> parsed = parseJson(response.body);
    if (!parsed || !parsed->is_object()) {
      return markAll(PushRowsMark::hold, PushReplyCause::nonJsonBody, QStringLiteral("non_json_body"), status);
    }
    if (readBool(*parsed, "ok") != std::optional<bool>(true)) {
      return markAll(PushRowsMark::fail, PushReplyCause::envelopeNotOk, QStringLiteral("envelope_not_ok"), status);
    }
    PushReplyVerdict verdict = markAll(PushRowsMark::judge, PushReplyCause::answered, QString(), status);
    verdict.answer = std::move(parsed);
    return verdict;
  }
  if (status == 401 || status == 403) {
    if (!deviceMode) {
      return markAll(PushRowsMark::hold, PushReplyCause::operatorAuthRefused, QStringLiteral("operator_auth_%1").arg(status),
                     status);
    }
    const QString code = deviceErrorCodeOf(parseJson(response.body));
    PushReplyVerdict verdict =
        markAll(PushRowsMark::hold, PushReplyCause::deviceAuthRefused, QStringLiteral("device_auth_") + code, status);
    verdict.deviceCode = code;
    return verdict;
  }
  const QString httpError = QStringLiteral("http_%1").arg(status);
  if (status == 408 || status == 429 || status >= 500) {
    return markAll(PushRowsMark::hold, PushReplyCause::serverBusy, httpError, status);
  }
  return markAll(splittable ? PushRowsMark::split : PushRowsMark::fail, PushReplyCause::refused, httpError, status);
}

PushAnswerJudgement judgePushAnswer(const Json &answer, const QList<OutboxRecord> &rows,
                                    const QHash<QString, int> &missingStreak) {
  AnswerLists lists = readAnswerLists(answer);
  PushAnswerJudgement judgement;
  judgement.learned = std::move(lists.learned);
  judgement.missingStreak = missingStreak;
  // Records whose earlier step in this push the server refused: their later steps it refused too only wait
  // behind that step (not counted, no event), and go after it once it is through.
  QSet<QString> refusedRecords;
  for (const OutboxRecord &row : rows) {
    PushRowJudgement judged;
    judged.rowId = row.id;
    const auto found = lists.rejections.find(row.localId);
    if (found == lists.rejections.end()) {
      if (lists.accepted.contains(row.localId)) {
        judgement.missingStreak.remove(row.localId);
        judged.verdict = PushRowVerdict::sent;
      } else {
        // Neither accepted nor rejected: the server may not have applied it, so it is not sent. A server that
        // keeps leaving it out is treated like any other failure.
        const int streak = ++judgement.missingStreak[row.localId];
        judged.verdict = streak >= kMissingDrainsBeforeCounting ? PushRowVerdict::missingCounted : PushRowVerdict::missingHeld;
        judged.lastError = QStringLiteral("missing_in_answer");
      }
      judgement.rows.append(judged);
      continue;
    }
    judgement.missingStreak.remove(row.localId);
    const bool behindRefusedStep =
        refusedRecords.contains(row.recordKey) || (!row.afterKey.isEmpty() && refusedRecords.contains(row.afterKey));
    refusedRecords.insert(row.recordKey);
    if (behindRefusedStep) {
      judged.verdict = PushRowVerdict::behindRefusedStep;
      judgement.rows.append(judged);
      continue;
    }
    judgement.rows.append(judgeRejectedRow(row, found->second));
  }
  return judgement;
}

OutboxMarks PushAnswerJudgement::marks() const {
  OutboxMarks marks;
  for (const PushRowJudgement &row : rows) {
    switch (row.verdict) {
      case PushRowVerdict::sent:
        marks.sent.append(row.rowId);
        break;
      case PushRowVerdict::missingHeld:
      case PushRowVerdict::saleInProgress:
      case PushRowVerdict::forbidden:
        marks.held.append({row.rowId, row.lastError});
        break;
      case PushRowVerdict::missingCounted:
      case PushRowVerdict::retriable:
      case PushRowVerdict::refused:
        marks.failed.append({row.rowId, row.lastError});
        break;
      case PushRowVerdict::parked:
        marks.parked.append({row.rowId, row.lastError});
        break;
      case PushRowVerdict::behindRefusedStep:
        break;
    }
  }
  return marks;
}

QList<qint64> PushAnswerJudgement::sentRowIds() const {
  QList<qint64> ids;
  for (const PushRowJudgement &row : rows) {
    if (row.verdict == PushRowVerdict::sent) ids.append(row.rowId);
  }
  return ids;
}

}  // namespace tavro
