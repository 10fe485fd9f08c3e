/*
 * Draws one stock transfer as a detail page and runs the steps that move it on: sending, receiving
 * and cancelling. showRecord reads the transfer from its provider and rebuilds the body and footer
 * from scratch, leaving the transfer's status in status_. The footer buttons start the step
 * coroutines, which first check status_ and busy_, then ask for a manager PIN, and finally hand a
 * prepared call to runStep. runStep holds busy_ for the length of the call and turns the outcome
 * into a notice, a report or a move back to the list. Dialogs and calls suspend the coroutines, so
 * each one tests that the page still exists before it touches a member again.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_detail_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/inventory/branch_labels.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace tavro {

namespace {

// A missing date gives "?" instead of an empty gap, so a line still reads as "Exp ?". In Bengali
// the passed locale is ignored in favour of "bn"; otherwise the caller's locale decides how the
// month is written.
QString transferDate(const std::optional<QDateTime> &date, bool bn, const QLocale &locale) {
  if (!date) return QStringLiteral("?");
  DhakaDateOptions options;
  options.locale = bn ? QLocale(QStringLiteral("bn")) : locale;
  options.pattern = QStringLiteral("yMMMd");
  return formatDhakaDate(*date, options);
}

// One card for a batch line, with product and batch on the left and quantities on the right. The
// language is taken from the parent, so the parent has to be given. The object names carry the
// batch id, which is how one row is told from another.
QWidget *batchLineRow(const StockTransferItem &item, bool showExpiry, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  card->setObjectName(QStringLiteral("stock-transfer-line-") + item.batchId);
  auto *row = new QHBoxLayout(card);
  row->setContentsMargins(12, 8, 12, 8);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  // The product id stands in only when the name is absent; a name that is present but empty is
  // shown as it is.
  left->addWidget(stockOpText(item.productName.value_or(item.productId), kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold));
  QString batch = trEnBn(bn, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + item.batchNo.value_or(QStringLiteral("?"));
  if (showExpiry) batch += trEnBn(bn, QStringLiteral(" · Exp "), QStringLiteral(" · মেয়াদ ")) + transferDate(item.expiryDate, bn, card->locale());
  left->addWidget(stockOpText(batch, kitTextTheme().bodySmall, ColorToken::fgMuted, card));
  row->addLayout(left, 1);
  auto *right = new QVBoxLayout;
  QLabel *qty = stockOpText(trEnBn(bn, QStringLiteral("Qty "), QStringLiteral("পরিমাণ ")) + stockOpQtyText(item.qty, item.weighedUnit), kitTextTheme().labelLarge, ColorToken::fg, card, QFont::DemiBold);
  // The left column has the stretch, so long product names wrap there while the quantity and its
  // unit stay together on one line.
  qty->setWordWrap(false);
  qty->setAlignment(Qt::AlignRight);
  right->addWidget(qty);
  // Tests whether a figure is present, not whether it is above zero: an available quantity of 0 is
  // still printed, and only an absent one leaves the label out.
  if (item.availableQty) {
    QLabel *avail = stockOpText(trEnBn(bn, QStringLiteral("Avail "), QStringLiteral("স্টকে ")) + stockOpQtyText(*item.availableQty, item.weighedUnit), kitTextTheme().bodySmall, ColorToken::fgMuted, card);
    avail->setWordWrap(false);
    avail->setAlignment(Qt::AlignRight);
    avail->setObjectName(QStringLiteral("stock-transfer-line-avail-") + item.batchId);
    right->addWidget(avail);
  }
  row->addLayout(right);
  return card;
}

// One card for a single device. The caller chooses the branch to suit the status, because this
// function only joins the two: buildBody passes the destination for a received transfer and the
// source for the other statuses.
QWidget *unitLineRow(const StockTransferUnitItem &unit, StockTransferStatus status, const QString &branch, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  card->setObjectName(QStringLiteral("stock-transfer-unit-line-") + unit.unitId);
  auto *row = new QHBoxLayout(card);
  row->setContentsMargins(12, 8, 12, 8);
  auto *icon = new QLabel(card);
  icon->setPixmap(themedIcon(QStringLiteral("phone"), ColorToken::fgMuted, card).pixmap(20, 20));
  row->addWidget(icon, 0, Qt::AlignTop);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  left->addWidget(stockOpText(unit.identityLabel(), kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold));
  // Gathers the parts that exist into one line. A product "Phone A" with variant "128 GB" and
  // grade "like_new" reads "Phone A · 128 GB · like new", since underscores in the grade become
  // spaces.
  QStringList detail{unit.productName.value_or(unit.productId)};
  if (unit.variantLabel && !unit.variantLabel->isEmpty()) detail.append(*unit.variantLabel);
  if (unit.conditionGrade && !unit.conditionGrade->isEmpty()) detail.append(QString(*unit.conditionGrade).replace(QChar(u'_'), QChar(u' ')));
  // value_or replaces only an absent product name, so an empty one would still be in the list;
  // removing it keeps the line from starting with a stray separator.
  detail.removeAll(QString());
  left->addWidget(stockOpText(detail.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, card));
  QString place;
  switch (status) {
    case StockTransferStatus::sent: place = trEnBn(bn, QStringLiteral("In transit"), QStringLiteral("চলমান")); break;
    case StockTransferStatus::received: place = trEnBn(bn, QStringLiteral("At destination"), QStringLiteral("গন্তব্যে")); break;
    // Draft and cancelled transfers both land here: in the first the device has not left yet, in
    // the second it counts as being back at the source.
    default: place = trEnBn(bn, QStringLiteral("At source"), QStringLiteral("উৎসে")); break;
  }
  QLabel *location = stockOpText(place + QStringLiteral(" · ") + branch, kitTextTheme().bodySmall,
                                 status == StockTransferStatus::sent ? ColorToken::warning : ColorToken::fgMuted, card);
  location->setObjectName(QStringLiteral("stock-transfer-unit-place-") + unit.unitId);
  left->addWidget(location);
  row->addLayout(left, 1);
  // The quantity is fixed at one because each row stands for exactly one device; two devices of
  // the same product give two rows.
  QLabel *qty = stockOpText(bn ? QStringLiteral("১") : QStringLiteral("1"), kitTextTheme().labelLarge, ColorToken::fg, card, QFont::DemiBold);
  qty->setWordWrap(false);
  row->addWidget(qty, 0, Qt::AlignTop);
  return card;
}

// Makes a footer button whose object name is the given key. Filled is used for the step that moves
// the transfer forward and outlined for cancelling, which takes the danger colour for both icon
// and text. The doubled ampersand matters for labels such as "Cancel & return", which is stored as
// "Cancel && return" and painted with a single one.
QPushButton *footerButton(const QString &text, const QString &key, const QString &icon, bool filled, QWidget *parent) {
  // "&" would be read as a mnemonic marker.
  auto *button = new QPushButton(QString(text).replace(QChar(u'&'), QStringLiteral("&&")), parent);
  button->setObjectName(key);
  button->setProperty("variant", filled ? QStringLiteral("filled") : QStringLiteral("outlined"));
  button->setMinimumHeight(44);
  button->setIcon(themedIcon(icon, filled ? ColorToken::accentFg : ColorToken::danger, button));
  if (!filled) {
    bindButtonTextColor(button, ColorToken::danger);
  }
  return button;
}

}  // namespace

// Turns a refused step into the sentence shown to the user. The switch has no default, so a
// compiler that warns about unhandled enumerators will point here when a kind is added. notFound
// breaks out to the last return, which also serves as the fallback.
QString stockTransferDetailErrorText(const StockTransferError &error, bool bn) {
  switch (error.kind) {
    case StockTransferErrorKind::complianceBlocked: return transferComplianceText(error.reason, bn);
    case StockTransferErrorKind::insufficientStock: {
      // Both figures are formatted with the same weighed unit, so that what is there and what was
      // asked for can be compared directly.
      const QString have = stockOpQtyText(error.available, error.weighedUnit);
      const QString want = stockOpQtyText(error.requested, error.weighedUnit);
      // The three values go into one arg call, which fills the places in a single pass. With
      // chained calls, a batch id that itself contained "%2" would be filled in by the next value.
      return bn ? QStringLiteral("ব্যাচ %1-এ পর্যাপ্ত স্টক নেই — আছে %2, প্রয়োজন %3।").arg(error.batchId, have, want)
                : QStringLiteral("Insufficient stock for batch %1 — have %2, want %3.").arg(error.batchId, have, want);
    }
    case StockTransferErrorKind::sameBranch:
      return trEnBn(bn, QStringLiteral("From and to branches must be different."), QStringLiteral("উৎস ও গন্তব্য শাখা ভিন্ন হতে হবে।"));
    case StockTransferErrorKind::noItems:
      return trEnBn(bn, QStringLiteral("This transfer has no line items."), QStringLiteral("এই ট্রান্সফারে কোনো আইটেম নেই।"));
    case StockTransferErrorKind::actionMissingActor:
      return trEnBn(bn, QStringLiteral("Sign in required to perform this action."), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন।"));
    case StockTransferErrorKind::actionMissingPin: return trEnBn(bn, QStringLiteral("Manager PIN is required."), QStringLiteral("ম্যানেজার পিন প্রয়োজন।"));
    case StockTransferErrorKind::missingPin:
      return trEnBn(bn, QStringLiteral("Manager PIN must be at least 4 digits."), QStringLiteral("ম্যানেজার পিন কমপক্ষে ৪ অঙ্কের হতে হবে।"));
    case StockTransferErrorKind::notSent:
      return trEnBn(bn, QStringLiteral("Only sent transfers can be received."), QStringLiteral("শুধুমাত্র পাঠানো ট্রান্সফার গ্রহণ করা যায়।"));
    case StockTransferErrorKind::notDraft:
      return trEnBn(bn, QStringLiteral("Only draft transfers can be dispatched."), QStringLiteral("শুধুমাত্র খসড়া ট্রান্সফার পাঠানো যায়।"));
    case StockTransferErrorKind::notEditable:
      return trEnBn(bn, QStringLiteral("This transfer is no longer editable."), QStringLiteral("এই ট্রান্সফারটি আর সম্পাদনাযোগ্য নয়।"));
    case StockTransferErrorKind::unitUnavailable:
      return bn ? QStringLiteral("ফোন %1 এখানে আর স্টকে নেই — বিক্রি হয়েছে, বা অন্য ট্রান্সফারে আছে।").arg(error.unitLabel)
                : QStringLiteral("Phone %1 is no longer in stock here — sold, or on another transfer.").arg(error.unitLabel);
    case StockTransferErrorKind::notFound: break;
  }
  return trEnBn(bn, QStringLiteral("Transfer not found."), QStringLiteral("ট্রান্সফার পাওয়া যায়নি।"));
}

// Describes the surrounding frame first, then registers for changes, then draws. buildFrame has to
// come before showRecord, which puts its content or its state into that frame.
StockTransferDetailScreen::StockTransferDetailScreen(ProviderContainer &container, Router *router, QString localId, QWidget *parent)
    : RecordDetailPage(parent), container_(container), router_(router), localId_(std::move(localId)) {
  setObjectName(QStringLiteral("stock-transfer-detail-screen"));
  Frame frame;
  frame.loadingKey = QStringLiteral("stock-transfer-loading");
  frame.failedKey = QStringLiteral("stock-transfer-load-error");
  frame.retryKey = QStringLiteral("stock-transfer-retry");
  frame.notFoundKey = QStringLiteral("stock-transfer-not-found");
  frame.backKey = QStringLiteral("stock-transfer-back");
  frame.router = router_;
  // The same list that runStep goes back to after a successful cancel, so both ways out of the
  // page end in one place.
  frame.backTo = QStringLiteral("/home/inventory/transfers");
  frame.titleEn = QStringLiteral("Stock transfer");
  frame.titleBn = QStringLiteral("স্টক ট্রান্সফার");
  frame.failedTitleEn = QStringLiteral("Could not load transfer");
  frame.failedTitleBn = QStringLiteral("ট্রান্সফার লোড করা যায়নি");
  frame.notFoundTitleEn = QStringLiteral("Transfer not found");
  frame.notFoundTitleBn = QStringLiteral("ট্রান্সফার পাওয়া যায়নি");
  frame.notFoundMessageEn = QStringLiteral("It may have been deleted or belongs to another workspace.");
  frame.notFoundMessageBn = QStringLiteral("এটি মুছে ফেলা হতে পারে বা অন্য ওয়ার্কস্পেসের।");
  // Invalidating the provider drops its present value, so a retry reads the transfer again instead
  // of showing the same failure.
  frame.reload = [this] { container_.invalidate(stockTransferProvider(localId_)); };
  buildFrame(std::move(frame));
  showOnChange(container_, stockTransferProvider(localId_));
  // The body prints branch names as well, so the page also follows the branch list; names that
  // arrive after the transfer would otherwise not replace what was first drawn.
  showOnChange(container_, branchesListProvider(BranchesQuery{}));
  // Draws whatever the provider holds now, so the page has content without waiting for the first
  // change.
  showRecord();
}

// Shows either the record or one of the frame's states, such as loading, failed or not found. It
// rebuilds everything on each run, so pointers to widgets of an earlier body must not be kept.
void StockTransferDetailScreen::showRecord() {
  const AsyncValue<std::optional<StockTransferBundle>> value = container_.read(stockTransferProvider(localId_));
  const RecordState state = recordStateOf(value);
  if (state == RecordState::shown) {
    // Dereferences without another check, so it relies on recordStateOf answering shown only when
    // a transfer is really there.
    showBody(buildBody(*value.value()));
    return;
  }
  // With no status, send, receive and cancel all return at their first line, so no step can start
  // while there is no transfer on display.
  status_.reset();
  showState(state, value.error());
}

// Builds title, branches, totals, notes, lines and footer from one bundle. The result is a new
// widget that the caller hands to showBody. The bundle is only read during the build; nothing here
// keeps a reference to it.
QWidget *StockTransferDetailScreen::buildBody(const StockTransferBundle &bundle) {
  const bool bn = isBengaliContext(this);
  const StockTransfer &transfer = bundle.transfer;
  // Kept for the step coroutines, which check it when a button is pressed. Setting it in the same
  // pass that builds the footer keeps the buttons and the checks on the same status.
  status_ = transfer.status;
  auto *body = new QWidget(this);
  body->setObjectName(QStringLiteral("stock-transfer-body"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(6);
  auto *titleRow = new QHBoxLayout;
  QLabel *title = stockOpText(stockTransferTitle(transfer.transferNo, transfer.status, bn), kitTextTheme().titleLarge, ColorToken::fg, body, QFont::DemiBold);
  title->setObjectName(QStringLiteral("stock-transfer-title"));
  titleRow->addWidget(title, 1);
  QLabel *pill = stockTransferStatusPill(transfer.status, body);
  pill->setObjectName(QStringLiteral("stock-transfer-status"));
  titleRow->addWidget(pill, 0, Qt::AlignVCenter);
  column->addLayout(titleRow);
  auto *branchRow = new QHBoxLayout;
  auto *branchIcon = new QLabel(body);
  branchIcon->setPixmap(themedIcon(QStringLiteral("shop"), ColorToken::fgMuted, body).pixmap(16, 16));
  branchRow->addWidget(branchIcon);
  QLabel *branches = stockOpText(branchPairLabel(body, container_, transfer.fromBranchId, transfer.toBranchId), kitTextTheme().bodyMedium, ColorToken::fg, body);
  branches->setObjectName(QStringLiteral("stock-transfer-branches"));
  branchRow->addWidget(branches, 1);
  column->addLayout(branchRow);
  // Batch lines and devices count alike: 2 batch lines and 3 devices make 5 lines, whatever
  // quantity each batch line carries.
  const qsizetype lineCount = bundle.items.size() + bundle.units.size();
  // Weighed lines add up by their weight, beside the units of the rest: "2 line(s) · 3 units · 2.5 kg".
  QStringList totals{bn ? localizedInt(lineCount, true) + QStringLiteral(" আইটেম") : QString::number(lineCount) + QStringLiteral(" line(s)")};
  // The unit count is left out only when it is zero and there are weighed lines, so a transfer of
  // 2.5 kg in one line reads "1 line(s) · 2.5 kg" and not "0 units". With no lines at all the
  // count stays, giving "0 line(s) · 0 units".
  const QList<std::pair<QString, qint64>> weighed = bundle.weighedTotals();
  if (bundle.totalQty() > 0 || weighed.isEmpty()) {
    totals.append(localizedInt(bundle.totalQty(), bn) + trEnBn(bn, QStringLiteral(" units"), QStringLiteral(" ইউনিট")));
  }
  for (const auto &[unit, qty] : weighed) totals.append(stockOpQtyText(qty, unit));
  const QString counts = totals.join(QStringLiteral(" · "));
  QLabel *countLine = stockOpText(counts, kitTextTheme().bodyMedium, ColorToken::fgMuted, body);
  countLine->setObjectName(QStringLiteral("stock-transfer-counts"));
  column->addWidget(countLine);
  // Speaks of devices, so it needs at least one on the transfer. A sent transfer with batch lines
  // alone still gets the general note that buildFooter adds for the sent status.
  if (transfer.status == StockTransferStatus::sent && !bundle.units.isEmpty()) {
    QLabel *warning = stockOpText(trEnBn(bn,
                                         QStringLiteral("A device in transit is on sale at neither branch — it becomes sellable at the destination the moment this transfer is received."),
                                         QStringLiteral("চলমান ডিভাইস কোনো শাখাতেই বিক্রির জন্য নেই — গ্রহণ করার সাথে সাথেই গন্তব্য শাখায় বিক্রয়যোগ্য হবে।")),
                                  kitTextTheme().bodySmall, ColorToken::warning, body);
    warning->setObjectName(QStringLiteral("stock-transfer-transit-warning"));
    column->addWidget(warning);
  }
  // Trimming only decides whether there is something to show; notes made of spaces are skipped,
  // while others are printed with their spacing unchanged.
  if (transfer.notes && !transfer.notes->trimmed().isEmpty()) {
    QLabel *notes = stockOpText(*transfer.notes, kitTextTheme().bodyMedium, ColorToken::fg, body);
    notes->setObjectName(QStringLiteral("stock-transfer-notes"));
    column->addWidget(notes);
  }
  auto *divider = new QFrame(body);
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);
  // The placeholder takes the same stretch that the line list would have, so the footer stays at
  // the bottom in both cases.
  if (lineCount == 0) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("inbox");
    setup.title = trEnBn(bn, QStringLiteral("No lines on this transfer"), QStringLiteral("এই ট্রান্সফারে কোনো আইটেম নেই"));
    setup.message = trEnBn(bn, QStringLiteral("This transfer has no batches or devices associated with it."), QStringLiteral("এই ট্রান্সফারের সাথে কোনো ব্যাচ বা ডিভাইস যুক্ত নেই।"));
    auto *empty = new EmptyState(setup, body);
    empty->setObjectName(QStringLiteral("stock-transfer-no-lines"));
    column->addWidget(empty, 1);
  } else {
    auto *scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("stock-transfer-lines"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created under the scroll area and given to it by setWidget below, after which the scroll
    // area owns it and deletes it with itself.
    auto *list = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(8);
    // Looked up once for all device rows, as it depends on the transfer and not on the device. A
    // received transfer names the destination; draft, sent and cancelled ones name the source.
    const QString unitBranch = branchLabel(body, container_, transfer.status == StockTransferStatus::received ? transfer.toBranchId : transfer.fromBranchId);
    for (const StockTransferUnitItem &unit : bundle.units) listColumn->addWidget(unitLineRow(unit, transfer.status, unitBranch, list));
    // Read once per build, so all batch rows agree on whether the expiry is shown.
    const bool showExpiry = container_.read(hasExpiryProvider);
    for (const StockTransferItem &item : bundle.items) listColumn->addWidget(batchLineRow(item, showExpiry, list));
    // Takes up the spare height, so that a few rows stay at the top instead of spreading over the
    // whole area.
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
  }
  // Added to the outer column and not to the scrolled list, so the buttons stay in view however
  // many lines there are.
  column->addWidget(buildFooter(bundle, body));
  return body;
}

// Offers only the steps the status allows: send or cancel for a draft, receive or cancel once
// sent, cancel alone after receipt, and nothing when cancelled. Labels, spinner and enabled state
// are taken from busy_ at build time, so a change of busy_ shows only after a rebuild. A rebuild
// in the middle of a step therefore keeps the spinner.
QWidget *StockTransferDetailScreen::buildFooter(const StockTransferBundle &bundle, QWidget *parent) {
  const bool bn = isBengaliContext(this);
  auto *footer = new QFrame(parent);
  footer->setObjectName(QStringLiteral("stock-transfer-footer"));
  auto *column = new QVBoxLayout(footer);
  column->setContentsMargins(0, 8, 0, 0);
  const QPointer<StockTransferDetailScreen> self(this);
  // Wraps a member coroutine in a plain click handler, since a signal cannot await the task it
  // starts. The handler checks the page pointer before the call. The tag is captured as a bare
  // pointer, so it must outlive the button; the string literals used below do.
  const auto start = [self](QCoro::Task<void> (StockTransferDetailScreen::*step)(), const char *tag) {
    return [self, step, tag] {
      if (self) fireAndForget((self.data()->*step)(), QString::fromLatin1(tag));
    };
  };
  auto *buttons = new QHBoxLayout;
  switch (bundle.transfer.status) {
    case StockTransferStatus::draft: {
      QPushButton *cancel = footerButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), QStringLiteral("stock-transfer-cancel-button"), QStringLiteral("x-circle"), false, footer);
      QPushButton *send = footerButton(busy_ ? trEnBn(bn, QStringLiteral("Sending…"), QStringLiteral("পাঠানো হচ্ছে…")) : trEnBn(bn, QStringLiteral("Send"), QStringLiteral("পাঠান")),
                                       QStringLiteral("stock-transfer-send-button"), QStringLiteral("send"), true, footer);
      if (busy_) {
        // The icon makes room for the spinner, which is a child placed by hand. With a button 44
        // high and a spinner of 16, a top offset of (44 - 16) / 2 = 14 centres it vertically.
        send->setIcon(QIcon());
        (new ButtonSpinner(16, std::nullopt, send))->move(12, 14);
      }
      // Both buttons are locked, not just the one that was pressed, because a cancel and a send
      // must not run against the same transfer at once.
      cancel->setEnabled(!busy_);
      send->setEnabled(!busy_);
      connect(cancel, &QPushButton::clicked, this, start(&StockTransferDetailScreen::cancel, "stock-transfer-cancel"));
      connect(send, &QPushButton::clicked, this, start(&StockTransferDetailScreen::send, "stock-transfer-send"));
      // Stretch factors of 1 and 2 give the forward step about twice the width of the cancel
      // button; the sent case divides the row the same way.
      buttons->addWidget(cancel, 1);
      buttons->addWidget(send, 2);
      break;
    }
    case StockTransferStatus::sent: {
      // The note goes into the column before the button row is added at the end, which puts it
      // above the buttons.
      auto *note = new QHBoxLayout;
      auto *icon = new QLabel(footer);
      icon->setPixmap(themedIcon(QStringLiteral("exclamation-triangle"), ColorToken::warning, footer).pixmap(16, 16));
      note->addWidget(icon, 0, Qt::AlignTop);
      QLabel *text = stockOpText(trEnBn(bn,
                                        QStringLiteral("In transit — this stock has left the source branch and cannot be sold at either branch until it is received."),
                                        QStringLiteral("চলমান — এই স্টক উৎস শাখা থেকে বেরিয়েছে, গন্তব্যে গ্রহণ করার আগে কোনো শাখাতেই বিক্রি করা যাবে না।")),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, footer);
      text->setObjectName(QStringLiteral("stock-transfer-transit-note"));
      note->addWidget(text, 1);
      column->addLayout(note);
      QPushButton *cancel = footerButton(trEnBn(bn, QStringLiteral("Cancel & return"), QStringLiteral("বাতিল ও ফেরত")), QStringLiteral("stock-transfer-cancel-button"), QStringLiteral("x-circle"), false, footer);
      QPushButton *receive = footerButton(busy_ ? trEnBn(bn, QStringLiteral("Receiving…"), QStringLiteral("গ্রহণ হচ্ছে…")) : trEnBn(bn, QStringLiteral("Receive"), QStringLiteral("গ্রহণ করুন")),
                                          QStringLiteral("stock-transfer-receive-button"), QStringLiteral("check-circle"), true, footer);
      // Same spinner placement as on the send button. Only the forward button shows progress, so a
      // running cancel also appears under the "Receiving…" label.
      if (busy_) {
        receive->setIcon(QIcon());
        (new ButtonSpinner(16, std::nullopt, receive))->move(12, 14);
      }
      cancel->setEnabled(!busy_);
      receive->setEnabled(!busy_);
      connect(cancel, &QPushButton::clicked, this, start(&StockTransferDetailScreen::cancel, "stock-transfer-cancel"));
      connect(receive, &QPushButton::clicked, this, start(&StockTransferDetailScreen::receive, "stock-transfer-receive"));
      buttons->addWidget(cancel, 1);
      buttons->addWidget(receive, 2);
      break;
    }
    case StockTransferStatus::received: {
      // A received transfer can still be undone, but there is no forward step, so cancel fills the
      // row alone and shows a running step only by being disabled.
      QPushButton *cancel = footerButton(trEnBn(bn, QStringLiteral("Cancel & return stock"), QStringLiteral("বাতিল ও স্টক ফেরত")), QStringLiteral("stock-transfer-cancel-button"), QStringLiteral("x-circle"), false, footer);
      cancel->setEnabled(!busy_);
      connect(cancel, &QPushButton::clicked, this, start(&StockTransferDetailScreen::cancel, "stock-transfer-cancel"));
      buttons->addWidget(cancel, 1);
      break;
    }
    // A cancelled transfer is final, in line with the early return in cancel(); the footer remains
    // as an empty frame.
    case StockTransferStatus::cancelled: break;
  }
  column->addLayout(buttons);
  return footer;
}

// The flag is set before the redraw because buildFooter reads it. An unchanged value returns early
// and spares a full rebuild of the page.
void StockTransferDetailScreen::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  showRecord();
}

// Returns the id of the current user, or tells the user to sign in and returns nothing. A user
// with an empty id counts as signed out. Callers have only to stop on an empty result, since the
// notice has already been given.
std::optional<QString> StockTransferDetailScreen::signedInUserId() {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (user && !user->id.isEmpty()) return user->id;
  const bool bn = isBengaliContext(this);
  notify(trEnBn(bn, QStringLiteral("Sign in required to perform this action"), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন")));
  return std::nullopt;
}

// Runs one prepared call with the buttons locked and deals with its three outcomes: success,
// refusal and exception. The parameters are taken by value so that they live in the coroutine's
// own frame; references to a caller's variables could dangle once it is suspended.
QCoro::Task<void> StockTransferDetailScreen::runStep(std::function<QCoro::Task<StockTransferResult<StockTransfer>>()> call, QString tag,
                                                     std::optional<QString> successText, bool leaveOnSuccess) {
  const QPointer<StockTransferDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  setBusy(true);
  // Stays empty if the call throws, which is how the code below tells an exception from a refusal
  // that came back as a result.
  std::optional<StockTransferResult<StockTransfer>> result;
  QString failure;
  try {
    result = co_await call();
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  // The page may have been closed during the call. This has to come before setBusy, which already
  // touches members and widgets.
  if (!self) co_return;
  // Unlocks the buttons before the outcome is looked at, so success, refusal and exception all
  // leave the page usable.
  setBusy(false);
  // An exception goes to the error report under the step's tag and not to notify; only refusals,
  // which have a known kind, get a sentence of their own.
  if (!result) {
    reportError(failure, QString(), tag);
    co_return;
  }
  if (result->isOk()) {
    // Both parts are optional and independent: send and receive give a text and stay on the page,
    // while cancel gives no text and leaves.
    if (successText) notify(*successText);
    if (leaveOnSuccess) popOrGoLater(router_, QStringLiteral("/home/inventory/transfers"));
  } else {
    notify(stockTransferDetailErrorText(result->error(), bn));
  }
}

// Dispatches a draft after asking for a manager PIN. The status check also covers a page without a
// record, as an empty status_ is unequal to draft. busy_ is not yet set while the dialog is open;
// runStep sets it.
QCoro::Task<void> StockTransferDetailScreen::send() {
  if (status_ != StockTransferStatus::draft || busy_) co_return;
  const QPointer<StockTransferDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  StockOpPinPrompt prompt;
  prompt.title = trEnBn(bn, QStringLiteral("Dispatch transfer"), QStringLiteral("ট্রান্সফার পাঠান"));
  prompt.text = trEnBn(bn, QStringLiteral("Enter a manager PIN to dispatch this transfer. Source stock will be debited immediately."),
                       QStringLiteral("এই ট্রান্সফার পাঠানোর জন্য ম্যানেজার পিন দিন। উৎস শাখার স্টক তৎক্ষণাৎ কমে যাবে।"));
  prompt.confirmLabel = trEnBn(bn, QStringLiteral("Send"), QStringLiteral("পাঠান"));
  prompt.keyPrefix = QStringLiteral("stock-transfer");
  const std::optional<QString> pin = co_await promptStockOpPin(this, prompt);
  // Everything is checked again because time has passed in the dialog: the page may be gone, the
  // dialog dismissed, or another step started. self must be tested first, since busy_ is a member.
  // Trimming serves only to turn away a blank PIN.
  if (!self || !pin || pin->trimmed().isEmpty() || busy_) co_return;
  const std::shared_ptr<StockTransferActionsController> actions = container_.read(stockTransferActionsControllerProvider);
  // The call works on copies and a shared pointer to the controller and does not capture the page,
  // so it can run to its end even if the page is closed meanwhile.
  const QString localId = localId_;
  // Unlike receive and cancel, which pass a hash, this step gives the controller the PIN as typed,
  // including any spaces around it.
  const QString typed = *pin;
  // Named first: g++ 12 destroys a temporary of a co_await expression twice.
  std::function<QCoro::Task<StockTransferResult<StockTransfer>>()> call = [actions, localId, typed] { return actions->send(localId, typed); };
  // The tag and the success text are named variables for the same reason as the call above; keep
  // them out of the co_await expression.
  const QString tag = QStringLiteral("stock-transfer-send");
  const std::optional<QString> done = trEnBn(bn, QStringLiteral("Transfer dispatched"), QStringLiteral("ট্রান্সফার পাঠানো হয়েছে"));
  co_await runStep(std::move(call), tag, done, false);
}

// Receives a sent transfer in a fixed order: confirmation, sign-in check, PIN dialog, call. Each
// stage can end the step without having changed anything.
QCoro::Task<void> StockTransferDetailScreen::receive() {
  if (status_ != StockTransferStatus::sent || busy_) co_return;
  const QPointer<StockTransferDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  const QString question = trEnBn(bn, QStringLiteral("Acknowledge receipt?"), QStringLiteral("প্রাপ্তি নিশ্চিত করবেন?"));
  const QString detail = trEnBn(bn, QStringLiteral("Confirm the destination branch has received this transfer. Stock will be credited to the destination batches."),
                                QStringLiteral("গন্তব্য শাখা এই ট্রান্সফারটি গ্রহণ করেছে কিনা নিশ্চিত করুন। গন্তব্য ব্যাচে স্টক যোগ হবে।"));
  const QString receiveLabel = trEnBn(bn, QStringLiteral("Receive"), QStringLiteral("গ্রহণ করুন"));
  const QString confirmKey = QStringLiteral("stock-transfer-receive-confirm");
  const QString cancelKey = QStringLiteral("stock-transfer-receive-confirm-cancel");
  const bool confirmed = co_await confirmStockOp(this, question, detail, receiveLabel, confirmKey, cancelKey);
  if (!self || !confirmed || busy_) co_return;
  // Checked before the PIN dialog, so someone who is not signed in is not asked for a PIN that
  // could not be used.
  const std::optional<QString> userId = signedInUserId();
  if (!userId) co_return;
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Receive"), QStringLiteral("গ্রহণ করুন"));
  options.reasonMaxLength = 200;
  options.autofocusPin = true;
  options.icon = QStringLiteral("shield-exclamation");
  options.pinFieldKey = QStringLiteral("stock-transfer-receive-pin-field");
  options.reasonFieldKey = QStringLiteral("stock-transfer-receive-reason-field");
  options.submitKey = QStringLiteral("stock-transfer-receive-pin-submit");
  const QString pinTitle = trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন"));
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, pinTitle, options);
  if (!self || !pin || busy_) co_return;
  const std::shared_ptr<StockTransferActionsController> actions = container_.read(stockTransferActionsControllerProvider);
  const QString localId = localId_;
  // The hash is made from this user id and the PIN, and the same id is passed beside it as the
  // manager. Both must come from the one userId read before the dialog; reading the user again
  // here could pair a hash with a different person.
  const QString hash = pinAttestationHash(*userId, pin->pin);
  const QString manager = *userId;
  // An empty reason field is passed as no reason at all, so the controller does not receive an
  // empty string.
  const std::optional<QString> reason = pin->reason.isEmpty() ? std::nullopt : std::optional<QString>(pin->reason);
  std::function<QCoro::Task<StockTransferResult<StockTransfer>>()> call = [actions, localId, hash, manager, reason] {
    return actions->receive(localId, hash, manager, reason);
  };
  const QString tag = QStringLiteral("stock-transfer-receive");
  const std::optional<QString> done = trEnBn(bn, QStringLiteral("Transfer received"), QStringLiteral("ট্রান্সফার গৃহীত"));
  co_await runStep(std::move(call), tag, done, false);
}

// Cancels a transfer in any status but cancelled, asking first for a reason and then for a manager
// PIN. The explicit test for an empty status_ is needed here because the next test dereferences
// it.
QCoro::Task<void> StockTransferDetailScreen::cancel() {
  if (!status_ || *status_ == StockTransferStatus::cancelled || busy_) co_return;
  const QPointer<StockTransferDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  StockOpReasonPrompt prompt;
  prompt.title = trEnBn(bn, QStringLiteral("Cancel transfer?"), QStringLiteral("ট্রান্সফার বাতিল করবেন?"));
  // A draft has moved no stock, while a sent or received transfer has, so the text promises a
  // return only for those two. status_ is dereferenced before the first suspension, as a redraw
  // during a dialog may reset it.
  prompt.text = *status_ == StockTransferStatus::draft
                    ? trEnBn(bn, QStringLiteral("Cancelled transfers are kept for the audit trail but cannot be reopened. Stock has not yet moved."),
                             QStringLiteral("বাতিল করা ট্রান্সফার অডিট ট্রেইলের জন্য রাখা হয় কিন্তু পুনরায় চালু করা যায় না। স্টক এখনো সরানো হয়নি।"))
                    : trEnBn(bn, QStringLiteral("Cancelled transfers are kept for the audit trail but cannot be reopened. The stock is returned to the source branch."),
                             QStringLiteral("বাতিল করা ট্রান্সফার অডিট ট্রেইলের জন্য রাখা হয় কিন্তু পুনরায় চালু করা যায় না। স্টক উৎস শাখায় ফেরত যাবে।"));
  prompt.keyPrefix = QStringLiteral("stock-transfer-cancel-dialog");
  const std::optional<QString> typedReason = co_await promptStockOpCancelReason(this, prompt);
  // A missing value means the dialog was dismissed and ends the step; an empty string means it was
  // confirmed without a reason and goes on.
  if (!self || !typedReason || busy_) co_return;
  const std::optional<QString> userId = signedInUserId();
  if (!userId) co_return;
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Cancel transfer"), QStringLiteral("বাতিল করুন"));
  options.destructive = true;
  options.reasonMaxLength = 200;
  options.autofocusPin = true;
  options.icon = QStringLiteral("shield-exclamation");
  options.pinFieldKey = QStringLiteral("stock-transfer-cancel-pin-field");
  options.reasonFieldKey = QStringLiteral("stock-transfer-cancel-reason-field");
  options.submitKey = QStringLiteral("stock-transfer-cancel-pin-submit");
  const QString pinTitle = trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন"));
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, pinTitle, options);
  if (!self || !pin || busy_) co_return;
  // Both dialogs offer a reason, and the first one wins: "damaged" there and "late" in the PIN
  // dialog gives "damaged". The second is used only when the first is empty, and with both empty
  // no reason is passed.
  std::optional<QString> reason;
  if (!typedReason->isEmpty()) {
    reason = *typedReason;
  } else if (!pin->reason.isEmpty()) {
    reason = pin->reason;
  }
  const std::shared_ptr<StockTransferActionsController> actions = container_.read(stockTransferActionsControllerProvider);
  const QString localId = localId_;
  // Hash and manager again come from the same user id, as in receive(), and the typed PIN itself
  // is not captured by the call.
  const QString hash = pinAttestationHash(*userId, pin->pin);
  const QString manager = *userId;
  std::function<QCoro::Task<StockTransferResult<StockTransfer>>()> call = [actions, localId, hash, manager, reason] {
    return actions->cancel(localId, hash, manager, reason);
  };
  const QString tag = QStringLiteral("stock-transfer-cancel");
  // Left empty on purpose of the true below: on success runStep shows no notice and goes back to
  // the transfer list, while a refusal keeps the page open with its message.
  const std::optional<QString> done;
  co_await runStep(std::move(call), tag, done, true);
}

}  // namespace tavro
