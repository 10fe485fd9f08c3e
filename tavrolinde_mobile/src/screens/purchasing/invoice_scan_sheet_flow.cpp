/*
 * Drives the scan flow by changing the review state that the screen, the panel and the typing
 * keeper share, then asking the screen to redraw through its actions. scanHeadSheet takes the
 * first staged sheet and hands it to uploadAndExtract, which stores the scan id and ends in
 * applyDetail or manualAfterError; loadExisting joins at that point with an id already set.
 * confirm needs that id and an open gate, and ends in the next-sheet phase or in openReceipt. Each
 * wait is followed by a test of a QPointer to the screen before any member is touched again.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_sheet_flow_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_meta_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_panel_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_typing_keeper_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace tavro {

// The state, panel and typing keeper are held by reference, so they must outlive the flow and any
// of its coroutines that resumes while the screen still exists.
InvoiceScanSheetFlow::InvoiceScanSheetFlow(InvoiceScanReviewContext context, InvoiceScanReviewPanel &panel, InvoiceScanTypingKeeper &typing,
                                           Actions actions)
    : context_(context), state_(context.state), panel_(panel), typing_(typing), actions_(std::move(actions)) {}

// The note is replaced even when nothing was dropped: sheetStageNote then gives no value, which
// clears the note of an earlier batch.
void InvoiceScanSheetFlow::stageSheets(const QList<StagedInvoiceSheet> &sheets) {
  state_.stageDrops = state_.queue.stage(sheets);
  state_.queue.setNote(sheetStageNote(*state_.stageDrops, state_.bengali));
  state_.error.reset();
  actions_.refresh();
}

// Answers false without staging when the tray is already full, so the caller learns that the photo
// was not taken in. An empty content type becomes no value, which scanHeadSheet later resolves
// from the name and bytes.
QCoro::Task<bool> InvoiceScanSheetFlow::onHandoffPhoto(ReceiptHandoffCapture capture) {
  if (state_.queue.isFull()) co_return false;
  StagedInvoiceSheet sheet{state_.queue.nextKey(), capture.bytes, capture.fileName,
                           capture.contentType.isEmpty() ? std::nullopt : std::optional<QString>(capture.contentType)};
  stageSheets({sheet});
  co_return true;
}

QCoro::Task<void> InvoiceScanSheetFlow::capture() {
  const QPointer<QWidget> self(context_.screen);
  state_.error.reset();
  actions_.refresh();
  const std::shared_ptr<PhotoSource> source = context_.container.read(photoSourceProvider);
  // Two outcomes are kept apart after the wait: a failure text means the source threw, while no
  // photo and no failure means nothing was picked, which ends quietly without an error.
  std::optional<CapturedPhoto> photo;
  QString failure;
  try {
    photo = co_await source->pick();
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  }
  // The failure text is a local of the coroutine, so the catch block may fill it before this test;
  // the shared state may be changed only after it.
  if (!self) co_return;
  if (!failure.isEmpty()) {
    state_.tellError(QStringLiteral("Could not capture: ") + failure, QStringLiteral("ছবি নেওয়া যায়নি: ") + failure);
    actions_.refresh();
    co_return;
  }
  if (!photo) co_return;
  stageSheets({StagedInvoiceSheet{state_.queue.nextKey(), photo->bytes, photo->filename,
                                  photo->contentType.isEmpty() ? std::nullopt : std::optional<QString>(photo->contentType)}});
}

// The sheet leaves the tray before the upload begins and stays in this coroutine's frame
// meanwhile. If the upload fails it goes back to the front, so the page order holds and the next
// attempt sends the same sheet.
QCoro::Task<void> InvoiceScanSheetFlow::scanHeadSheet() {
  const QPointer<QWidget> self(context_.screen);
  const std::optional<StagedInvoiceSheet> sheet = state_.queue.takeHead();
  if (!sheet) co_return;
  actions_.refresh();
  // A sheet that came without its type (a phone's photo may) is sent as what its name and bytes say it is.
  const QString contentType = sheet->mimeType && !sheet->mimeType->isEmpty()
                                  ? *sheet->mimeType
                                  : QMimeDatabase().mimeTypeForFileNameAndData(sheet->filename, sheet->bytes).name();
  const bool uploaded = co_await uploadAndExtract(sheet->bytes, contentType, sheet->filename);
  // The screen is tested first because a false result also comes back when the screen has gone,
  // and the queue must not be touched then.
  if (!self || uploaded) co_return;
  state_.queue.returnHead(*sheet);
  actions_.refresh();
}

// The result tells whether the server holds the sheet, not whether it could be read. False makes
// scanHeadSheet put the sheet back; true keeps it out of the tray even when the reading failed,
// since the review then goes on by hand under the stored scan id.
QCoro::Task<bool> InvoiceScanSheetFlow::uploadAndExtract(QByteArray bytes, QString contentType, QString fileName) {
  const QPointer<QWidget> self(context_.screen);
  const auto offline = [this] {
    state_.tellError(QStringLiteral("Offline — invoice scanning needs a connection"), QStringLiteral("অফলাইন — চালান স্ক্যানে সংযোগ লাগে"));
    actions_.setPhase(InvoiceScanPhase::upload);
  };
  if (!canAskInvoiceScans(context_.container)) {
    offline();
    co_return false;
  }
  // Leaves the upload step before anything is sent, so the same tap cannot start a second scan.
  state_.extractFailed = false;
  state_.error.reset();
  actions_.setPhase(InvoiceScanPhase::extracting);
  // No value means the request could not be made for want of a connection, and a value may still
  // carry the server's error. Both lead back to the upload step, the first with the offline text
  // and the second with the server's own message.
  const std::optional<InvoiceScanCallResult<QString>> sent = co_await uploadInvoiceScan(context_.container, bytes, contentType, fileName, state_.supplierId);
  if (!self) co_return false;
  if (!sent) {
    offline();
    co_return false;
  }
  const InvoiceScanCallResult<QString> &uploaded = *sent;
  if (!uploaded.isOk()) {
    state_.error = uploaded.error().message();
    actions_.setPhase(InvoiceScanPhase::upload);
    co_return false;
  }
  const QString id = uploaded.value();
  // Stored before the reading is asked for, because confirm needs the id even when the reading
  // fails and the rows are typed by hand.
  state_.scanId = id;
  const std::optional<InvoiceScanResult> reading = co_await readUploadedInvoiceScan(context_.container, id);
  if (!self) co_return true;
  if (!reading) manualAfterError(QStringLiteral("Offline"));
  else if (reading->isOk()) applyDetail(reading->value());
  else manualAfterError(reading->error().message());
  co_return true;
}

// Reads a scan that is already on the server, so the tray is not involved and no sheet is put back
// on failure. Without a connection or an id the phase stays as it was; once the request has begun,
// a failure opens the manual review.
QCoro::Task<void> InvoiceScanSheetFlow::loadExisting() {
  const QPointer<QWidget> self(context_.screen);
  if (!canAskInvoiceScans(context_.container) || !state_.scanId) {
    state_.tellError(QStringLiteral("Offline"), QStringLiteral("অফলাইন"));
    actions_.refresh();
    co_return;
  }
  state_.error.reset();
  actions_.setPhase(InvoiceScanPhase::extracting);
  const std::optional<InvoiceScanCallResult<InvoiceScanDetailDto>> reading = co_await readInvoiceScan(context_.container, *state_.scanId);
  if (!self) co_return;
  if (!reading) manualAfterError(QStringLiteral("Offline"));
  else if (reading->isOk()) applyDetail(reading->value());
  else manualAfterError(reading->error().message());
}

// Opens the review with the error showing, so the invoice can still be entered by hand. Rows
// already present are kept, and a blank one is added only when there are none. Rows and phase are
// set before the panel syncs and the step is rebuilt, as both work from them.
void InvoiceScanSheetFlow::manualAfterError(const QString &message) {
  state_.extractFailed = true;
  state_.error = message;
  if (state_.rows.isEmpty()) state_.rows.append(state_.newRow());
  state_.phase = InvoiceScanPhase::review;
  panel_.syncCards();
  panel_.syncAmountDefault();
  actions_.rebuildStep();
}

// Unlike manualAfterError, this replaces the rows that were there. A failed reading still leaves
// one blank row to type into.
void InvoiceScanSheetFlow::applyDetail(const InvoiceScanDetailDto &detail) {
  state_.extractFailed = detail.failed();
  // A number already in the field wins over the one that was read, so a second sheet or a repeated
  // reading does not overwrite it.
  if (detail.invoiceNo && !detail.invoiceNo->isEmpty() && panel_.meta()->invoiceNo()->text().isEmpty()) panel_.meta()->invoiceNo()->setText(*detail.invoiceNo);
  state_.netPayableMinor = detail.netPayableMinor;
  // Page numbers are kept only for an invoice of two or more pages. A count of 1, or none, clears
  // both, so values from an earlier sheet do not linger.
  if (detail.pageCount.value_or(0) >= 2) {
    state_.pageNo = detail.pageNo;
    state_.pageCount = detail.pageCount;
  } else {
    state_.pageNo.reset();
    state_.pageCount.reset();
  }
  if (detail.partial && !detail.lines.isEmpty()) state_.shortReadLines = detail.lines.size();
  else state_.shortReadLines.reset();
  panel_.clearRows();
  if (state_.extractFailed) {
    state_.rows.append(state_.newRow());
  } else {
    // rowSeq is raised before use and not reset here, so keys are not reused between readings:
    // with rowSeq at 4, two lines become row-5 and row-6.
    for (const InvoiceExtractLineDto &line : detail.lines) state_.rows.append(invoiceScanRowFromLine(line, QStringLiteral("row-") + QString::number(++state_.rowSeq)));
  }
  state_.phase = InvoiceScanPhase::review;
  panel_.syncCards();
  panel_.syncAmountDefault();
  actions_.rebuildStep();
  // Comes last because the keeper starts from the rows and fields that the reading has just
  // filled.
  typing_.startFromReading();
}

QCoro::Task<void> InvoiceScanSheetFlow::confirm() {
  const QPointer<QWidget> self(context_.screen);
  // An open gate must imply that supplier and branch are chosen, since both are dereferenced below
  // without another test.
  if (panel_.gate() != InvoiceScanGate::open || !canAskInvoiceScans(context_.container) || !state_.scanId) co_return;
  // The body is built before the wait, so edits made while the request runs do not change what is
  // sent.
  const InvoiceConfirmBody body = invoiceScanConfirmBody(state_.rows, *state_.supplierId, *state_.branchId, panel_.meta()->invoiceNo()->text(), panel_.totals(), state_.amountTyped, state_.hasExpiry);
  state_.busy = true;
  state_.error.reset();
  actions_.refresh();
  const std::optional<InvoiceScanCallResult<InvoiceConfirmResult>> confirmed = co_await confirmInvoiceScan(context_.container, *state_.scanId, body);
  if (!self) co_return;
  state_.busy = false;
  if (!confirmed) {
    actions_.refresh();
    co_return;
  }
  const InvoiceScanCallResult<InvoiceConfirmResult> &result = *confirmed;
  if (!result.isOk()) {
    state_.error = result.error().message();
    QList<InvoiceScanGridRow> grid;
    for (const InvoiceScanReviewRow &row : state_.rows) grid.append(row.grid);
    // The hint is worked out from the error together with the grid rows as they stand. When there
    // is one, the phase moves to the cartons step, where the rebuild below then lands; otherwise
    // the current step is rebuilt with the error.
    state_.lotHint = invoiceScanLotHint(result.error(), grid);
    if (state_.lotHint) state_.phase = InvoiceScanPhase::cartons;
    actions_.rebuildStep();
    co_return;
  }
  state_.receiptId = result.value().goodsReceiptId;
  typing_.clearSaved(*state_.scanId);
  // The confirmed sheet is counted before the tray is tested. An empty tray leads straight to the
  // receipt unless a phone is still connected, in which case the next-sheet step waits for more.
  state_.queue.markConfirmed();
  if (state_.queue.isEmpty() && !state_.handoffActive) {
    openReceipt();
    co_return;
  }
  actions_.setPhase(InvoiceScanPhase::nextSheet);
}

void InvoiceScanSheetFlow::openReceipt() {
  if (!context_.router || !state_.receiptId) return;
  QPointer<Router> router = context_.router;
  const QString location = QStringLiteral("/home/purchasing/receipts/") + *state_.receiptId;
  // The route is replaced from the event loop, after the current handler or coroutine has unwound,
  // since replacing the page may destroy the screen that called this. The router is the timer's
  // context, so the call is dropped if it goes first.
  QTimer::singleShot(0, router, [router, location] {
    if (router) router->replace(location);
  });
}

}  // namespace tavro
