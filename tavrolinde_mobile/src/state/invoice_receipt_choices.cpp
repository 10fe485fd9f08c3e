/*
 * Gathers the receipts an invoice may name and resolves typed text to one of them. The loader
 * collects the device's queued receipts first, then awaits the server's page and appends its rows,
 * so a failed read still leaves the queued ones to choose from. The matcher works on such a list
 * alone: it tries the id, then the whole number, then the numeric value, and stops at the first
 * stage that decides. In the two number stages both sides go through the Bengali digit conversion.
 */
#include "tavrolinde_mobile/src/state/invoice_receipt_choices.h"

#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

namespace tavro {

namespace invoice_receipt_choices_detail {

// Enough for a supplier's receipts of many months; a number typed from an older bill is told unknown.
constexpr int kServerReceipts = 200;

// An integer is taken as it stands and a date text is turned into seconds since the epoch.
// Anything missing or unreadable gives 0, so the receipt is still offered.
qint64 queuedCreatedAt(const Json &item) {
  const Json created = item.value("created_at", Json());
  if (created.is_number_integer()) return created.get<qint64>();
  if (created.is_string()) {
    if (const std::optional<QDateTime> at = parseDateTimeText(QString::fromStdString(created.get<std::string>()))) return at->toSecsSinceEpoch();
  }
  return 0;
}

QCoro::Task<InvoiceReceiptChoices> loadChoices(Ref ref, QString supplierId) {
  // Watched for its changes alone: the value is dropped, but a new one runs the load again.
  ref.watch(purchasingCacheBumpProvider);
  const std::shared_ptr<PurchasingClient> client = ref.watch(purchasingClientProvider);
  InvoiceReceiptChoices choices;
  // Both watches come before this return, so even an empty result is loaded again once a client
  // appears.
  if (supplierId.isEmpty() || !client) co_return choices;
  const std::shared_ptr<GrnActionsController> receipts = ref.read(grnActionsControllerProvider);
  for (const Json &item : receipts->withQueuedReceipts({})) {
    // Compared as optionals, so an item without a supplier is skipped instead of matching by
    // accident.
    if (readString(item, "supplier_id") != std::optional<QString>(supplierId)) continue;
    InvoiceReceiptChoice choice;
    choice.summary.id = readString(item, "id").value_or(QString());
    choice.summary.supplierId = supplierId;
    choice.summary.status = QStringLiteral("queued");
    choice.summary.createdAt = queuedCreatedAt(item);
    choice.queued = true;
    // A queued receipt has no number yet, so without an id nothing could name it.
    if (!choice.summary.id.isEmpty()) choices.items.append(std::move(choice));
  }
  const PurchasingResult<PurchasingPage<GoodsReceiptSummaryDto>> page =
      co_await client->listGoodsReceipts(kServerReceipts, std::nullopt, supplierId);
  if (page.isErr() || page.value().isMock) {
    choices.serverListMissing = true;
    co_return choices;
  }
  for (const GoodsReceiptSummaryDto &summary : page.value().items) {
    // The server's page may hold other suppliers' receipts when it ignores the filter; a cancelled one is no bill's.
    if (summary.supplierId != supplierId || summary.status == QLatin1String("cancelled")) continue;
    choices.items.append(InvoiceReceiptChoice{summary, false});
  }
  co_return choices;
}

// The value of the last run of digits in a receipt number ("GRN-000012" gives 12); none without digits.
std::optional<qint64> numberValue(const QString &grnNo) {
  // Only non-digits may follow the captured run, so "2024-000012/A" gives 12 and not 2024.
  static const QRegularExpression lastDigits(QStringLiteral("([0-9]+)\\D*$"));
  const QRegularExpressionMatch match = lastDigits.match(grnNo);
  if (!match.hasMatch()) return std::nullopt;
  bool ok = false;
  // Any 18 digits fit a qint64, so the conversion cannot overflow; a longer run counts by its last
  // 18 digits.
  const qint64 value = match.captured(1).right(18).toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace invoice_receipt_choices_detail

const FutureProviderFamily<InvoiceReceiptChoices, QString> invoiceReceiptChoicesProvider{
    QStringLiteral("invoiceReceiptChoicesProvider"), invoice_receipt_choices_detail::loadChoices, Lifetime::autoDispose};

InvoiceReceiptMatch matchInvoiceReceipt(const QString &typed, const QList<InvoiceReceiptChoice> &choices) {
  using namespace invoice_receipt_choices_detail;
  const QString text = fromBnDigits(trimText(typed));
  if (text.isEmpty()) return {};
  // The whole list is searched by id before any number is looked at, so an id wins over an equal
  // number higher up.
  for (const InvoiceReceiptChoice &choice : choices) {
    if (choice.summary.id == text) return {InvoiceReceiptMatch::Kind::found, choice};
  }
  for (const InvoiceReceiptChoice &choice : choices) {
    if (!choice.summary.grnNo.isEmpty() && fromBnDigits(choice.summary.grnNo).compare(text, Qt::CaseInsensitive) == 0) {
      return {InvoiceReceiptMatch::Kind::found, choice};
    }
  }
  // The pattern must cover the whole text, and its limit of 18 digits keeps the conversion below
  // in range; 19 digits are unknown.
  static const QRegularExpression digitsOnly(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,18}")));
  if (!digitsOnly.match(text).hasMatch()) return {InvoiceReceiptMatch::Kind::unknown, std::nullopt};
  const qint64 wanted = text.toLongLong();
  std::optional<InvoiceReceiptChoice> found;
  for (const InvoiceReceiptChoice &choice : choices) {
    // Typed "12" is wanted as 12, which "GRN-000012" and "PO-12" both give, so that pair ends as
    // several. A number without digits gives none and never equals a wanted value.
    if (numberValue(fromBnDigits(choice.summary.grnNo)) != std::optional<qint64>(wanted)) continue;
    if (found) return {InvoiceReceiptMatch::Kind::several, std::nullopt};
    found = choice;
  }
  if (!found) return {InvoiceReceiptMatch::Kind::unknown, std::nullopt};
  return {InvoiceReceiptMatch::Kind::found, found};
}

}  // namespace tavro
