/*
 * Shows a supplier's account statement as a collapsible card, and turns the same page of entries
 * into the rows and labels of an A4 PDF to print or share. Nothing is asked for until the card
 * first opens; from then on a change of the statement provider books a rebuild, which discards the
 * card's body and makes it again as the statement, an error with Retry, or a spinner. The print
 * and send rows sit inside that body but outlive it when just the language changes, so a print
 * under way is not cut off. Amounts are in minor units throughout, and a positive balance is money
 * owed to the supplier.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_statement_section_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/send_supplier_doc_actions_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_ledger_sections.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/supplier_account_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace tavro {

namespace supplier_statement_card_detail {

// Decimals are shown for every amount; the locale is the caller's choice. The card passes the
// locale of its own language, while the PDF functions pass en_BD in both languages.
QString statementMoney(qint64 minor, const QString &locale) {
  MoneyFormatOptions options;
  options.locale = locale;
  options.showDecimal = true;
  return Money(minor).format(options);
}

// The region stays BD in both cases; only the language part follows the screen.
QString screenLocale(bool bn) { return bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD"); }

// The theme's small body style brought down to size 11, on a local copy, so other users of that
// style keep their size.
QLabel *tiny(const QString &text, ColorToken tone, const QString &key, QWidget *parent) {
  TextStyle style = kitTextTheme().bodySmall;
  style.size = 11;
  return paperLabel(text, style, tone, key, parent);
}

// A time of zero or less gives the text of `none` (read as UTF-8) instead of a day around 1970.
// The instant is built in UTC, so the device's own zone does not enter into it.
QString pdfDate(qint64 seconds, const QLocale &locale, const char *none) {
  if (seconds <= 0) return QString::fromUtf8(none);
  DhakaDateOptions options;
  options.locale = locale;
  options.pattern = QStringLiteral("yMMMd");
  return formatDhakaDate(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), options);
}

// The PDF's caption, title and signature line are all built from this one word, so the three agree
// on what the supplier is called.
QString partyWord(BusinessVertical vertical, bool bn) {
  return vertical == BusinessVertical::motors ? trEnBn(bn, QStringLiteral("Parts supplier"), QStringLiteral("পার্টস সরবরাহকারী"))
                                              : trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী"));
}

// The label takes the spare width and may give way; the amount has wrapping off so that a figure
// is not broken over two lines. The amount can be found by the row's key plus "-amount", for
// example "supplier-statement-opening-amount".
QWidget *balanceLine(const QString &label, const QString &amount, bool bold, const QString &key, QWidget *parent) {
  auto *row = new QWidget(parent);
  row->setObjectName(key);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  const std::optional<int> weight = bold ? std::optional<int>(QFont::Bold) : std::nullopt;
  line->addWidget(paperLabel(label, kitTextTheme().bodyMedium, ColorToken::fg, {}, row, weight), 1);
  QLabel *value = paperLabel(amount, kitTextTheme().bodyMedium, ColorToken::fg, key + QStringLiteral("-amount"), row, weight);
  value->setWordWrap(false);
  line->addWidget(value);
  return row;
}

// An entry's arrow, in the left margin its row keeps free.
constexpr int kArrow = 16;
// Together with the arrow this makes a left margin of 16 + 10 = 26 pixels for an entry's text.
constexpr int kArrowGap = 10;

}  // namespace supplier_statement_card_detail

namespace stmd = supplier_statement_card_detail;

// The sign carries the meaning: 50000 is owed by us, 0 is square, and -50000 is an advance the
// supplier holds. Callers print the amount beside these words without its sign, so words and
// amount must come from the same balance.
QString supplierStatementClosingWords(qint64 closingMinor, bool bn) {
  if (closingMinor > 0) return trEnBn(bn, QStringLiteral("We owe this supplier"), QStringLiteral("এই সরবরাহকারীকে দিতে হবে"));
  if (closingMinor == 0) return trEnBn(bn, QStringLiteral("Account is square"), QStringLiteral("হিসাব সমান"));
  return trEnBn(bn, QStringLiteral("Advance paid to this supplier"), QStringLiteral("এই সরবরাহকারীকে অগ্রিম দেওয়া"));
}

// One PDF row per entry, in the page's own order; the running balance is taken from the entry, not
// added up here. An empty page gives an empty list, and the labels carry the text for that case.
QList<SupplierStatementPdfRow> supplierStatementPdfRows(const SupplierStatementPdfInput &input) {
  const bool bn = input.bengali;
  const auto money = [](qint64 minor) { return stmd::statementMoney(minor, QStringLiteral("en_BD")); };
  QList<SupplierStatementPdfRow> rows;
  for (const SupplierStatementEntry &entry : input.page.entries) {
    SupplierStatementPdfRow row;
    row.date = stmd::pdfDate(entry.createdAt, input.locale, "-");
    row.type = supplierStatementRowLabel(entry.type, bn);
    // A missing reference and one made of blanks both end up empty after trimming, and both print
    // as "-".
    const QString ref = trimText(entry.ref.value_or(QString()));
    row.reference = ref.isEmpty() ? QStringLiteral("-") : ref;
    // The sign picks the column and the other one stays blank. A delta of 125000 goes under
    // invoiced as it is; -50000 goes under paid as 50000, since the heading already says which way
    // it went. A zero delta fills neither column.
    row.invoiced = entry.deltaMinor >= 1 ? money(entry.deltaMinor) : QString();
    row.paid = entry.deltaMinor < 0 ? money(-entry.deltaMinor) : QString();
    // The formatter is handed over as a function, so the PDF and the card share the wording of a
    // balance while each keeps its own number locale.
    row.balance = supplierStatementBalanceText(entry.runningBalanceMinor, money, bn);
    rows.append(row);
  }
  return rows;
}

// Fills in every text on the sheet outside the table rows, in the language of the input. It reads
// nothing but `input`, so the clock, site and brand must be put there beforehand, as run() does.
SupplierStatementPdfLabels supplierStatementPdfLabels(const SupplierStatementPdfInput &input) {
  const bool bn = input.bengali;
  const SupplierStatementPage &page = input.page;
  const auto money = [](qint64 minor) { return stmd::statementMoney(minor, QStringLiteral("en_BD")); };
  SupplierStatementPdfLabels labels;
  const QString party = stmd::partyWord(input.vertical, bn);
  labels.partyCaption = party;
  labels.title = party + trEnBn(bn, QStringLiteral(" account statement"), QStringLiteral(" হিসাব বিবরণী"));
  // Without a loaded site there is no business name to offer, and the brand name goes along as the
  // alternative.
  labels.businessName = businessNameOrBrand(input.site ? std::optional<QString>(input.site->businessName) : std::nullopt, input.brandName);
  labels.address = input.site ? trimText(input.site->address) : QString();
  // Each number is printed on its own merit. Joining a list keeps the separator out when just one
  // of them passes, and leaves the line empty when neither does or the site is missing.
  QStringList ids;
  if (input.site) {
    const QString bin = trimText(input.site->bin);
    const QString tin = trimText(input.site->tin);
    if (isPrintableStatutoryId(bin)) ids.append(QStringLiteral("BIN: ") + bin);
    if (isPrintableStatutoryId(tin)) ids.append(QStringLiteral("TIN: ") + tin);
  }
  labels.statutoryLine = ids.join(QStringLiteral("   "));
  labels.notTaxInvoice = trEnBn(bn, QStringLiteral("Account statement - not a tax invoice"), QStringLiteral("হিসাব বিবরণী - কর চালান নয়"));
  labels.generatedAt = formatDhakaDateTime(input.now, input.locale);
  labels.partyName = page.supplierName;
  // The phone comes before the address, and a blank one is left out so that it takes up no empty
  // line.
  for (const std::optional<QString> &line : {page.supplierPhone, input.supplierAddress}) {
    const QString trimmed = trimText(line.value_or(QString()));
    if (!trimmed.isEmpty()) labels.partyLines.append(trimmed);
  }
  labels.periodCaption = trEnBn(bn, QStringLiteral("Statement period"), QStringLiteral("বিবরণীর সময়কাল"));
  // The period is read off the first and last entries as the page orders them; nothing is sorted
  // here, so another order of entries would print the dates the wrong way round. With one entry
  // the same day stands on both sides of the dash.
  if (!page.entries.isEmpty()) {
    const auto day = [&](qint64 seconds) {
      if (seconds <= 0) return QStringLiteral("-");
      DhakaDateOptions options;
      options.locale = input.locale;
      return formatDhakaDate(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), options);
    };
    labels.periodText = day(page.entries.first().createdAt) + QStringLiteral(" - ") + day(page.entries.last().createdAt);
  } else {
    // With no entries there are no dates to span, so the sheet's own time of making stands in. The
    // two languages put the time on opposite sides of the words, which is why this is not a plain
    // trEnBn of a prefix.
    labels.periodText = bn ? labels.generatedAt + QStringLiteral(" পর্যন্ত") : QStringLiteral("As of ") + labels.generatedAt;
  }
  labels.dateHeading = trEnBn(bn, QStringLiteral("Date"), QStringLiteral("তারিখ"));
  labels.typeHeading = trEnBn(bn, QStringLiteral("Type"), QStringLiteral("ধরন"));
  labels.referenceHeading = trEnBn(bn, QStringLiteral("Reference"), QStringLiteral("রেফারেন্স"));
  labels.invoicedHeading = trEnBn(bn, QStringLiteral("Invoiced"), QStringLiteral("ইনভয়েস"));
  labels.paidHeading = trEnBn(bn, QStringLiteral("Paid / credited"), QStringLiteral("পরিশোধ / ক্রেডিট"));
  labels.balanceHeading = trEnBn(bn, QStringLiteral("Balance"), QStringLiteral("ব্যালেন্স"));
  labels.openingLabel = trEnBn(bn, QStringLiteral("Opening balance"), QStringLiteral("প্রারম্ভিক ব্যালেন্স"));
  labels.openingText = supplierStatementBalanceText(page.openingBalanceMinor, money, bn);
  labels.closingLabel = trEnBn(bn, QStringLiteral("Closing balance"), QStringLiteral("সমাপনী ব্যালেন্স"));
  labels.closingText = supplierStatementBalanceText(page.closingBalanceMinor, money, bn);
  labels.verdict = supplierStatementClosingWords(page.closingBalanceMinor, bn);
  // The sign is dropped because the verdict already says it: a closing balance of -2000 prints as
  // an advance paid to the supplier, with the amount of 2000.
  labels.verdictAmount = money(std::llabs(page.closingBalanceMinor));
  labels.squareNote = page.closingBalanceMinor == 0 ? trEnBn(bn, QStringLiteral("Nothing is owed in either direction."), QStringLiteral("কোনো পক্ষেরই কিছু পাওনা নেই।")) : QString();
  labels.emptyText = trEnBn(bn, QStringLiteral("No invoices, payments or credit notes yet."), QStringLiteral("এখনো কোনো ইনভয়েস, পেমেন্ট বা ক্রেডিট নোট নেই।"));
  // The closing figure comes from the page and not from the rows, so on a shortened statement it
  // may cover more than the rows printed above it. The note tells the reader so.
  labels.truncatedNote = page.truncated ? trEnBn(bn, QStringLiteral("Only the most recent entries are shown. The closing balance covers the full account."),
                                                 QStringLiteral("শুধু সাম্প্রতিক লেনদেন দেখানো হয়েছে। সমাপনী ব্যালেন্স পুরো হিসাব ধরে।"))
                                        : QString();
  labels.ourSignature = trEnBn(bn, QStringLiteral("Authorised signature"), QStringLiteral("অনুমোদিত স্বাক্ষর"));
  labels.partySignature = party + trEnBn(bn, QStringLiteral(" signature"), QStringLiteral("-এর স্বাক্ষর"));
  labels.footer = input.site ? trimText(input.site->receiptFooter) : QString();
  return labels;
}

// Takes its own copy of the page, so what is printed is the statement this row was made for. A
// newer page reaches the paper through a new row, made by the section's rebuild, not by updating
// this one.
SupplierStatementPrintActions::SupplierStatementPrintActions(ProviderContainer &container, SupplierStatementPage page, QString supplierId,
                                                             std::optional<QString> supplierAddress, bool bengali, QWidget *parent)
    : QWidget(parent),
      container_(container),
      page_(std::move(page)),
      supplierId_(std::move(supplierId)),
      supplierAddress_(std::move(supplierAddress)),
      bengali_(bengali) {
  setObjectName(QStringLiteral("supplier-statement-print-actions"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  hint_ = stmd::tiny({}, ColorToken::fgMuted, QStringLiteral("supplier-statement-print-hint"), this);
  column->addWidget(hint_);
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  print_ = new QPushButton(themedIcon(QStringLiteral("printer"), ColorToken::accentFg, this), {}, this);
  print_->setObjectName(QStringLiteral("supplier-statement-print"));
  print_->setProperty("variant", QStringLiteral("filled"));
  share_ = new QPushButton(themedIcon(QStringLiteral("file-earmark-pdf"), ColorToken::fg, this), {}, this);
  share_->setObjectName(QStringLiteral("supplier-statement-share-pdf"));
  share_->setProperty("variant", QStringLiteral("outlined"));
  row->addWidget(print_, 1);
  row->addWidget(share_, 1);
  column->addLayout(row);
  // The buttons and the hint are created without text and get their words here; the same function
  // runs again when the language changes.
  tell();
  watchPaperLanguage(this, bengali_, [this] { tell(); });
  // The click handlers start a coroutine that nobody waits for, so the work can last longer than
  // the widget; the guarded pointer is what tells whether the row still exists.
  const QPointer<SupplierStatementPrintActions> self(this);
  connect(print_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->run(false), QStringLiteral("supplier.statement_print"));
  });
  connect(share_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->run(true), QStringLiteral("supplier.statement_share"));
  });
}

// Changes words only. The buttons stay the same objects, so a run in progress and their disabled
// state survive a change of language.
void SupplierStatementPrintActions::tell() {
  const bool bn = bengali_;
  hint_->setText(trEnBn(bn, QStringLiteral("A full A4 sheet to hand over — the same figures you see here, on paper."),
                        QStringLiteral("হাতে দেওয়ার মতো পূর্ণ A4 শিট — পর্দায় যা দেখছেন, কাগজে ঠিক সেই হিসাব।")));
  print_->setText(trEnBn(bn, QStringLiteral("Print A4"), QStringLiteral("A4 প্রিন্ট")));
  share_->setText(trEnBn(bn, QStringLiteral("Share PDF"), QStringLiteral("PDF শেয়ার")));
}

// Both buttons follow the one flag, so sharing cannot start while a print is being made, nor the
// other way round.
void SupplierStatementPrintActions::refresh() {
  print_->setEnabled(!busy_);
  share_->setEnabled(!busy_);
}

// Makes the PDF and hands it to the share or the print dialog. A second call while one runs
// returns at once. Everything the PDF needs is read before the first co_await, because the widget
// may be gone when the coroutine resumes; after that point members are touched only behind a check
// of `self`.
QCoro::Task<void> SupplierStatementPrintActions::run(bool share) {
  if (busy_) co_return;
  busy_ = true;
  refresh();
  QPointer<SupplierStatementPrintActions> self(this);
  // Frees the buttons on every way out: the normal end, the early return and an exception. The
  // pointer is guarded because the destructor may run after the widget has been destroyed.
  struct Reset {
    QPointer<SupplierStatementPrintActions> view;
    ~Reset() {
      if (!view) return;
      view->busy_ = false;
      view->refresh();
    }
  } reset{self};
  SupplierStatementPdfInput input;
  input.page = page_;
  input.supplierAddress = supplierAddress_;
  input.bengali = bengali_;
  input.vertical = container_.read(businessTypeProvider);
  const AsyncValue<SiteConfig> site = container_.read(siteConfigProvider);
  // A site that has not loaded does not stop the print; `input.site` stays empty and the labels do
  // without address, statutory numbers and footer.
  if (site.hasValue()) input.site = site.value();
  input.brandName = container_.read(brandNameProvider);
  input.now = container_.read(clockProvider)->nowUtc();
  input.locale = locale();
  // Held as a shared pointer in the coroutine, so the dialogs stay alive across the suspensions
  // even if the widget goes away.
  const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  const QString name = QStringLiteral("supplier-statement-") + supplierId_;
  bool failed = false;
  try {
    const QByteArray pdf = co_await buildSupplierStatementPdf(supplierStatementPdfLabels(input), supplierStatementPdfRows(input));
    // The row was removed while the PDF was being built, so no dialog is opened for a screen the
    // user has left.
    if (!self) co_return;
    // Thrown so that missing dialogs end in the same message as a failed build or a failed print.
    if (!dialogs) throw std::runtime_error("no media dialogs");
    if (share) {
      co_await shareDataFileChecked(*dialogs, pdf, name + QStringLiteral(".pdf"));
    } else {
      co_await printPdfDocument(*dialogs, pdf, name);
    }
  } catch (const std::exception &) {
    failed = true;
  }
  // Checked again, since the share or print dialog is a second wait during which the row can
  // disappear.
  if (self && failed) {
    showGrnSnack(this, trEnBn(bengali_, QStringLiteral("Could not produce the statement sheet. Try again, or send the statement link instead."),
                              QStringLiteral("বিবরণী তৈরি করা যায়নি। আবার চেষ্টা করুন, বা বিবরণীর লিংক পাঠান।")));
  }
}

// Builds the header and leaves the body out: the card starts closed, so the first retell() sets
// the words and its rebuild stops before reading the statement. retell() must come after the
// header, title, arrow and subtitle exist, because it writes to all of them.
SupplierStatementSection::SupplierStatementSection(ProviderContainer &container, QString supplierId, bool bengali,
                                                   std::optional<QString> supplierAddress, QWidget *parent)
    : QWidget(parent), container_(container), supplierId_(std::move(supplierId)), bengali_(bengali), supplierAddress_(std::move(supplierAddress)) {
  setObjectName(QStringLiteral("supplier-statement-section"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(card);
  column_ = new QVBoxLayout(card);
  column_->setContentsMargins(14, 10, 14, 12);
  column_->setSpacing(8);
  header_ = new QToolButton(card);
  header_->setObjectName(QStringLiteral("supplier-statement-toggle"));
  header_->setCheckable(true);
  header_->setAutoRaise(true);
  header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A tool button sizes itself by its own text and icon, not by a layout placed inside it, so the
  // height for the icon and title has to be given here.
  header_->setMinimumHeight(40);
  auto *headerRow = new QHBoxLayout(header_);
  headerRow->setContentsMargins(4, 4, 4, 4);
  auto *icon = new QLabel(header_);
  icon->setPixmap(themedIcon(QStringLiteral("receipt"), ColorToken::accent, header_).pixmap(20, 20));
  // The labels cover the button; letting the mouse through makes a tap on the icon, title or arrow
  // count as a tap on the header.
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  headerRow->addWidget(icon);
  title_ = paperLabel({}, kitTextTheme().titleMedium, ColorToken::fg, QStringLiteral("supplier-statement-title"), header_, QFont::DemiBold);
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);
  headerRow->addWidget(title_, 1);
  auto *arrow = new QLabel(header_);
  // rebuild() looks the arrow up by this name to turn it, so the two strings must stay equal.
  arrow->setObjectName(QStringLiteral("supplier-statement-arrow"));
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  headerRow->addWidget(arrow);
  column_->addWidget(header_);
  subtitle_ = stmd::tiny({}, ColorToken::fgMuted, QStringLiteral("supplier-statement-subtitle"), card);
  column_->addWidget(subtitle_);
  connect(header_, &QToolButton::clicked, this, [this] { toggle(); });
  retell();
  watchPaperLanguage(this, bengali_, [this] { retell(); });
}

// The card's words in the language in force; an open statement is made again from the page it holds.
void SupplierStatementSection::retell() {
  const bool bn = bengali_;
  const QString title = trEnBn(bn, QStringLiteral("Statement"), QStringLiteral("হিসাব বিবরণী"));
  header_->setAccessibleName(title);
  title_->setText(title);
  subtitle_->setText(trEnBn(bn, QStringLiteral("Invoices, payments and credit notes together, with a running balance."),
                            QStringLiteral("ইনভয়েস, পেমেন্ট ও ক্রেডিট নোট একসাথে — চলমান ব্যালেন্স সহ।")));
  // Holds for this rebuild alone. The print and send rows are kept because the page has not
  // changed, just its words, and a new print row would cut off a running print. The rebuild has to
  // happen inside the call below, as the flag falls right after it.
  keepActions_ = true;
  rebuildKeepingFocus(this, [this] { rebuild(); });
  keepActions_ = false;
}

// `expanded_` decides, not the button's own checked state, which a click flips by itself;
// rebuild() sets the button to match.
void SupplierStatementSection::toggle() {
  expanded_ = !expanded_;
  // The statement is fetched the first time the card opens, and followed from then on.
  if (expanded_ && !watching_) {
    // Set once, so opening the card again does not add a second watcher. Closing the card leaves
    // the watch in place; a change that arrives then rebuilds a closed card, which makes no body.
    watching_ = true;
    const QPointer<SupplierStatementSection> self(this);
    watch(this, container_, supplierStatementProvider(supplierId_), [self](const auto &) {
      if (self) self->scheduleRebuild();
    });
  }
  rebuild();
}

// Waits for the next turn of the event loop, so several changes in a row cost one rebuild and no
// widget is torn down in the middle of the provider's notification.
void SupplierStatementSection::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  const QPointer<SupplierStatementSection> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    // Lowered before the rebuild, so that a change reported during it books another one instead of
    // being lost.
    self->rebuildPending_ = false;
    self->rebuild();
  });
}

// Makes the visible state from `expanded_` and the provider's current value. The order matters:
// the rows to keep leave the old body first, then that body goes, then the new one is built and
// takes them in, and at the end any row it did not take is removed.
void SupplierStatementSection::rebuild() {
  const bool bn = bengali_;
  header_->setChecked(expanded_);
  if (auto *arrow = header_->findChild<QLabel *>(QStringLiteral("supplier-statement-arrow"))) {
    arrow->setPixmap(themedIcon(expanded_ ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"), ColorToken::fgMuted, header_).pixmap(18, 18));
  }
  subtitle_->setVisible(!expanded_);
  // Clearing forgets the rows without deleting them; they are still children of the old body and
  // go with it. This also happens when the statement has changed, because the print row holds the
  // older page.
  if (!keepActions_ || !expanded_) {
    printActions_.clear();
    sendActions_.clear();
  }
  // Moved out before the old body is deleted, or they would be deleted along with it as its
  // children. Changing the parent also hides them, which buildBody() undoes.
  for (QWidget *kept : {static_cast<QWidget *>(printActions_.data()), static_cast<QWidget *>(sendActions_.data())}) {
    if (kept) kept->setParent(this);
  }
  if (body_) {
    // Deletion is put off so that a handler of one of the body's own buttons can finish first;
    // hiding takes the old body off the screen until then, so it is not seen beside the new one.
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  if (!expanded_) return;
  QWidget *body = nullptr;
  const AsyncValue<SupplierStatementPage> value = container_.read(supplierStatementProvider(supplierId_));
  // A statement stays on screen while it is being fetched again, even if the last attempt failed.
  // Once an attempt has settled as an error, the error is shown instead of the older statement.
  // With no value at all, an error gives the message and anything else gives the spinner.
  if (value.hasValue() && !(value.hasError() && !value.isLoading())) {
    body = buildBody(value.value(), this);
  } else if (value.hasError()) {
    body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    bool noClient = false;
    try {
      // The error is a stored exception, so rethrowing it is the way to learn its type. Having no
      // client gets the advice to reconnect; any other type keeps the general message.
      std::rethrow_exception(value.error());
    } catch (const SupplierStatementNoClient &) {
      noClient = true;
    } catch (...) {
    }
    column->addWidget(paperLabel(noClient ? trEnBn(bn, QStringLiteral("The statement is available online. Reconnect to view it."), QStringLiteral("বিবরণী অনলাইনে দেখা যায়। সংযোগ করে আবার দেখুন।"))
                                          : trEnBn(bn, QStringLiteral("Could not load the statement."), QStringLiteral("বিবরণী লোড করা যায়নি।")),
                                 kitTextTheme().bodyMedium, ColorToken::danger, QStringLiteral("supplier-statement-error"), body));
    auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")), body);
    retry->setObjectName(QStringLiteral("supplier-statement-retry"));
    retry->setProperty("variant", QStringLiteral("outlined"));
    // The handler takes the container and the id rather than the section, and is tied to `body`,
    // so it goes when this error view does. Invalidating the provider reaches the card again
    // through the watch set in toggle().
    ProviderContainer *owner = &container_;
    const QString id = supplierId_;
    connect(retry, &QPushButton::clicked, body, [owner, id] { owner->invalidate(supplierStatementProvider(id)); });
    column->addWidget(retry, 0, Qt::AlignLeft);
  } else {
    body = new QWidget(this);
    body->setObjectName(QStringLiteral("supplier-statement-loading"));
    auto *column = new QVBoxLayout(body);
    column->addWidget(new ButtonSpinner(24, ColorToken::accent, body), 0, Qt::AlignCenter);
  }
  body_ = body;
  column_->addWidget(body);
  // A child created under a parent that is already visible starts out hidden.
  body->show();
  // Kept rows the statement no longer shows (it failed or is loading again) go.
  for (QPointer<QWidget> kept : {QPointer<QWidget>(printActions_.data()), QPointer<QWidget>(sendActions_.data())}) {
    // Adding a row to the new body's layout makes that body its parent, so a row still parented to
    // the section was not taken in by buildBody().
    if (kept && kept->parentWidget() == this) kept->deleteLater();
  }
}

// Lays out the loaded statement from top to bottom: closing balance, print and send rows, opening
// balance, entries, closing balance again. It also fills `printActions_` and `sendActions_` when
// they are empty, and adopts the ones rebuild() kept when they are not.
QWidget *SupplierStatementSection::buildBody(const SupplierStatementPage &page, QWidget *parent) {
  const bool bn = bengali_;
  const QString moneyLocale = stmd::screenLocale(bn);
  const auto money = [moneyLocale](qint64 minor) { return stmd::statementMoney(minor, moneyLocale); };
  auto *body = new QWidget(parent);
  body->setObjectName(QStringLiteral("supplier-statement-body"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto *closing = new QHBoxLayout;
  // Words and figure share the balance: -2000 shows the advance wording with 2000 in the plain
  // colour, and the warning colour is used only when money is owed.
  closing->addWidget(stmd::tiny(supplierStatementClosingWords(page.closingBalanceMinor, bn), ColorToken::fgMuted, QStringLiteral("supplier-statement-closing-words"), body), 1);
  QLabel *closingAmount = paperLabel(money(std::llabs(page.closingBalanceMinor)), kitTextTheme().titleLarge,
                                     page.closingBalanceMinor > 0 ? ColorToken::warning : ColorToken::fg, QStringLiteral("supplier-statement-closing"), body, QFont::Bold);
  closingAmount->setWordWrap(false);
  closing->addWidget(closingAmount);
  column->addLayout(closing);

  // A kept row goes on with the page it was made from. That fits a change of language; for a
  // changed statement rebuild() has cleared the pointer, so a row with the new page is made here.
  if (!printActions_) printActions_ = new SupplierStatementPrintActions(container_, page, supplierId_, supplierAddress_, bn, body);
  if (!sendActions_) {
    sendActions_ = new SendSupplierDocActions(container_, supplierStatementShareProvider, supplierId_, supplierStatementCopy(),
                                              QStringLiteral("send-supplier-statement"), page.supplierPhone, page.supplierEmail, {}, body);
  }
  column->addWidget(printActions_);
  column->addWidget(sendActions_);
  // A kept row was hidden when it changed parent and would otherwise stay invisible in the new
  // body.
  printActions_->show();
  sendActions_->show();
  auto *divider = new QFrame(body);
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);
  column->addWidget(stmd::balanceLine(trEnBn(bn, QStringLiteral("Opening balance"), QStringLiteral("প্রারম্ভিক ব্যালেন্স")),
                                      supplierStatementBalanceText(page.openingBalanceMinor, money, bn), false, QStringLiteral("supplier-statement-opening"), body));
  if (page.entries.isEmpty()) {
    column->addWidget(paperLabel(trEnBn(bn, QStringLiteral("No invoices, payments or credit notes yet."), QStringLiteral("এখনো কোনো ইনভয়েস, পেমেন্ট বা ক্রেডিট নোট নেই।")),
                                 kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("supplier-statement-empty"), body));
  }
  // The two arrows drawn once for all the rows.
  const QPixmap raisesArrow = themedIcon(QStringLiteral("arrow-up-right"), ColorToken::fgMuted, body).pixmap(16, 16);
  const QPixmap lowersArrow = themedIcon(QStringLiteral("arrow-down-left"), ColorToken::success, body).pixmap(16, 16);
  // Each entry's arrow, title, dated balance line and amount are painted by one widget: three labels and a
  // layout per row measured each text several times over while a long statement was laid out.
  const QFont titleFont = kitFont(kitTextTheme().bodyMedium, QFont::DemiBold);
  const QFont lineFont = kitFont(kitTextTheme().bodySmall);
  const QString balanceWord = trEnBn(bn, QStringLiteral("Balance"), QStringLiteral("ব্যালেন্স"));
  for (const SupplierStatementEntry &entry : page.entries) {
    // One test decides the arrow, the sign and the colour of the row, so they cannot disagree.
    const bool raises = entry.deltaMinor > 0;
    auto *row = new PaintedTextBlock(body);
    row->setObjectName(QStringLiteral("supplier-statement-row-") + entry.id);
    row->setLeading(raises ? raisesArrow : lowersArrow, stmd::kArrow + stmd::kArrowGap);
    row->setVerticalMargins(2, 2);
    row->setLineSpacing(1);
    QString title = supplierStatementRowLabel(entry.type, bn);
    const QString ref = trimText(entry.ref.value_or(QString()));
    if (!ref.isEmpty()) title += QStringLiteral(" · ") + ref;
    row->addLine(title, titleFont, ColorToken::fg);
    row->addLine(supplierSectionDate(entry.createdAt, locale()) + QStringLiteral(" · ") + balanceWord + QLatin1Char(' ') +
                     supplierStatementBalanceText(entry.runningBalanceMinor, money, bn),
                 lineFont, ColorToken::fgMuted);
    // The sign is written in front of an amount without one, so a delta of -50000 reads as a
    // single minus and the money for 50000, in the success colour, while 125000 gets a plus in the
    // plain colour.
    const QString amount = raises ? QStringLiteral("+") + money(entry.deltaMinor) : QStringLiteral("−") + money(std::llabs(entry.deltaMinor));
    row->setTrailing(amount, titleFont, raises ? ColorToken::fg : ColorToken::success, Qt::AlignTop, 10);
    column->addWidget(row);
  }
  // Taken from the page rather than from the last entry, so it is also right when the page has no
  // entries.
  column->addWidget(stmd::balanceLine(trEnBn(bn, QStringLiteral("Closing balance"), QStringLiteral("সমাপনী ব্যালেন্স")),
                                      supplierStatementBalanceText(page.closingBalanceMinor, money, bn), true, QStringLiteral("supplier-statement-closing-line"), body));
  if (page.truncated) {
    column->addWidget(stmd::tiny(trEnBn(bn, QStringLiteral("Only the most recent entries are shown. The closing balance covers the full account."),
                                        QStringLiteral("শুধু সাম্প্রতিক লেনদেন দেখানো হয়েছে। সমাপনী ব্যালেন্স পুরো হিসাব ধরে।")),
                                 ColorToken::fgMuted, QStringLiteral("supplier-statement-truncated"), body));
  }
  return body;
}

}  // namespace tavro
