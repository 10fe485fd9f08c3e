// The push of one batch and what its reply does to the rows: the request is built and the reply classified by
// push_request and push_answer; here the verdicts are written, told and followed up.
#include "tavrolinde_mobile/src/sync/outbox_sync_core.h"

#include "tavrolinde_mobile/src/db/branch_server_ids.h"
#include "tavrolinde_mobile/src/db/customer_server_ids.h"
#include "tavrolinde_mobile/src/db/sale_server_ids.h"
#include "tavrolinde_mobile/src/db/stock_takes_repository.h"
#include "tavrolinde_mobile/src/sync/push_answer.h"
#include "tavrolinde_mobile/src/sync/push_batch.h"
#include "tavrolinde_mobile/src/sync/push_follow_ups.h"

namespace tavro {

QCoro::Task<int> OutboxSync::Core::push(QList<OutboxRecord> rows, PushCredentials credentials, QString slug,
                                        bool splitOnRefusal) {
  const std::shared_ptr<Core> self = shared_from_this();
  HttpRequest request = buildPushRequest(config.client->workerUrl(), rows, credentials);
  const std::shared_ptr<OutboxWriter> writer = config.writer;
  const InFlightRows inFlightRows(*writer, rows);
  // The answer is judged even when this instance was disposed meanwhile (the sync rebuilt, the workspace
  // switched): the server has applied the rows, and the receipt waiting on this push reads what it taught.
  const HttpResult result = co_await config.transport->send(std::move(request));
  const PushReplyVerdict verdict = classifyPushReply(result, credentials.deviceMode(), splitOnRefusal && rows.size() > 1);

  std::optional<QString> unexpected;
  int sent = 0;
  try {
    switch (verdict.mark) {
      case PushRowsMark::judge:
        sent = co_await takeAnswer(verdict, rows, credentials.deviceMode(), slug);
        break;
      case PushRowsMark::split:
        sent = co_await pushRowByRow(rows, credentials, slug, verdict.lastError);
        break;
      case PushRowsMark::hold:
        co_await holdOnReply(verdict, rows, slug);
        break;
      case PushRowsMark::fail:
        failOnReply(verdict, rows);
        break;
    }
  } catch (const std::exception &error) {
    unexpected = QString::fromUtf8(error.what());
  }
  if (!unexpected) co_return sent;
  // Anything else that failed between the answer and its marks (the table closed under the push, a full disk, the
  // binding's own bookkeeping): the rows count a failure if the table can still take one, and that failing too goes
  // to the crash log rather than out of the drain.
  try {
    reportTurnedFailed(failAll(rows, QStringLiteral("unknown_") + *unexpected), rows);
  } catch (const std::exception &error) {
    outbox_sync_detail::sync_report(QStringLiteral("sync push failed (%1), then marking its rows failed: %2")
                                        .arg(*unexpected, QString::fromUtf8(error.what())),
                                    "sync.unknown");
  }
  outbox_sync_detail::sync_breadcrumb(QStringLiteral("push failed unknown"));
  bump();
  co_return 0;
}

// One bad row must not keep the others back: the rows go one by one, so that only the row the server refuses
// counts a failure. A record's later rows wait when an earlier row of it did not go.
QCoro::Task<int> OutboxSync::Core::pushRowByRow(QList<OutboxRecord> rows, PushCredentials credentials, QString slug,
                                                QString reason) {
  const std::shared_ptr<Core> self = shared_from_this();
  outbox_sync_detail::sync_breadcrumb(
      QStringLiteral("push failed %1 n=%2, retrying row by row").arg(reason).arg(rows.size()));
  int total = 0;
  QSet<QString> stopped;
  for (const OutboxRecord &row : rows) {
    if (stopped.contains(row.recordKey) || (!row.afterKey.isEmpty() && stopped.contains(row.afterKey))) {
      stopped.insert(row.recordKey);
      continue;
    }
    QList<OutboxRecord> single{row};
    const int sent = co_await push(std::move(single), credentials, slug, false);
    if (disposed) co_return total;
    if (sent == 0) stopped.insert(row.recordKey);
    total += sent;
  }
  co_return total;
}

QCoro::Task<int> OutboxSync::Core::takeAnswer(const PushReplyVerdict &verdict, const QList<OutboxRecord> &rows,
                                              bool deviceMode, const QString &slug) {
  const std::shared_ptr<Core> self = shared_from_this();
  setAuthBroken(false, verdict.status);
  const int sent = applyAnswer(*verdict.answer, rows, slug);
  if (deviceMode && config.binding) {
    // Only after the marks: the server holds these rows whatever becomes of the binding's own note.
    std::optional<QString> noteFailure;
    try {
      co_await config.binding->notePushSuccess(slug);
    } catch (const std::exception &error) {
      noteFailure = QString::fromUtf8(error.what());
    }
    if (noteFailure) reportBookkeepingFailure("noting the device push", *noteFailure);
  }
  co_return sent;
}

// Every row of a reply that failed as a whole waits: its attempts stay as they were, the drain timer backs off.
QCoro::Task<void> OutboxSync::Core::holdOnReply(const PushReplyVerdict &verdict, const QList<OutboxRecord> &rows,
                                                const QString &slug) {
  using outbox_sync_detail::sync_breadcrumb;
  const std::shared_ptr<Core> self = shared_from_this();
  switch (verdict.cause) {
    case PushReplyCause::deviceAuthRefused:
      if (config.binding) co_await config.binding->handlePushAuthFailure(verdict.deviceCode, slug);
      holdAll(rows, verdict.lastError);
      sync_breadcrumb(QStringLiteral("push failed ") + verdict.lastError);
      break;
    case PushReplyCause::operatorAuthRefused:
      holdAll(rows, verdict.lastError);
      setAuthBroken(true, verdict.status);
      sync_breadcrumb(QStringLiteral("push failed auth_broken http_%1").arg(verdict.status));
      break;
    case PushReplyCause::nonJsonBody:
      holdAll(rows, verdict.lastError);
      outbox_sync_detail::sync_report(
          QStringLiteral("sync push returned a non-JSON body (WAF/HTML page?) n=%1").arg(rows.size()), "sync.non_json_body");
      sync_breadcrumb(QStringLiteral("push failed ") + verdict.lastError);
      break;
    default:
      holdAll(rows, verdict.lastError);
      sync_breadcrumb(QStringLiteral("push failed ") + verdict.lastError);
      break;
  }
  bump();
}

// Every row of a reply refused as a whole counts a failure.
void OutboxSync::Core::failOnReply(const PushReplyVerdict &verdict, const QList<OutboxRecord> &rows) {
  const QList<qint64> turned = failAll(rows, verdict.lastError);
  const QString summary = QStringLiteral(" n=%1 kinds=%2").arg(rows.size()).arg(pushKindSummary(rows));
  if (verdict.cause == PushReplyCause::envelopeNotOk) {
    outbox_sync_detail::sync_report(QStringLiteral("sync push envelope not ok") + summary, "sync.envelope_not_ok");
  } else {
    outbox_sync_detail::sync_report(QStringLiteral("sync push rejected with ") + verdict.lastError + summary, "sync.http_4xx");
  }
  reportTurnedFailed(turned, rows);
  outbox_sync_detail::sync_breadcrumb(QStringLiteral("push failed ") + verdict.lastError);
  bump();
}

// Writes what the answer said of each row, tells the rejections, and starts what the accepted rows ask for.
// The rows sent.
int OutboxSync::Core::applyAnswer(const Json &answer, const QList<OutboxRecord> &rows, const QString &slug) {
  PushAnswerJudgement judgement = judgePushAnswer(answer, rows, missingStreak);
  missingStreak = std::move(judgement.missingStreak);
  for (const LearnedServerId &learned : judgement.learned) {
    serverIds.insert(learned.localId, learned.serverId);
    if (learned.saleNo) saleNos.insert(learned.localId, *learned.saleNo);
    if (learned.stockTakeNo) stockTakeNos.insert(learned.localId, *learned.stockTakeNo);
    if (learned.balance) balances.insert(learned.localId, *learned.balance);
  }
  const OutboxMarks marks = judgement.marks();
  const QList<qint64> turned = config.writer->applyMarks(marks);
  tellRejections(judgement, rows, turned);
  reportTurnedFailed(turned, rows);

  const int held = int(marks.held.size());
  const int parked = int(marks.parked.size());
  QString crumb = QStringLiteral("push ok n=%1 rejected=%2").arg(marks.sent.size()).arg(parked + marks.failed.size());
  if (held != 0) crumb += QStringLiteral(" held=%1").arg(held);
  if (parked != 0) crumb += QStringLiteral(" parked=%1").arg(parked);
  outbox_sync_detail::sync_breadcrumb(crumb);
  bump();
  bookkeeping("removing old sent rows", [&] { config.writer->gcSentOlderThan(); });

  QList<const OutboxRecord *> accepted;
  for (int i = 0; i < rows.size(); ++i) {
    if (judgement.rows[i].verdict == PushRowVerdict::sent) accepted.append(&rows[i]);
  }
  followUpAccepted(accepted, slug);
  // A purchasing step refused for good changes the pages too (a receipt no longer reads "Finalizing"); one
  // accepted in the same push has already had them read again.
  bool purchasingRefused = false, purchasingAccepted = false;
  for (int i = 0; i < rows.size(); ++i) {
    if (!isPurchasingKind(rows[i].kind)) continue;
    const PushRowVerdict verdict = judgement.rows[i].verdict;
    purchasingAccepted = purchasingAccepted || verdict == PushRowVerdict::sent;
    purchasingRefused = purchasingRefused || verdict == PushRowVerdict::refused || verdict == PushRowVerdict::parked ||
                        verdict == PushRowVerdict::forbidden;
  }
  if (!disposed && purchasingRefused && !purchasingAccepted && config.onPurchasingBooked) {
    bookkeeping("reading the purchasing pages again", [&] { config.onPurchasingBooked(slug); });
  }
  return int(marks.sent.size());
}

// Raised once the marks are written, so that nothing a listener does can come before them: the rejections to
// tell now, then the retriable ones whose row has just turned "failed". The refusals are summed up per kind and
// reason for the crash log.
void OutboxSync::Core::tellRejections(const PushAnswerJudgement &judgement, const QList<OutboxRecord> &rows,
                                      const QList<qint64> &turned) {
  const QSet<qint64> turnedSet(turned.begin(), turned.end());
  QHash<QString, int> poison;
  QStringList poisonOrder;
  const auto tell = [&](const OutboxRecord &row, const RejectedRecord &event) {
    raise(event);
    const QString key = row.kind + QLatin1Char(':') + event.reason;
    if (!poison.contains(key)) poisonOrder.append(key);
    ++poison[key];
  };
  for (int i = 0; i < rows.size(); ++i) {
    const PushRowJudgement &judged = judgement.rows[i];
    if (judged.event && judged.verdict != PushRowVerdict::retriable) tell(rows[i], *judged.event);
  }
  for (int i = 0; i < rows.size(); ++i) {
    const PushRowJudgement &judged = judgement.rows[i];
    if (judged.event && judged.verdict == PushRowVerdict::retriable && turnedSet.contains(judged.rowId)) {
      tell(rows[i], *judged.event);
    }
  }
  if (poisonOrder.isEmpty()) return;
  int total = 0;
  QStringList parts;
  for (const QString &key : poisonOrder) {
    total += poison.value(key);
    parts.append(key + QChar(0x00D7) + QString::number(poison.value(key)));
  }
  outbox_sync_detail::sync_report(
      QStringLiteral("sync push rejected n=%1 [%2]").arg(total).arg(parts.join(QStringLiteral(", "))), "sync.poison");
}

void OutboxSync::Core::followUpAccepted(const QList<const OutboxRecord *> &accepted, const QString &slug) {
  // A later void names the sale by the server's id; the device's stock movements know only the local one.
  for (const OutboxRecord *row : accepted) {
    if (row->kind != QLatin1String("sales") || !serverIds.contains(row->localId)) continue;
    bookkeeping("keeping the sale's server id", [&] {
      rememberSaleServerId(config.writer->database().connection(), slug, row->localId, serverIds.value(row->localId));
    });
  }
  // A count opened here is known by the server's number from now on, and no longer shown as not sent.
  for (const OutboxRecord *row : accepted) {
    if (row->kind != QLatin1String("stock_take.create") || !serverIds.contains(row->localId)) continue;
    const std::optional<Json> payload = parseJson(row->payloadJson);
    const std::optional<QString> takeId = payload ? nonEmptyJsonText(*payload, "local_id") : std::nullopt;
    if (!takeId) continue;
    bookkeeping("keeping the count's server number", [&] {
      const std::optional<QString> number =
          stockTakeNos.contains(row->localId) ? std::optional<QString>(stockTakeNos.value(row->localId)) : std::nullopt;
      rememberStockTakeServerNumber(config.writer->database().connection(), slug, *takeId, serverIds.value(row->localId), number);
    });
  }
  // A branch opened or a customer made here: what the device booked at or for it, and the rows still to go, name
  // the server's id from now.
  for (const OutboxRecord *row : accepted) {
    const bool branch = row->kind == QLatin1String("branch.create");
    if ((!branch && row->kind != QLatin1String("customer.create")) || !serverIds.contains(row->localId)) continue;
    const std::optional<Json> payload = parseJson(row->payloadJson);
    const std::optional<QString> temporaryId = payload ? nonEmptyJsonText(*payload, "client_temp_id") : std::nullopt;
    if (!temporaryId) continue;
    bookkeeping(branch ? "following the branch's server id" : "following the customer's server id", [&] {
      SqliteDatabase &db = config.writer->database().connection();
      if (branch) {
        followBranchServerId(db, slug, *temporaryId, serverIds.value(row->localId));
      } else {
        followCustomerServerId(db, slug, *temporaryId, serverIds.value(row->localId));
      }
    });
  }
  const PushFollowUps followUps = followUpsOfAccepted(accepted);
  // Media of an accepted intake may go now; the upload queue takes it up after this drain.
  for (const AcceptedIntakeMedia &intake : followUps.intakes) {
    if (disposed) break;
    bookkeeping("queueing the intake's media", [&] {
      if (intake.unitId && config.onUnitAccepted) config.onUnitAccepted(slug, *intake.unitId);
      if (intake.intakeId && config.onIntakeAccepted) config.onIntakeAccepted(slug, *intake.intakeId);
    });
  }
  for (const QString &prescription : followUps.prescriptions) {
    if (disposed || !config.onPrescriptionAccepted) break;
    bookkeeping("queueing the prescription's picture", [&] { config.onPrescriptionAccepted(slug, prescription); });
  }
  // New units the server made from accepted stock-in rows exist on the device only once fetched back: until
  // then the counter cannot find a received handset by its IMEI.
  if (!disposed && !followUps.receivedModels.isEmpty() && config.onUnitsReceived) {
    bookkeeping("fetching the received units back", [&] { config.onUnitsReceived(slug, followUps.receivedModels); });
  }
  // Likewise the lots a finalized goods receipt made: until fetched back the counter cannot sell them and the
  // batches list does not show them, where the next pull may be a quarter of an hour away.
  if (!disposed && !followUps.finalizedReceipts.isEmpty() && config.onReceiptsFinalized) {
    bookkeeping("fetching the received lots back", [&] { config.onReceiptsFinalized(slug, followUps.finalizedReceipts); });
  }
  if (!disposed && followUps.purchasingBooked && config.onPurchasingBooked) {
    bookkeeping("reading the purchasing pages again", [&] { config.onPurchasingBooked(slug); });
  }
  // A finalized count changed the counted lots on the server only: the device reads them again now, where
  // the next pull may be a quarter of an hour away.
  if (!disposed && !followUps.finalizedStockTakes.isEmpty() && config.onStockCounted) {
    bookkeeping("reading the counted lots again", [&] {
      QStringList products;
      for (const QString &take : followUps.finalizedStockTakes) {
        for (const SqlRow &line : config.writer->database().connection().query(
                 QStringLiteral("SELECT DISTINCT product_id FROM stock_take_items WHERE workspace_id = ? AND "
                                "stock_take_local_id = ? AND counted_qty IS NOT NULL ORDER BY product_id"),
                 slug, take)) {
          if (!products.contains(line.at(0).asText())) products.append(line.at(0).asText());
        }
      }
      if (!products.isEmpty()) config.onStockCounted(slug, products);
    });
  }
}

}  // namespace tavro
