/*
 * Shows a customer's on-account statement as a card, loads older pages on demand, and prints what
 * has been loaded. The provider watch feeds follow, which stores the first page, its cursor and
 * any failure; rebuild then draws the body anew from those fields. loadOlder puts earlier entries
 * in older_, ahead of page_, and a generation counter lets it drop a reply that belongs to a
 * paging run since replaced. Printing uses the same joined list as the screen. The send actions
 * sit in a slot of their own and depend on the customer, not on the entries.
 */
#include "tavrolinde_mobile/src/screens/customers/customer_statement_section.h"
#include "tavrolinde_mobile/src/screens/customers/customer_statement_section_p.h"

#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/khata_block.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets.h"
#include "tavrolinde_mobile/src/widgets/send_statement_actions.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tavro {

namespace customer_statement_detail {

// Lets the rows and the section leave out the weight, which then stays the text style's own.
QLabel *statementLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                       std::optional<int> weight = std::nullopt) {
  return plainTextLabel(text, style, tone, parent, weight);
}

QString statementDate(const QDateTime &at, bool bn) {
  return formatDhakaSkeletons(at, {QStringLiteral("yMMMd")}, QLocale(bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD")));
}

// Any type other than the two named here is told as an on-account sale. The reference is added
// only when present: a "settlement" with reference "R-7" in English gives "Payment · R-7", and
// without one just "Payment".
QString kindText(const StatementEntry &entry, bool bn) {
  QString kind;
  if (entry.type == u"refund_credit") {
    kind = trEnBn(bn, QStringLiteral("Refund credited"), QStringLiteral("ফেরত খাতায় জমা"));
  } else if (entry.type == u"settlement") {
    kind = trEnBn(bn, QStringLiteral("Payment"), QStringLiteral("আদায়"));
  } else {
    kind = trEnBn(bn, QStringLiteral("On-account sale"), QStringLiteral("বাকিতে বিক্রি"));
  }
  if (!entry.reference.isEmpty()) kind += QStringLiteral(" · ") + entry.reference;
  return kind;
}

// One movement: kind and reference, the date (with the method of a payment) and the due after it, and the
// signed amount.
QWidget *statementRow(const StatementEntry &entry, int index, bool bn, QWidget *parent) {
  auto *row = new QWidget(parent);
  row->setObjectName(QStringLiteral("customer-detail-statement-row-%1").arg(index));
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 6, 0, 6);
  layout->setSpacing(10);
  // This one flag picks the icon, the sign and the colour, so the three agree in every row.
  const bool credit = entry.isSettlement();
  auto *icon = new QLabel(row);
  icon->setPixmap(themedIcon(credit ? QStringLiteral("arrow-down-left") : QStringLiteral("arrow-up-right"),
                             credit ? ColorToken::success : ColorToken::fgMuted, row)
                      .pixmap(18, 18));
  layout->addWidget(icon, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  QLabel *kind = statementLabel(kindText(entry, bn), kitTextTheme().bodyMedium, ColorToken::fg, row, QFont::DemiBold);
  kind->setObjectName(QStringLiteral("statement-row-kind"));
  kind->setWordWrap(true);
  lines->addWidget(kind);
  QString meta = statementDate(entry.at, bn);
  // The method is added only for payments, and only when statementMethodLabel knows it; an unknown
  // code leaves the date followed directly by the due.
  if (entry.type == u"settlement") {
    if (const std::optional<QString> method = statementMethodLabel(entry.method, bn)) meta += QStringLiteral(" · ") + *method;
  }
  // A balance below 0 is money owed. A running balance of -1250 gives a due of 1250, while 300 in
  // the customer's favour gives 0 rather than a negative due.
  const qint64 due = entry.runningBalanceMinor < 0 ? -entry.runningBalanceMinor : 0;
  meta += QStringLiteral(" · ") + trEnBn(bn, QStringLiteral("Due"), QStringLiteral("বাকি")) + QLatin1Char(' ') +
          customersMoney(due, bn, false);
  QLabel *metaLabel = statementLabel(meta, kitTextTheme().bodySmall, ColorToken::fgMuted, row);
  metaLabel->setObjectName(QStringLiteral("statement-row-meta"));
  metaLabel->setWordWrap(true);
  lines->addWidget(metaLabel);
  layout->addLayout(lines, 1);
  // The amount is reduced to its magnitude because the sign shown comes from credit. An entry of
  // -500 that is not a settlement prints one minus sign before 500 minor units, not two.
  const qint64 magnitude = entry.amountMinor < 0 ? -entry.amountMinor : entry.amountMinor;
  QLabel *amount = statementLabel((credit ? QStringLiteral("+") : QStringLiteral("\u2212")) + customersMoney(magnitude, bn, false),
                                  kitTextTheme().bodyMedium, credit ? ColorToken::success : ColorToken::fg, row, QFont::DemiBold);
  amount->setObjectName(QStringLiteral("statement-row-amount"));
  amount->setAlignment(Qt::AlignRight | Qt::AlignTop);
  layout->addWidget(amount, 0, Qt::AlignTop);
  return row;
}

// The failure line's text for the provider's error.
QString failureText(const std::exception_ptr &error, bool bn) {
  QString type;
  try {
    std::rethrow_exception(error);
  } catch (const ErrorValue &value) {
    // Only an ErrorValue has a type name to read. Any other exception leaves type empty and ends
    // in the general sentence below.
    type = value.typeName();
  } catch (...) {
  }
  if (type == QLatin1String("SettlementNoClient") || type == QLatin1String("SettlementOffline")) {
    return trEnBn(bn, QStringLiteral("Statement is available online. Reconnect to view the full khata ledger."),
                  QStringLiteral("খাতা অনলাইনে দেখা যায়। পূর্ণ লেজার দেখতে সংযোগ করুন।"));
  }
  return trEnBn(bn, QStringLiteral("Could not load the statement."), QStringLiteral("খাতা লোড করা যায়নি।"));
}

}  // namespace customer_statement_detail

namespace csdet = customer_statement_detail;

// Gives nullopt both for a missing method and for a code it does not know, so callers can leave
// the method out instead of showing a raw code. Codes must match exactly, in lower case.
std::optional<QString> statementMethodLabel(const std::optional<QString> &method, bool bn) {
  if (!method) return std::nullopt;
  if (*method == u"cash") return trEnBn(bn, QStringLiteral("Cash"), QStringLiteral("নগদ"));
  if (*method == u"bkash") return QStringLiteral("bKash");
  if (*method == u"nagad") return QStringLiteral("Nagad");
  if (*method == u"card") return trEnBn(bn, QStringLiteral("Card"), QStringLiteral("কার্ড"));
  if (*method == u"bank") return trEnBn(bn, QStringLiteral("Bank transfer"), QStringLiteral("ব্যাংক ট্রান্সফার"));
  return std::nullopt;
}

// Lays out three fixed places in the card: the heading, a slot for the send actions and a slot for
// the body. Later updates replace only what is inside a slot, so the order on screen holds however
// often they run.
CustomerStatementSection::CustomerStatementSection(ProviderContainer &container, QString customerId, Customer customer,
                                                   QWidget *parent)
    : QWidget(parent), container_(container), customerId_(std::move(customerId)), customer_(std::move(customer)) {
  setObjectName(QStringLiteral("customer-detail-statement"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);
  auto *heading = new QHBoxLayout;
  title_ = csdet::statementLabel(QString(), kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold);
  heading->addWidget(title_, 1);
  print_ = new QToolButton(card);
  print_->setObjectName(QStringLiteral("customer-detail-statement-print"));
  print_->setIcon(themedIcon(QStringLiteral("printer"), ColorToken::fg, card));
  print_->setAutoRaise(true);
  print_->setCursor(Qt::PointingHandCursor);
  // Hidden until a first page has arrived, since printStatement has nothing to print before that;
  // rebuild shows it.
  print_->setVisible(false);
  heading->addWidget(print_);
  column->addLayout(heading);
  actionsSlot_ = new QVBoxLayout;
  column->addLayout(actionsSlot_);
  bodySlot_ = new QVBoxLayout;
  column->addLayout(bodySlot_);
  const QPointer<CustomerStatementSection> self(this);
  connect(print_, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->printStatement(), QStringLiteral("customers.statement_print"));
  });
  retranslateHeading();
  // The watch starts after the heading, the print button and both slots exist, because follow
  // reaches all of them through rebuild.
  watch(this, container_, customerStatementProvider(customerId_), [this](const AsyncValue<StatementPage> &value) { follow(value); });
  // A language switched while the statement shows: the movements it holds, older pages included, are shown
  // again in it, nothing asked of the server again.
  watchLocale(this, [this] {
    const bool now = isBengaliContext(this);
    // Compared with the stored language so that a notification that does not change it costs no
    // rebuild.
    if (now == bn_) return;
    bn_ = now;
    retranslateHeading();
    rebuild();
  });
}

void CustomerStatementSection::retranslateHeading() {
  title_->setText(trEnBn(bn_, QStringLiteral("Due statement (khata)"), QStringLiteral("বাকির খাতা")));
  print_->setToolTip(trEnBn(bn_, QStringLiteral("Print statement"), QStringLiteral("খাতা প্রিন্ট করুন")));
  // The button shows only an icon, so its tooltip doubles as the name a screen reader speaks; it
  // is set after the tooltip it copies.
  print_->setAccessibleName(print_->toolTip());
}

// An equal customer is ignored, which keeps the present action widget. A changed one needs new
// actions, as they are made from the due, phone and email; the rows do not depend on the customer
// and stay.
void CustomerStatementSection::setCustomer(const Customer &customer) {
  if (customer == customer_) return;
  customer_ = customer;
  rebuildActions();
}

// Joins the older pages and the first page in display order. With older_ holding C, D and page_
// holding E, F the result is C, D, E, F.
QList<StatementEntry> CustomerStatementSection::shownEntries() const {
  QList<StatementEntry> entries = older_;
  if (page_) entries.append(page_->entries);
  return entries;
}

// Takes over a provider state. A settled value replaces the page and clears the failure; a settled
// error is kept beside the page already held, so the rows stay under the failure line. While
// loading, both page and failure are left as they are.
void CustomerStatementSection::follow(const AsyncValue<StatementPage> &value) {
  const bool hadPage = page_.has_value();
  loading_ = value.isLoading();
  if (value.hasValue() && !value.isLoading() && !value.hasError()) {
    // Every first page that arrives starts the paging from its own cursor: after a reload the older pages
    // loaded before no longer join it without a gap or a repeat.
    page_ = value.value();
    older_.clear();
    cursor_ = page_->nextCursor;
    loadingOlder_ = false;
    // An older page still being fetched was asked for with a cursor of the previous run. Raising
    // the number makes loadOlder discard it, which is also why loadingOlder_ is reset here and not
    // left to that reply.
    ++pagingGeneration_;
    failure_ = nullptr;
  } else if (value.hasError() && !value.isLoading()) {
    failure_ = value.error();
  } else if (!value.isLoading()) {
    failure_ = nullptr;
  }
  // The actions appear with the first page. Later pages do not rebuild them, since they are made
  // from customer_ and not from the entries.
  if (!hadPage && page_) rebuildActions();
  rebuild();
}

void CustomerStatementSection::rebuildActions() {
  if (actions_) {
    actionsSlot_->removeWidget(actions_);
    actions_->hide();
    // Removed from the layout and hidden at once, but deleted later from the event loop, so a
    // widget whose own signal led here is not destroyed while still handling it.
    actions_->deleteLater();
    actions_ = nullptr;
  }
  if (!page_) return;
  std::optional<QString> phone;
  // An empty phone is passed on as no phone at all, so the actions do not have to tell an empty
  // text from a missing one.
  if (!customer_.phone.isEmpty()) phone = customer_.phone;
  actions_ = makeSendStatementActions(container_, customerId_, customerDueMinor(customer_), phone, customer_.email,
                                      std::nullopt, this);
  actionsSlot_->addWidget(actions_);
}

// Draws the body from the stored state and asks the server for nothing, so it can be called after
// any change of page, failure, loading state or language.
void CustomerStatementSection::rebuild() {
  print_->setVisible(page_.has_value());
  if (body_) {
    bodySlot_->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget(this);
  auto *column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  if (failure_) {
    QLabel *line = csdet::statementLabel(csdet::failureText(failure_, bn_), kitTextTheme().bodySmall, ColorToken::fgMuted, body_);
    line->setObjectName(QStringLiteral("customer-detail-statement-offline"));
    line->setWordWrap(true);
    column->addWidget(line);
  }
  if (page_) {
    // The list does not exclude the failure line above it: after a failed reload both show. The
    // spinner is only for a first load with neither a page nor a failure.
    column->addWidget(entryList(body_));
  } else if (loading_ && !failure_) {
    column->addWidget(new ButtonSpinner(24, ColorToken::accent, body_), 0, Qt::AlignCenter);
  }
  bodySlot_->addWidget(body_);
}

QWidget *CustomerStatementSection::entryList(QWidget *parent) {
  auto *list = new QWidget(parent);
  auto *column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const QList<StatementEntry> entries = shownEntries();
  if (entries.isEmpty()) {
    QLabel *empty = csdet::statementLabel(trEnBn(bn_, QStringLiteral("No on-account activity yet."),
                                                 QStringLiteral("এখনো কোনো বাকির লেনদেন নেই।")),
                                          kitTextTheme().bodyMedium, ColorToken::fgMuted, list);
    empty->setObjectName(QStringLiteral("customer-detail-statement-empty"));
    empty->setWordWrap(true);
    column->addWidget(empty);
    return list;
  }
  // A cursor means the server has earlier entries. The button stands above the rows because those
  // entries are added at the top, and it goes away once a page comes without a cursor.
  if (cursor_) {
    auto *older = new QPushButton(list);
    older->setObjectName(QStringLiteral("customer-detail-statement-load-older"));
    older->setProperty("variant", QStringLiteral("text"));
    older->setCursor(Qt::PointingHandCursor);
    older->setEnabled(!loadingOlder_);
    if (loadingOlder_) {
      // The spinner takes the place of the text inside the button, and the minimum size keeps the
      // button from shrinking around it.
      auto *spin = new QHBoxLayout(older);
      spin->setContentsMargins(0, 0, 0, 0);
      spin->addWidget(new ButtonSpinner(16, ColorToken::accent, older), 0, Qt::AlignCenter);
      older->setMinimumSize(120, 32);
    } else {
      older->setText(trEnBn(bn_, QStringLiteral("Load older transactions"), QStringLiteral("পুরনো লেনদেন দেখুন")));
    }
    const QPointer<CustomerStatementSection> self(this);
    connect(older, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->loadOlder(), QStringLiteral("customers.statement_older"));
    });
    column->addWidget(older, 0, Qt::AlignHCenter);
  }
  // The index counts through the joined list, so the object names of the rows already shown shift
  // when older entries come in front: after two are added, row 0 becomes row 2.
  for (int i = 0; i < entries.size(); ++i) column->addWidget(csdet::statementRow(entries.at(i), i, bn_, list));
  return list;
}

// Fetches the page before the oldest entry held and puts it in front. It does nothing without a
// cursor, during another such fetch, or when the statement may not be read.
QCoro::Task<void> CustomerStatementSection::loadOlder() {
  if (!cursor_ || loadingOlder_) co_return;
  if (!canReadStatement(container_)) co_return;
  const QPointer<CustomerStatementSection> self(this);
  // Kept in a local so that, after the wait, it can be compared with the member, which follow
  // raises for each new first page.
  const int generation = pagingGeneration_;
  loadingOlder_ = true;
  // Shows the spinner and disables the button before the wait begins.
  rebuild();
  const SettlementResultOf<StatementPage> page = co_await readOlderStatementPage(container_, customerId_, *cursor_);
  // A reply is dropped if the section is gone or a new first page has started the paging over;
  // joining it to that page could leave a gap or repeat entries.
  if (!self || generation != pagingGeneration_) co_return;
  loadingOlder_ = false;
  if (page.isOk()) {
    // The fetched entries are earlier than all those held, so they go first: A, B fetched while
    // older_ is C, D gives A, B, C, D.
    QList<StatementEntry> entries = page.value().entries;
    entries.append(older_);
    older_ = std::move(entries);
    cursor_ = page.value().nextCursor;
  } else {
    // A failure leaves older_ and cursor_ as they were, so the rebuilt button asks for the same
    // page again.
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Could not load older transactions."),
                               QStringLiteral("পুরনো লেনদেন লোড করা যায়নি।")));
  }
  rebuild();
}

// Prints the entries loaded so far, not the whole ledger. All that the document needs is gathered
// before the first wait, so a reload or the closing of the section meanwhile cannot change the
// printout.
QCoro::Task<void> CustomerStatementSection::printStatement() {
  if (!page_) co_return;
  const QList<StatementEntry> entries = shownEntries();
  const std::optional<QString> cursor = cursor_;
  // Held as shared pointers, so the hardware and the printer outlive the waits below even if their
  // providers let go of them.
  const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider);
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  const std::shared_ptr<Printer> printer = container_.read(posPrinterProvider);
  const ReceiptWidth width = container_.read(paperWidthProvider);
  StatementDocInput input;
  input.balanceMinor = customer_.onAccountBalanceMinor;
  if (branch) {
    input.bin = branch->bin;
    input.tin = branch->tin;
  }
  input.shopName =
      businessNameOrBrand(branch ? std::optional<QString>(branch->businessName) : std::nullopt, container_.read(brandNameProvider));
  input.customerName = customer_.displayName(bn_);
  input.phone = customer_.phone;
  input.entries = entries;
  input.languageCode = bn_ ? QStringLiteral("bn") : QStringLiteral("en");
  // A remaining cursor means earlier entries were not loaded, and the document is told that its
  // list is incomplete.
  input.truncated = cursor.has_value();
  input.now = container_.read(clockProvider)->nowUtc();
  input.width = width;
  // A fake printer would take the bytes without putting anything on paper, so it is treated like
  // having none.
  if (!printer || dynamic_cast<FakePrinter *>(printer.get())) {
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("No printer configured — connect one in Settings"),
                               QStringLiteral("কোনো প্রিন্টার সেট করা নেই — সেটিংসে যুক্ত করুন")));
    co_return;
  }
  const QPointer<CustomerStatementSection> self(this);
  bool printed = false;
  try {
    // The result of connecting is not used; whether printing worked is judged by printBytes alone.
    if (hardware) (void)co_await hardware->connectPrinter();
    ReceiptDoc doc = buildStatementDoc(input);
    const QByteArray bytes = co_await renderEscPos(std::move(doc));
    printed = co_await printer->printBytes(bytes);
  } catch (const std::exception &) {
    // An exception from connecting, building, rendering or sending ends in the same failure
    // message as a printer that reports false.
    printed = false;
  }
  // Printing may finish after the section is gone; then the outcome is not announced, as there is
  // no widget left to show it on.
  if (!self) co_return;
  showAppSnackBarOn(this, printed ? trEnBn(bn_, QStringLiteral("Statement sent to printer"), QStringLiteral("খাতা প্রিন্টারে পাঠানো হয়েছে"))
                              : trEnBn(bn_, QStringLiteral("Print failed — check the printer and try again"),
                                       QStringLiteral("প্রিন্ট ব্যর্থ — প্রিন্টার চেক করে আবার চেষ্টা করুন")));
}

}  // namespace tavro
