/*
 * Shows one supplier invoice with its payments, and lets the user start a payment or mark and
 * resolve a dispute. The constructor describes the page to RecordDetailPage through a Frame, then
 * ties it to the invoice's provider. showRecord() reads that provider, keeps the invoice in
 * shown_, and makes the body, the pay button and the dispute button's words from it.
 * toggleDispute() works on shown_ too: it asks for a note, sends the change and reports the
 * outcome, but leaves shown_ as it is.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_detail_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_method_label.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

// The comparison is exact and case-sensitive. A status not listed here is shown as it came, in
// both languages and in muted colours, so an unfamiliar one still gets a readable badge.
PaperBadgeLook supplierInvoiceBadgeLook(const QString &status) {
  if (status == QLatin1String("unpaid")) return {QStringLiteral("Unpaid"), QStringLiteral("অপরিশোধিত"), ColorToken::danger, ColorToken::dangerSubtle};
  if (status == QLatin1String("partial")) return {QStringLiteral("Partial"), QStringLiteral("আংশিক"), ColorToken::warning, ColorToken::warningSubtle};
  if (status == QLatin1String("paid")) return {QStringLiteral("Paid"), QStringLiteral("পরিশোধিত"), ColorToken::success, ColorToken::successSubtle};
  // buildBody() also looks this entry up by name for its extra badge, when the invoice is flagged
  // overdue under another status.
  if (status == QLatin1String("overdue")) return {QStringLiteral("Overdue"), QStringLiteral("বকেয়া"), ColorToken::danger, ColorToken::dangerSubtle};
  if (status == QLatin1String("disputed")) return {QStringLiteral("Disputed"), QStringLiteral("বিরোধপূর্ণ"), ColorToken::warning, ColorToken::warningSubtle};
  return {status, status, ColorToken::fgMuted, ColorToken::surfaceSunken};
}

// The remaining amount is worked out here and sent as decimal text in minor units, since the map
// holds strings: 150000 with 50000 paid gives "100000". The keys are an agreement with the page
// that is opened with this map, so they must be changed on both sides together.
QMap<QString, QString> supplierInvoicePaymentPrefill(const SupplierInvoiceSummaryDto &invoice) {
  return {{QStringLiteral("supplier_id"), invoice.supplierId},
          {QStringLiteral("supplier_name"), invoice.supplierName},
          {QStringLiteral("invoice_id"), invoice.id},
          {QStringLiteral("invoice_remaining_minor"), QString::number(invoice.amountMinor - invoice.paidMinor)}};
}

// None means cancelled, while an empty string means confirmed without a note. Callers must test
// the optional and not the text, or an invoice could not be disputed without a note.
QCoro::Task<std::optional<QString>> askSupplierInvoiceDispute(QWidget *context, bool marking) {
  const bool bn = isBengaliContext(context);
  AppModalSheetOptions options;
  options.desktopMaxWidth = 460;
  ModalContentBuilder<QString> build = [bn, marking](ModalRoute<QString> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("invoice-dispute-dialog"));
    // The texts follow a language switched while the question is open.
    TwoLanguageTexts words(bn);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    QLabel *title = paperLabel(QString(), kitTextTheme().titleLarge, ColorToken::fg, {}, panel, QFont::DemiBold);
    // Holds the label by pointer value, because the function is kept in words and called again
    // after a language switch, when this builder's locals are gone.
    const auto setTitle = [title](const QString &text) { title->setText(text); };
    if (marking) {
      words.say(setTitle, "Mark invoice disputed?", "চালান বিরোধপূর্ণ চিহ্নিত করবেন?");
    } else {
      words.say(setTitle, "Resolve dispute?", "বিরোধ সমাধান করবেন?");
    }
    column->addWidget(title);
    auto *note = new QLineEdit(panel);
    note->setObjectName(QStringLiteral("invoice-dispute-note"));
    // QLineEdit cuts longer typed or pasted text at this length, so the note needs no length check
    // afterwards.
    note->setMaxLength(500);
    words.hint(note, "e.g. amount mismatch, damaged goods", "যেমন পরিমাণে গরমিল, ক্ষতিগ্রস্ত পণ্য");
    column->addWidget(words.captioned("Note (optional)", "নোট (ঐচ্ছিক)", note, panel));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *no = new QPushButton(panel);
    no->setObjectName(QStringLiteral("invoice-dispute-cancel"));
    no->setProperty("variant", QStringLiteral("text"));
    no->setAutoDefault(false);
    words.text(no, "Cancel", "বাতিল");
    auto *yes = new QPushButton(panel);
    yes->setObjectName(QStringLiteral("invoice-dispute-confirm"));
    yes->setProperty("variant", QStringLiteral("filled"));
    const auto setYes = [yes](const QString &text) { yes->setText(text); };
    if (marking) {
      words.say(setYes, "Dispute", "বিরোধ");
    } else {
      words.say(setYes, "Resolve", "সমাধান");
    }
    buttons->addWidget(no);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    // Copies words into the watcher, which lives on after the builder returns. It comes after the
    // last text is registered, so the copy knows them all; a text added to words must go above
    // this line.
    watchLocale(panel, [panel, words] { words.tellAgain(isBengaliContext(panel)); });
    QObject::connect(no, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    // Trimmed here, so a note of blanks alone is the same as no note.
    QObject::connect(yes, &QPushButton::clicked, panel, [&route, note] { route.close(note->text().trimmed()); });
    return panel;
  };
  co_return co_await showAppModalSheet<QString>(context, std::move(build), options);
}

// The order counts: the dispute button must exist before the frame takes it as an action, and the
// frame must be built before showRecord() puts anything into it.
SupplierInvoiceDetailScreen::SupplierInvoiceDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : RecordDetailPage(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("invoice-detail-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  // toggleDispute() asks through this member and not by calling the function directly, so the
  // question can be replaced.
  asker_ = askSupplierInvoiceDispute;
  auto *dispute = new QPushButton(this);
  dispute->setObjectName(QStringLiteral("invoice-detail-dispute"));
  dispute->setProperty("variant", QStringLiteral("text"));
  // Hidden until an invoice is shown, because its words depend on that invoice's status.
  dispute->hide();
  dispute_ = dispute;
  const QPointer<SupplierInvoiceDetailScreen> self(this);
  connect(dispute, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->toggleDispute(), QStringLiteral("invoice-detail-dispute"));
  });
  Frame frame;
  frame.loadingKey = QStringLiteral("invoice-detail-loading");
  frame.failedKey = QStringLiteral("invoice-detail-error");
  frame.retryKey = QStringLiteral("invoice-detail-retry");
  frame.backKey = QStringLiteral("invoice-detail-back");
  frame.router = router_;
  frame.backTo = QStringLiteral("/home/purchasing");
  frame.titleEn = QStringLiteral("Supplier invoice");
  frame.titleBn = QStringLiteral("সরবরাহকারী চালান");
  frame.actions = {dispute};
  frame.failedTitleEn = QStringLiteral("Could not load invoice");
  frame.failedTitleBn = QStringLiteral("চালান লোড করা যায়নি");
  // Invalidating makes the provider load again; the page learns of the new state through
  // showOnChange() below.
  frame.reload = [this] { container_.invalidate(supplierInvoiceDetailProvider(id_)); };
  // Takes the language as a parameter, so the same failure can be told again after a switch.
  frame.failureText = [](std::exception_ptr failed, bool bn) { return humanErrorText(purchasingReadError(failed), bn); };
  buildFrame(std::move(frame));
  showOnChange(container_, supplierInvoiceDetailProvider(id_));
  // Draws what the provider holds at this moment, be it an invoice, a failure or a load still
  // running.
  showRecord();
}

// A language switched while the page is open: the invoice it holds is told again in it, where it was scrolled,
// nothing asked of the server again.
void SupplierInvoiceDetailScreen::languageChanged() {
  const bool now = isBengaliContext(this);
  if (now == bengali_) return;
  // Set before the base class acts, because showRecord() and buildBody() take their language from
  // this field and not from the widget.
  bengali_ = now;
  RecordDetailPage::languageChanged();
}

// Makes the body, the action bar and the dispute button's words anew from the provider's present
// state, so nothing has to be patched when the invoice changes.
void SupplierInvoiceDetailScreen::showRecord() {
  const bool bn = bengali_;
  const AsyncValue<SupplierInvoiceDetailDto> value = container_.read(supplierInvoiceDetailProvider(id_));
  QWidget *bar = nullptr;
  // Emptied first, so after a failed or unfinished load toggleDispute() finds no invoice and does
  // not act on the previous one.
  shown_.reset();
  const RecordState state = recordStateOf(value);
  if (state == RecordState::shown) {
    shown_ = value.value();
    showBody(buildBody(value.value(), this));
    // Every status but "paid" gets the pay button, a disputed or unfamiliar one included.
    if (shown_->summary.status != QLatin1String("paid")) {
      auto *holder = new QWidget(this);
      auto *row = new QHBoxLayout(holder);
      row->setContentsMargins(16, 8, 16, 16);
      QPushButton *pay = paperButton(trEnBn(bn, QStringLiteral("Record payment"), QStringLiteral("পেমেন্ট রেকর্ড করুন")), QStringLiteral("filled"),
                                     QStringLiteral("invoice-detail-pay"), holder);
      pay->setIcon(themedIcon(QStringLiteral("cash-stack"), ColorToken::accentFg, pay));
      const QPointer<Router> router(router_);
      // Copied into the click handler, so the press uses the invoice this button was made for and
      // does not read shown_.
      const QMap<QString, QString> prefill = supplierInvoicePaymentPrefill(shown_->summary);
      connect(pay, &QPushButton::clicked, this, [router, prefill] {
        // The push waits for the event loop, so the page does not change inside the button's own
        // click handler. The router is the timer's context, so its destruction cancels the call.
        QTimer::singleShot(0, router, [router, prefill] {
          if (router) router->push(QStringLiteral("/home/purchasing/payments/new"), prefill);
        });
      });
      row->addWidget(pay);
      bar = holder;
    }
  } else {
    showState(state, value.error());
  }
  // The cast holds because the constructor stored a QPushButton in dispute_.
  auto *dispute = static_cast<QPushButton *>(dispute_);
  dispute->setVisible(shown_.has_value());
  if (shown_) {
    // The button offers the opposite of the present status. toggleDispute() makes the same
    // comparison, and the two must stay alike or the button would say one thing and do the other.
    const bool disputed = shown_->summary.status == QLatin1String("disputed");
    dispute->setText(disputed ? trEnBn(bn, QStringLiteral("Resolve"), QStringLiteral("সমাধান")) : trEnBn(bn, QStringLiteral("Dispute"), QStringLiteral("বিরোধ")));
    dispute->setIcon(themedIcon(disputed ? QStringLiteral("check2-circle") : QStringLiteral("flag"), ColorToken::accent, dispute));
  }
  // Reached on every path; bar is null when the invoice is paid or none is shown, since there is
  // then no pay button to offer.
  setActionBar(bar);
}

// Builds from the invoice it is given and changes no field of the page, so a body can be thrown
// away and built again at will.
QWidget *SupplierInvoiceDetailScreen::buildBody(const SupplierInvoiceDetailDto &invoice, QWidget *parent) {
  const bool bn = bengali_;
  const SupplierInvoiceSummaryDto &summary = invoice.summary;
  const TextTheme &theme = kitTextTheme();
  const PaperBody body = paperBody(QStringLiteral("invoice-detail-body"), parent);
  TonePanel *content = body.content;
  QVBoxLayout *column = body.column;

  const PaperCard header = paperCard(QStringLiteral("invoice-detail-header"), 6, content);
  TonePanel *card = header.card;
  QVBoxLayout *cardColumn = header.column;
  QHBoxLayout *titleRow = paperTitleRow(summary.invoiceNo, QStringLiteral("invoice-detail-number"), supplierInvoiceBadgeLook(summary.status),
                                        QStringLiteral("invoice-detail-status"), bn, card);
  // The flag is separate from the status: a partly paid invoice past its due date shows "Partial"
  // and "Overdue" side by side.
  if (summary.isOverdue) {
    const PaperBadgeLook overdue = supplierInvoiceBadgeLook(QStringLiteral("overdue"));
    titleRow->addWidget(paperBadge(trEnBn(bn, overdue.en, overdue.bn), overdue.fg, overdue.bg, QStringLiteral("invoice-detail-overdue"), card), 0,
                        Qt::AlignTop);
  }
  cardColumn->addLayout(titleRow);
  cardColumn->addWidget(paperLabel(summary.supplierName, theme.bodyMedium, ColorToken::fgMuted, QStringLiteral("invoice-detail-supplier"), card));
  cardColumn->addWidget(paperMoneyRow(trEnBn(bn, QStringLiteral("Amount"), QStringLiteral("পরিমাণ")), grnDetailMoney(summary.amountMinor),
                                      QStringLiteral("invoice-detail-amount"), false, card));
  cardColumn->addWidget(paperMoneyRow(trEnBn(bn, QStringLiteral("Paid"), QStringLiteral("পরিশোধিত")), grnDetailMoney(summary.paidMinor),
                                      QStringLiteral("invoice-detail-paid"), false, card));
  auto *progress = new QProgressBar(card);
  progress->setObjectName(QStringLiteral("invoice-detail-progress"));
  progress->setTextVisible(false);
  progress->setFixedHeight(6);
  // Counts in thousandths, finer than whole percents.
  progress->setRange(0, 1000);
  // An amount of 0 or less would make the division meaningless, so the bar is then empty. The
  // clamp keeps the value in the bar's range: 200000 paid of 150000 gives 1.0.
  const double share = summary.amountMinor <= 0 ? 0.0 : std::clamp(double(summary.paidMinor) / double(summary.amountMinor), 0.0, 1.0);
  // Cuts off and does not round: 50000 of 150000 gives 333, and 149999 of 150000 gives 999, so the
  // bar is not quite full while something is owed.
  progress->setValue(int(share * 1000));
  cardColumn->addWidget(progress);
  cardColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Invoice date"), QStringLiteral("চালান তারিখ")) + QStringLiteral(": ") + paperDate(summary.invoiceDate, this),
                                   theme.bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-detail-invoice-date"), card));
  cardColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Due date"), QStringLiteral("নির্ধারিত তারিখ")) + QStringLiteral(": ") + paperDate(summary.dueDate, this),
                                   theme.bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-detail-due-date"), card));
  // A missing id and an empty one both mean there is no receipt, and the line is left out.
  if (summary.grnId && !summary.grnId->isEmpty()) {
    // The receipt's number is preferred, and its id stands in when the number is missing or empty.
    const QString receipt = summary.grnNo && !summary.grnNo->isEmpty() ? *summary.grnNo : *summary.grnId;
    cardColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Stock receipt"), QStringLiteral("স্টক রসিদ")) + QStringLiteral(": ") + receipt,
                                     theme.bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-detail-grn"), card));
  }
  if (invoice.notes && !invoice.notes->isEmpty()) {
    auto *notes = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, card);
    notes->setObjectName(QStringLiteral("invoice-detail-notes"));
    auto *notesColumn = new QVBoxLayout(notes);
    notesColumn->setContentsMargins(12, 8, 12, 8);
    notesColumn->addWidget(paperLabel(*invoice.notes, theme.bodyMedium, ColorToken::fg, {}, notes));
    cardColumn->addWidget(notes);
  }
  column->addWidget(card);

  // The count is written in the page's language and appears for an empty list too, as "(0)" above
  // the panel that says there are none.
  column->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Payments"), QStringLiteral("পেমেন্ট")) + QStringLiteral(" (") +
                                   localizedInt(invoice.payments.size(), bn) + QLatin1Char(')'),
                               theme.titleMedium, ColorToken::fg, QStringLiteral("invoice-detail-payments-header"), content, QFont::DemiBold));
  // Rows keep the order of the list, and their object names carry the position and not the
  // payment's id, so a name can belong to another payment after a reload.
  for (int i = 0; i < invoice.payments.size(); ++i) {
    const SupplierPaymentDto &payment = invoice.payments[i];
    auto *row = new TonePanel(ColorToken::surface, ColorToken::border, 10, content);
    row->setObjectName(QStringLiteral("invoice-detail-payment-%1").arg(i));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(paperLabel(payment.paymentNo, theme.bodyMedium, ColorToken::fg, {}, row, QFont::DemiBold));
    // A paidAt below 1 is taken as no date and shown as a dash; formatting it would print a date
    // nobody entered.
    texts->addWidget(paperLabel(supplierPaymentMethodLabel(payment.method, bn) + QStringLiteral(" · ") + (payment.paidAt < 1 ? QStringLiteral("—") : paperDate(payment.paidAt, this)),
                                theme.bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-detail-payment-method-%1").arg(i), row));
    line->addLayout(texts, 1);
    QLabel *amount = paperLabel(grnDetailMoney(payment.amountMinor), theme.bodyMedium, ColorToken::fg, {}, row, QFont::Bold);
    // Keeps the amount on one line; the texts beside it have the stretch and give way instead.
    amount->setWordWrap(false);
    line->addWidget(amount);
    column->addWidget(row);
  }
  if (invoice.payments.isEmpty()) {
    auto *none = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, content);
    none->setObjectName(QStringLiteral("invoice-detail-no-payments"));
    auto *noneColumn = new QVBoxLayout(none);
    noneColumn->setContentsMargins(14, 12, 14, 12);
    noneColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("No payments recorded yet."), QStringLiteral("এখনও কোনো পেমেন্ট রেকর্ড হয়নি।")), theme.bodyMedium,
                                     ColorToken::fgMuted, {}, none));
    column->addWidget(none);
  }
  return closePaperBody(body);
}

// Waits twice, for the note and for the answer to the request, and after each wait checks that the
// page still exists before it uses a member.
QCoro::Task<void> SupplierInvoiceDetailScreen::toggleDispute() {
  if (!shown_) co_return;
  const bool bn = bengali_;
  // Settled once before the question, so the question, the request and the closing message agree
  // even if the invoice is reloaded meanwhile.
  const bool marking = shown_->summary.status != QLatin1String("disputed");
  // Copied because shown_ may be emptied by a reload during the wait. An invoice that came without
  // an id falls back to the id the page was opened with.
  const QString id = shown_->summary.id.isEmpty() ? id_ : shown_->summary.id;
  QPointer<SupplierInvoiceDetailScreen> self(this);
  std::optional<QString> note;
  try {
    note = co_await asker_(this, marking);
  } catch (const std::exception &) {
    co_return;
  }
  // An empty note goes on; only a closed page or a cancelled question stops here.
  if (!self || !note) co_return;
  const std::optional<PurchasingResult<SupplierInvoiceDisputeResultDto>> answer =
      co_await setSupplierInvoiceDispute(container_, id, marking, note->trimmed());
  // No answer at all ends quietly, whereas an answer that holds an error is shown below.
  if (!self || !answer) co_return;
  const PurchasingResult<SupplierInvoiceDisputeResultDto> &result = *answer;
  if (result.isErr()) {
    showGrnSnack(this, humanErrorText(ErrorValue(result.error()), bn));
    co_return;
  }
  // Only the message is shown here. The badge and the button change when the provider delivers the
  // invoice again and showRecord() runs.
  showGrnSnack(this, marking ? trEnBn(bn, QStringLiteral("Invoice marked as disputed"), QStringLiteral("চালান বিরোধপূর্ণ চিহ্নিত হয়েছে"))
                             : trEnBn(bn, QStringLiteral("Dispute resolved"), QStringLiteral("বিরোধ সমাধান হয়েছে")));
}

}  // namespace tavro
