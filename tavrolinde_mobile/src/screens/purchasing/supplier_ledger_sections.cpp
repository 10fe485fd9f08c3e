/*
 * Draws one list of a supplier's account (receipts, invoices, payments or returns) and keeps it in
 * step with its provider. SupplierLedgerSection watches the provider for its kind, folds changes
 * into one queued rebuild, then reads the state again and passes it to SupplierSection. That class
 * is a frame with a heading, an action button and a single body, which is swapped between spinner,
 * error, degraded notice, empty text and rows. Both share a Setup of texts and callbacks, which
 * has to be renewed before the body is drawn again when the language changes. Reversing a payment
 * only invalidates the provider; the watch then redraws the list.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_ledger_sections_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_method_label.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_reversal_sheet.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_status_pill_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/supplier_account_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace supplier_sections_detail {

// Starts from the theme's bodySmall and fixes the size at 12, so the secondary lines of each row
// kind look alike. Without a weight, paperLabel gets nullopt and the choice is left to it.
QLabel *small(const QString &text, ColorToken tone, const QString &key, QWidget *parent, std::optional<int> weight = std::nullopt) {
  TextStyle style = kitTextTheme().bodySmall;
  style.size = 12;
  return paperLabel(text, style, tone, key, parent, weight);
}

// A small chip: the tone's text on its subtle fill.
QLabel *chip(const QString &text, ColorToken fg, ColorToken bg, const QString &key, QWidget *parent) {
  // The badge's font is copied, resized to 11 points and set again, because QLabel hands out its
  // font read-only. The family and weight that paperBadge chose stay as they are.
  QLabel *label = paperBadge(text, fg, bg, key, parent);
  QFont font = label->font();
  font.setPointSizeF(11);
  label->setFont(font);
  return label;
}

// The card of one row: texts on the left, a column aligned to the end on the right.
struct SupplierRowParts {
  // The tappable card that is the row itself; labels put in the two columns take it as their
  // parent.
  QWidget *card = nullptr;
  QVBoxLayout *left = nullptr;
  QVBoxLayout *right = nullptr;
  // The outer line is kept so that a row can add something after the right column, as paymentRow
  // does with its reverse button.
  QHBoxLayout *line = nullptr;
};

// Builds the empty frame that the four row builders fill. The two columns are created without a
// parent and belong to the card once addLayout puts them in its line. The left one has stretch 1
// and takes the spare width, so the right one stays as narrow as its amounts and pills. An empty
// onTap is passed for rows that open nothing.
SupplierRowParts rowParts(const QString &key, std::function<void()> onTap, QWidget *parent) {
  SupplierRowParts parts;
  auto *card = new PaperTapCard(std::move(onTap), 10, parent);
  card->setObjectName(key);
  parts.card = card;
  parts.line = new QHBoxLayout(card);
  parts.line->setContentsMargins(14, 10, 14, 10);
  parts.line->setSpacing(10);
  parts.left = new QVBoxLayout;
  parts.left->setSpacing(2);
  parts.right = new QVBoxLayout;
  parts.right->setSpacing(3);
  parts.right->setAlignment(Qt::AlignRight | Qt::AlignTop);
  parts.line->addLayout(parts.left, 1);
  parts.line->addLayout(parts.right);
  return parts;
}

// The switch has no default, so each vertical is listed by hand. Those that break out share the
// general "Stock" sentence after it.
QString stockEmptyMessage(BusinessVertical vertical, bool bn) {
  switch (vertical) {
    case BusinessVertical::gadget:
      return trEnBn(bn, QStringLiteral("Units received from this supplier will appear here."), QStringLiteral("এই সরবরাহকারীর কাছ থেকে নেওয়া ইউনিট এখানে দেখা যাবে।"));
    case BusinessVertical::motors:
      return trEnBn(bn, QStringLiteral("Units and parts received from this supplier will appear here."),
                    QStringLiteral("এই সরবরাহকারীর কাছ থেকে নেওয়া ইউনিট ও যন্ত্রাংশ এখানে দেখা যাবে।"));
    case BusinessVertical::virarozi:
    case BusinessVertical::supermarket:
      break;
  }
  return trEnBn(bn, QStringLiteral("Stock received from this supplier will appear here."), QStringLiteral("এই সরবরাহকারীর কাছ থেকে নেওয়া স্টক এখানে দেখা যাবে।"));
}

// The grouping differs from stockEmptyMessage: here supermarket has its own sentence and only
// virarozi falls through to the last return.
QString returnsEmptyMessage(BusinessVertical vertical, bool bn) {
  switch (vertical) {
    case BusinessVertical::supermarket:
      return trEnBn(bn, QStringLiteral("Send near-expiry or damaged stock back to the supplier"),
                    QStringLiteral("মেয়াদ-নিকটবর্তী বা ক্ষতিগ্রস্ত স্টক সরবরাহকারীকে ফেরত পাঠান"));
    case BusinessVertical::gadget:
      return trEnBn(bn, QStringLiteral("Return defective or overstock units to the supplier"), QStringLiteral("ত্রুটিপূর্ণ বা অতিরিক্ত স্টক সরবরাহকারীকে ফেরত পাঠান"));
    case BusinessVertical::motors:
      return trEnBn(bn, QStringLiteral("Send a defective unit back to the supplier"), QStringLiteral("ত্রুটিপূর্ণ ইউনিট সরবরাহকারীকে ফেরত পাঠান"));
    case BusinessVertical::virarozi:
      break;
  }
  return trEnBn(bn, QStringLiteral("Send near-expiry stock back to the company"), QStringLiteral("মেয়াদ-নিকটবর্তী স্টক কোম্পানিতে ফেরত পাঠান"));
}

// The section's body for the provider's state: rows built by `row` only from a page the server sent.
template <class T, class BuildRow>
void showSectionState(SupplierSection *section, const AsyncValue<SupplierSectionRows<T>> &value, bool bn, BuildRow row) {
  // Rows are shown when there is a value and no settled error. A value with an error that is
  // loading again keeps the old rows on screen during the retry; a value with an error and no load
  // running gives way to the error panel. Without a value, an error is shown even while a retry
  // runs, and the spinner is left for the case with neither.
  if (value.hasValue() && !(value.hasError() && !value.isLoading())) {
    const SupplierSectionRows<T> &rows = value.value();
    // Checked before a row is built, so a degraded page shows its notice even when it carries
    // rows.
    if (rows.degraded) {
      section->showDegraded();
      return;
    }
    QList<QWidget *> widgets;
    // Each row is built with the section as its parent for the moment; showRows moves it into the
    // list widget.
    for (const T &item : rows.rows) widgets.append(row(item));
    section->showRows(widgets, rows.hasMore);
    return;
  }
  if (value.hasError()) {
    section->showError(humanErrorText(supplierAccountErrorValue(value.error()), bn));
    return;
  }
  section->showLoading();
}

}  // namespace supplier_sections_detail

namespace sledd = supplier_sections_detail;

// Writes a count in the digits of the chosen language. Each ASCII digit is shifted to the Bengali
// block by its distance from '0': for 12, '1' becomes U+09E7 and '2' becomes U+09E8. Other
// characters, such as a minus sign, stay as they are.
QString supplierSectionCount(qint64 count, bool bengali) {
  QString text = QString::number(count);
  if (!bengali) return text;
  for (QChar &c : text) {
    if (c >= u'0' && c <= u'9') c = QChar(char16_t(0x09E6 + (c.unicode() - u'0')));
  }
  return text;
}

QString supplierSectionDate(qint64 seconds, const QLocale &locale) {
  // Zero and negative times count as "no date" and give a dash, which keeps an unset field from
  // showing as a day in 1970.
  if (seconds < 1) return QStringLiteral("—");
  DhakaDateOptions options;
  options.locale = locale;
  return formatDhakaDate(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), options);
}

// What the receipt costs in all, in minor units: goods plus freight plus VAT, less the discount. A
// missing part counts as 0. For example 100000 + 5000 + 7500 - 2500 gives 110000.
qint64 supplierReceiptTotalMinor(const GoodsReceiptSummaryDto &receipt) {
  return receipt.totalMinor + receipt.shippingCostMinor.value_or(0) + receipt.vatMinor.value_or(0) - receipt.discountMinor.value_or(0);
}

// The flag alone is not enough: an invoice already marked "paid" is not treated as late even if
// isOverdue is still set.
bool supplierInvoiceIsOverdue(const SupplierInvoiceSummaryDto &invoice) { return invoice.isOverdue && invoice.status != QLatin1String("paid"); }

// Replaces the stored status with "overdue" for a late invoice, unless it is disputed: the dispute
// stays visible on the pill. invoiceRow still paints the due date of such an invoice in the danger
// tone, because it asks supplierInvoiceIsOverdue directly.
QString supplierInvoiceShownStatus(const SupplierInvoiceSummaryDto &invoice) {
  if (supplierInvoiceIsOverdue(invoice) && invoice.status != QLatin1String("disputed")) return QStringLiteral("overdue");
  return invoice.status;
}

// Needs a signed-in user, the role owner or admin, and the "purchasing.manage" permission, all
// three. An owner without the permission gets false. The user is read once and not watched here,
// so a caller that keeps the answer on screen has to follow currentUserProvider itself.
bool supplierMayReversePayments(ProviderContainer &container) {
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  if (!user) return false;
  if (user->role != QLatin1String("owner") && user->role != QLatin1String("admin")) return false;
  return user->can(QStringLiteral("purchasing.manage"));
}

// Both values are encoded, so an "&" or "=" in a supplier's name stays part of the name and does
// not begin another parameter. The path must not have a query of its own, since the "?" is added
// here.
QString supplierQueryLink(const QString &path, const QString &supplierId, const QString &supplierName) {
  return path + QStringLiteral("?supplier_id=") + encodeUriComponent(supplierId) + QStringLiteral("&supplier_name=") + encodeUriComponent(supplierName);
}

// Turns a document's status into a coloured pill, for receipts and invoices alike. The object name
// set here is a general one; invoiceRow replaces it with one that carries the invoice's id.
SupplierDocStatusPill::SupplierDocStatusPill(const QString &status, bool bn, QWidget *parent) : TokenPill(parent) {
  setObjectName(QStringLiteral("supplier-doc-status"));
  // One known status with its two texts and its two colours; the status is compared exactly, with
  // case.
  struct Entry {
    const char *status;
    QString en;
    QString bn;
    ColorToken fg;
    ColorToken bg;
  };
  const Entry table[] = {
      {"draft", QStringLiteral("Draft"), QStringLiteral("খসড়া"), ColorToken::fgMuted, ColorToken::surfaceSunken},
      {"finalized", QStringLiteral("Finalized"), QStringLiteral("চূড়ান্ত"), ColorToken::success, ColorToken::successSubtle},
      {"cancelled", QStringLiteral("Cancelled"), QStringLiteral("বাতিল"), ColorToken::danger, ColorToken::dangerSubtle},
      {"unpaid", QStringLiteral("Unpaid"), QStringLiteral("অপরিশোধিত"), ColorToken::warning, ColorToken::warningSubtle},
      {"partial", QStringLiteral("Partial"), QStringLiteral("আংশিক"), ColorToken::info, ColorToken::infoSubtle},
      {"paid", QStringLiteral("Paid"), QStringLiteral("পরিশোধিত"), ColorToken::success, ColorToken::successSubtle},
      {"overdue", QStringLiteral("Overdue"), QStringLiteral("মেয়াদোত্তীর্ণ"), ColorToken::danger, ColorToken::dangerSubtle},
      {"disputed", QStringLiteral("Disputed"), QStringLiteral("বিতর্কিত"), ColorToken::warning, ColorToken::warningSubtle},
  };
  // The muted look and the raw status text are set first and stay when the table has no match, so
  // a status this table does not know is still readable.
  Look look;
  look.foreground = ColorToken::fgMuted;
  look.background = ColorToken::surfaceSunken;
  QString text = status;
  // The loop runs on after a match; this does no harm because each status stands in the table
  // once. A second entry for the same status would win over the first.
  for (const Entry &entry : table) {
    if (status != QLatin1String(entry.status)) continue;
    text = trEnBn(bn, entry.en, entry.bn);
    look.foreground = entry.fg;
    look.background = entry.bg;
  }
  setLook(look);
  setText(text);
}

// The parameter is moved into setup_ before the body runs, so everything below has to read setup_
// and not setup. The constructor ends with the spinner, so the section has a body before its owner
// has read any state.
SupplierSection::SupplierSection(Setup setup, QWidget *parent) : QWidget(parent), setup_(std::move(setup)) {
  setObjectName(setup_.keyPrefix);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  auto *heading = new QHBoxLayout;
  title_ = paperLabel(titleText(), kitTextTheme().titleMedium, ColorToken::fg, setup_.keyPrefix + QStringLiteral("-title"), this, QFont::DemiBold);
  title_->setWordWrap(false);
  // With the Ignored policy the title's own width no longer sets a minimum for the line. On a
  // narrow screen a long title is cut and the action button keeps its place.
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  heading->addWidget(title_, 1);
  link_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, this), linkText(), this);
  link_->setObjectName(setup_.keyPrefix + QStringLiteral("-action"));
  link_->setProperty("variant", QStringLiteral("text"));
  // Keeps Return from pressing this button when the section stands inside a dialog.
  link_->setAutoDefault(false);
  // The callback is looked up in setup_ at the click, so after retell the button uses the new one
  // without being connected again.
  connect(link_, &QPushButton::clicked, this, [this] {
    if (setup_.link) setup_.link();
  });
  heading->addWidget(link_);
  column_->addLayout(heading);
  showLoading();
}

// Changes the heading and the stored texts but leaves the body alone, so the caller has to draw
// the body again afterwards. The new Setup should have the same keyPrefix, because the object
// names given in the constructor are not renewed.
void SupplierSection::retell(Setup setup) {
  setup_ = std::move(setup);
  title_->setText(titleText());
  link_->setText(linkText());
}

// An unset count gives the bare title, while a count of 0 is still shown as "(0)". With 12 the
// English heading reads "Invoices (12)".
QString SupplierSection::titleText() const {
  QString title = setup_.title;
  if (setup_.count) title += QStringLiteral(" (") + supplierSectionCount(*setup_.count, setup_.bengali) + QLatin1Char(')');
  return title;
}

QString SupplierSection::linkText() const { return trEnBn(setup_.bengali, QStringLiteral("New"), QStringLiteral("নতুন")); }

// The one place where the body changes, used by all the show methods. The old body is hidden at
// once, so the two are never seen together, but it is deleted only from the event loop: the call
// may come from a button inside it, whose handler must still return to a live object.
void SupplierSection::replaceBody(QWidget *body) {
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = body;
  column_->addWidget(body);
  // A child made after its parent was shown does not appear by itself, so it is shown here
  // explicitly.
  body->show();
}

void SupplierSection::showLoading() {
  auto *box = new QWidget(this);
  box->setObjectName(setup_.keyPrefix + QStringLiteral("-loading"));
  auto *line = new QVBoxLayout(box);
  line->setContentsMargins(0, 12, 0, 12);
  line->addWidget(new ButtonSpinner(24, ColorToken::accent, box), 0, Qt::AlignCenter);
  replaceBody(box);
}

// The panel gets its own copy of the retry callback and of the texts as they are now. A later
// retell does not reach it; only a new body does.
void SupplierSection::showError(const QString &message) {
  const bool bn = setup_.bengali;
  EmptyState::Setup state;
  state.icon = QStringLiteral("exclamation-triangle");
  state.title = trEnBn(bn, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
  state.message = message;
  state.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("পুনরায় চেষ্টা"));
  state.action = setup_.retry;
  state.tone = EmptyTone::danger;
  auto *panel = new EmptyState(state, this);
  panel->setObjectName(setup_.keyPrefix + QStringLiteral("-error"));
  replaceBody(panel);
}

// Shown when the page is marked degraded. It tells the user that sample data came back in place of
// the supplier's records, and offers a retry instead of listing it.
void SupplierSection::showDegraded() {
  const bool bn = setup_.bengali;
  auto *card = new TonePanel(ColorToken::warningSubtle, ColorToken::warning, 10, this);
  card->setObjectName(setup_.keyPrefix + QStringLiteral("-mock"));
  auto *line = new QHBoxLayout(card);
  line->setContentsMargins(12, 10, 8, 10);
  line->setSpacing(10);
  auto *icon = new QLabel(card);
  icon->setPixmap(themedIcon(QStringLiteral("cloud-slash"), ColorToken::warning, card).pixmap(20, 20));
  line->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Couldn't reach the server"), QStringLiteral("সার্ভারে পৌঁছানো যায়নি")), kitTextTheme().bodyMedium, ColorToken::fg,
                              setup_.keyPrefix + QStringLiteral("-mock-title"), card, QFont::DemiBold));
  texts->addWidget(sledd::small(trEnBn(bn, QStringLiteral("Sample data came back — it is not this supplier’s records, so it is not shown."),
                                     QStringLiteral("নমুনা তথ্য এসেছে — এগুলো এই সরবরাহকারীর রেকর্ড নয়, তাই দেখানো হয়নি।")),
                              ColorToken::fgMuted, {}, card));
  line->addLayout(texts, 1);
  auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("পুনরায়")), card);
  retry->setObjectName(setup_.keyPrefix + QStringLiteral("-mock-retry"));
  retry->setProperty("variant", QStringLiteral("text"));
  retry->setAutoDefault(false);
  // Unlike the error panel, this button reads the retry callback from setup_ at the click.
  connect(retry, &QPushButton::clicked, this, [this] {
    if (setup_.retry) setup_.retry();
  });
  line->addWidget(retry, 0, Qt::AlignVCenter);
  replaceBody(card);
}

// Takes the finished row widgets over and puts them in one list body. With no rows it shows the
// empty panel and hasMore is ignored.
void SupplierSection::showRows(const QList<QWidget *> &rows, bool hasMore) {
  const bool bn = setup_.bengali;
  if (rows.isEmpty()) {
    EmptyState::Setup state;
    state.icon = setup_.emptyIcon;
    state.title = setup_.emptyTitle;
    state.message = setup_.emptyMessage;
    auto *panel = new EmptyState(state, this);
    panel->setObjectName(setup_.keyPrefix + QStringLiteral("-empty"));
    replaceBody(panel);
    return;
  }
  auto *list = new QWidget(this);
  list->setObjectName(setup_.keyPrefix + QStringLiteral("-rows"));
  auto *column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  for (QWidget *row : rows) {
    // The list becomes the parent, so when replaceBody deletes it the rows go with it and do not
    // pile up under the section.
    row->setParent(list);
    column->addWidget(row);
  }
  if (hasMore) {
    // The 10 is fixed in both texts and is not counted from the rows, so it has to agree with the
    // page size the providers ask for.
    const QString hint = bn ? QStringLiteral("সাম্প্রতিক ") + supplierSectionCount(10, true) + QStringLiteral("টি দেখানো হচ্ছে।")
                            : QStringLiteral("Showing the 10 most recent.");
    column->addWidget(sledd::small(hint, ColorToken::fgMuted, setup_.keyPrefix + QStringLiteral("-more-hint"), list));
  }
  replaceBody(list);
}

// Gathers what differs between the four kinds: object name prefix, texts, icon, provider to reload
// and form to open. The callbacks hold copies of the id and name and a guarded router pointer, so
// they do not need this section to be alive. The container is held as a plain pointer and must
// outlive them. The constructor and each language switch call this again.
SupplierSection::Setup SupplierLedgerSection::setupFor(bool bn) const {
  // Read once for each call and not watched, so the empty texts follow the vertical as it was when
  // the Setup was last made.
  const BusinessVertical vertical = container_.read(businessTypeProvider);
  SupplierSection::Setup setup;
  setup.bengali = bn;
  const QPointer<Router> target(router_);
  const QString id = supplierId_;
  const QString name = supplierName_;
  ProviderContainer *owner = &container_;
  switch (kind_) {
    case Kind::receipts:
      setup.keyPrefix = QStringLiteral("supplier-receipts");
      setup.title = trEnBn(bn, QStringLiteral("Stock received"), QStringLiteral("স্টক গ্রহণ"));
      setup.emptyIcon = QStringLiteral("inbox");
      setup.emptyTitle = trEnBn(bn, QStringLiteral("No stock received yet"), QStringLiteral("কোনো স্টক গ্রহণ নেই"));
      setup.emptyMessage = sledd::stockEmptyMessage(vertical, bn);
      // Retry fetches nothing itself: it invalidates the provider for this supplier, and the watch
      // set in the constructor brings the new state to rebuild.
      setup.retry = [owner, id] { owner->invalidate(supplierReceiptsProvider(id)); };
      setup.link = [target, id, name] { pushLater(target, supplierQueryLink(QStringLiteral("/home/purchasing/receipts/new"), id, name)); };
      break;
    case Kind::invoices:
      setup.keyPrefix = QStringLiteral("supplier-invoices");
      setup.title = trEnBn(bn, QStringLiteral("Invoices"), QStringLiteral("চালান"));
      // Only invoices and payments pass a count on, so the other two kinds show a bare title even
      // if the constructor was given one.
      setup.count = count_;
      setup.emptyIcon = QStringLiteral("file-earmark-text");
      setup.emptyTitle = trEnBn(bn, QStringLiteral("No invoices yet"), QStringLiteral("কোনো চালান নেই"));
      setup.emptyMessage = trEnBn(bn, QStringLiteral("Bills from this supplier will appear here."), QStringLiteral("এই সরবরাহকারীর বিল এখানে দেখা যাবে।"));
      setup.retry = [owner, id] { owner->invalidate(supplierInvoicesProvider(id)); };
      setup.link = [target, id, name] { pushLater(target, supplierQueryLink(QStringLiteral("/home/purchasing/invoices/new"), id, name)); };
      break;
    case Kind::payments:
      setup.keyPrefix = QStringLiteral("supplier-payments");
      setup.title = trEnBn(bn, QStringLiteral("Payments"), QStringLiteral("পেমেন্ট"));
      setup.count = count_;
      setup.emptyIcon = QStringLiteral("cash-stack");
      setup.emptyTitle = trEnBn(bn, QStringLiteral("No payments yet"), QStringLiteral("কোনো পেমেন্ট নেই"));
      setup.emptyMessage = trEnBn(bn, QStringLiteral("Payments recorded for this supplier will appear here."), QStringLiteral("এই সরবরাহকারীকে করা পেমেন্ট এখানে দেখা যাবে।"));
      setup.retry = [owner, id] { owner->invalidate(supplierPaymentsProvider(id)); };
      // The payment form gets its supplier as a map given to push, not as a query string, so
      // nothing is encoded here.
      setup.link = [target, id, name] {
        const QMap<QString, QString> prefill{{QStringLiteral("supplier_id"), id}, {QStringLiteral("supplier_name"), name}};
        // The push waits for the event loop, so the click handler has returned before the route
        // changes. The pointer is tested again inside because the router may be gone by then.
        QTimer::singleShot(0, target, [target, prefill] {
          if (target) target->push(QStringLiteral("/home/purchasing/payments/new"), prefill);
        });
      };
      break;
    case Kind::returns:
      setup.keyPrefix = QStringLiteral("supplier-returns");
      setup.title = trEnBn(bn, QStringLiteral("Returns"), QStringLiteral("ফেরত"));
      setup.emptyIcon = QStringLiteral("box-arrow-left");
      setup.emptyTitle = trEnBn(bn, QStringLiteral("No returns for this supplier yet."), QStringLiteral("এই সরবরাহকারীর কোনো ফেরত নেই।"));
      setup.emptyMessage = sledd::returnsEmptyMessage(vertical, bn);
      setup.retry = [owner, id] { owner->invalidate(supplierReturnsSectionProvider(id)); };
      setup.link = [target, id, name] { pushLater(target, supplierQueryLink(QStringLiteral("/home/purchasing/supplier-returns/new"), id, name)); };
      break;
  }
  return setup;
}

// The order matters: setupFor reads the kind, supplier, count and container, so those members must
// be set before the frame is made, and the frame must exist before rebuild writes into it.
SupplierLedgerSection::SupplierLedgerSection(ProviderContainer &container, Router *router, Kind kind, QString supplierId, QString supplierName,
                                             bool bengali, std::optional<qint64> count, QWidget *parent)
    : QWidget(parent),
      container_(container),
      router_(router),
      kind_(kind),
      supplierId_(std::move(supplierId)),
      supplierName_(std::move(supplierName)),
      bengali_(bengali),
      count_(count) {
  // reverse() opens the sheet through this field and does not call the function by name.
  opener_ = showSupplierPaymentReversalSheet;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  section_ = new SupplierSection(setupFor(bengali_), this);
  column->addWidget(section_);
  const QPointer<SupplierLedgerSection> self(this);
  // The new value is ignored because rebuild reads the provider again. Taking it as const auto &
  // lets the same handler serve providers of different types.
  const auto follow = [self](const auto &) {
    if (self) self->scheduleRebuild();
  };
  switch (kind_) {
    case Kind::receipts: watch(this, container_, supplierReceiptsProvider(supplierId_), follow); break;
    case Kind::invoices: watch(this, container_, supplierInvoicesProvider(supplierId_), follow); break;
    case Kind::payments:
      watch(this, container_, supplierPaymentsProvider(supplierId_), follow);
      // The signed-in user decides whether rows have a reverse button, so a changed role or
      // permission has to redraw the payments as well.
      watch(this, container_, currentUserProvider, follow);
      break;
    case Kind::returns: watch(this, container_, supplierReturnsSectionProvider(supplierId_), follow); break;
  }
  // The first drawing is done directly, so a page the provider already holds appears without
  // waiting for a change.
  rebuild();
  // A switched language makes the list again from the pages it already holds; nothing is asked again.
  watchPaperLanguage(this, bengali_, [this] {
    // The Setup goes first: the empty, error and degraded bodies take their texts from it, and
    // drawn the other way round they would still be in the old language.
    section_->retell(setupFor(bengali_));
    rebuildKeepingFocus(this, [this] { rebuild(); });
  });
}

// Several changes in one turn of the event loop lead to one rebuild. If the payments and the user
// both change, the second call finds the flag set and returns. The delay also keeps widgets from
// being replaced while a provider is still telling its listeners.
void SupplierLedgerSection::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  const QPointer<SupplierLedgerSection> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    // Cleared before the rebuild, so that a change arriving during it can queue another one and is
    // not lost.
    self->rebuildPending_ = false;
    self->rebuild();
  });
}

// Makes the whole body again from the provider's present state; rows are not compared or reused.
// It may be called at any time after the constructor has made section_.
void SupplierLedgerSection::rebuild() {
  const bool bn = bengali_;
  switch (kind_) {
    case Kind::receipts:
      sledd::showSectionState(section_, container_.read(supplierReceiptsProvider(supplierId_)), bn,
                            [this](const GoodsReceiptSummaryDto &row) { return receiptRow(row, section_); });
      break;
    case Kind::invoices:
      sledd::showSectionState(section_, container_.read(supplierInvoicesProvider(supplierId_)), bn,
                            [this](const SupplierInvoiceSummaryDto &row) { return invoiceRow(row, section_); });
      break;
    case Kind::payments: {
      // Decided once for the whole list.
      const bool mayReverse = supplierMayReversePayments(container_);
      sledd::showSectionState(section_, container_.read(supplierPaymentsProvider(supplierId_)), bn,
                            [this, mayReverse](const SupplierPaymentDto &row) { return paymentRow(row, mayReverse, section_); });
      break;
    }
    case Kind::returns:
      sledd::showSectionState(section_, container_.read(supplierReturnsSectionProvider(supplierId_)), bn,
                            [this](const SupplierReturnSummaryDto &row) { return returnRow(row, section_); });
      break;
  }
}

// The tap handler copies the id, since the receipt is only a reference into the provider's page
// and the tap comes long after this call.
QWidget *SupplierLedgerSection::receiptRow(const GoodsReceiptSummaryDto &receipt, QWidget *parent) {
  const bool bn = bengali_;
  const QPointer<Router> target(router_);
  const QString id = receipt.id;
  sledd::SupplierRowParts parts = sledd::rowParts(QStringLiteral("supplier-receipt-row-") + receipt.id,
                                              [target, id] { pushLater(target, QStringLiteral("/home/purchasing/receipts/") + id); }, parent);
  parts.left->addWidget(paperLabel(receipt.grnNo, kitTextTheme().bodyMedium, ColorToken::fg, {}, parts.card, QFont::DemiBold));
  parts.left->addWidget(sledd::small(supplierSectionDate(receipt.receivedAt, locale()), ColorToken::fgMuted, {}, parts.card));
  // This total already contains the freight. The line below only explains it: goods of 100000 with
  // freight of 5000 and nothing else show 105000, with "incl. freight" for the 5000.
  QLabel *total = paperLabel(paperMoney(supplierReceiptTotalMinor(receipt), bn), kitTextTheme().bodyMedium, ColorToken::fg,
                             QStringLiteral("supplier-receipt-total-") + receipt.id, parts.card, QFont::Bold);
  total->setWordWrap(false);
  parts.right->addWidget(total, 0, Qt::AlignRight);
  // A value above 0 also proves that the optional is set, so it can be dereferenced in the branch.
  // Missing and zero freight both leave the line out.
  if (receipt.shippingCostMinor.value_or(0) > 0) {
    parts.right->addWidget(sledd::small(trEnBn(bn, QStringLiteral("incl. freight "), QStringLiteral("ফ্রেইট সহ ")) + paperMoney(*receipt.shippingCostMinor, bn),
                                      ColorToken::fgMuted, QStringLiteral("supplier-receipt-freight-") + receipt.id, parts.card),
                           0, Qt::AlignRight);
  }
  parts.right->addWidget(new SupplierDocStatusPill(receipt.status, bn, parts.card), 0, Qt::AlignRight);
  return parts.card;
}

QWidget *SupplierLedgerSection::invoiceRow(const SupplierInvoiceSummaryDto &invoice, QWidget *parent) {
  const bool bn = bengali_;
  const QPointer<Router> target(router_);
  const QString id = invoice.id;
  sledd::SupplierRowParts parts = sledd::rowParts(QStringLiteral("supplier-invoice-row-") + invoice.id,
                                              [target, id] { pushLater(target, QStringLiteral("/home/purchasing/invoices/") + id); }, parent);
  parts.left->addWidget(paperLabel(invoice.invoiceNo, kitTextTheme().bodyMedium, ColorToken::fg, {}, parts.card, QFont::DemiBold));
  parts.left->addWidget(sledd::small(supplierSectionDate(invoice.invoiceDate, locale()), ColorToken::fgMuted, {}, parts.card));
  // Asked from the rule itself and not from the shown status, so a late but disputed invoice still
  // gets a bold due date in the danger tone.
  const bool overdue = supplierInvoiceIsOverdue(invoice);
  parts.left->addWidget(sledd::small(trEnBn(bn, QStringLiteral("Due "), QStringLiteral("শেষ তারিখ ")) + supplierSectionDate(invoice.dueDate, locale()),
                                   overdue ? ColorToken::danger : ColorToken::fgMuted, QStringLiteral("supplier-invoice-due-") + invoice.id, parts.card,
                                   overdue ? std::optional<int>(QFont::DemiBold) : std::nullopt));
  QLabel *amount = paperLabel(paperMoney(invoice.amountMinor, bn), kitTextTheme().bodyMedium, ColorToken::fg, {}, parts.card, QFont::Bold);
  amount->setWordWrap(false);
  parts.right->addWidget(amount, 0, Qt::AlignRight);
  const qint64 remaining = invoice.amountMinor - invoice.paidMinor;
  // Only a part payment gets this line: 50000 with 20000 paid shows 30000 still due. With nothing
  // paid the full amount above says it already, and at or beyond full payment nothing remains.
  if (invoice.paidMinor > 0 && remaining > 0) {
    parts.right->addWidget(sledd::small(trEnBn(bn, QStringLiteral("Due "), QStringLiteral("বকেয়া ")) + paperMoney(remaining, bn), ColorToken::fgMuted,
                                      QStringLiteral("supplier-invoice-remaining-") + invoice.id, parts.card),
                           0, Qt::AlignRight);
  }
  auto *pill = new SupplierDocStatusPill(supplierInvoiceShownStatus(invoice), bn, parts.card);
  // Replaces the pill's general name, so that the pill of one invoice can be found by its id.
  pill->setObjectName(QStringLiteral("supplier-invoice-status-") + invoice.id);
  parts.right->addWidget(pill, 0, Qt::AlignRight);
  return parts.card;
}

// A payment row opens nothing, so it is given an empty tap action; its one possible action is the
// reverse button. The caller passes mayReverse in, which keeps the answer the same for every row
// of a list.
QWidget *SupplierLedgerSection::paymentRow(const SupplierPaymentDto &payment, bool mayReverse, QWidget *parent) {
  const bool bn = bengali_;
  sledd::SupplierRowParts parts = sledd::rowParts(QStringLiteral("supplier-payment-row-") + payment.id, {}, parent);
  parts.left->addWidget(paperLabel(payment.paymentNo, kitTextTheme().bodyMedium, ColorToken::fg, {}, parts.card, QFont::DemiBold));
  parts.left->addWidget(sledd::small(supplierPaymentMethodLabel(payment.method, bn) + QStringLiteral(" · ") + supplierSectionDate(payment.paidAt, locale()),
                                   ColorToken::fgMuted, QStringLiteral("supplier-payment-method-") + payment.id, parts.card));
  // A reversal is known by its negative amount alone. It gets the chip, keeps its sign in the
  // amount shown, and is not offered for reversal again.
  const bool reversal = payment.amountMinor < 0;
  if (reversal) {
    parts.right->addWidget(sledd::chip(trEnBn(bn, QStringLiteral("Reversal"), QStringLiteral("ফেরত")), ColorToken::danger, ColorToken::dangerSubtle,
                                     QStringLiteral("supplier-payment-reversal-") + payment.id, parts.card),
                           0, Qt::AlignRight);
  }
  QLabel *amount = paperLabel(paperMoney(payment.amountMinor, bn), kitTextTheme().bodyMedium, ColorToken::fg,
                              QStringLiteral("supplier-payment-amount-") + payment.id, parts.card, QFont::Bold);
  amount->setWordWrap(false);
  parts.right->addWidget(amount, 0, Qt::AlignRight);
  // A missing and an empty invoice id both mean that the payment is tied to no invoice. This is
  // tested apart from the reversal, so a reversed advance carries both chips.
  if (!payment.invoiceId || payment.invoiceId->isEmpty()) {
    parts.right->addWidget(sledd::chip(trEnBn(bn, QStringLiteral("Advance"), QStringLiteral("অগ্রিম")), ColorToken::info, ColorToken::infoSubtle,
                                     QStringLiteral("supplier-payment-advance-") + payment.id, parts.card),
                           0, Qt::AlignRight);
  }
  if (mayReverse && !reversal) {
    auto *undo = new QToolButton(parts.card);
    undo->setObjectName(QStringLiteral("supplier-payment-reverse-") + payment.id);
    undo->setIcon(themedIcon(QStringLiteral("arrow-counterclockwise"), ColorToken::danger, undo));
    undo->setToolTip(trEnBn(bn, QStringLiteral("Reverse payment"), QStringLiteral("পেমেন্ট ফেরত নিন")));
    undo->setAutoRaise(true);
    // Gives the icon button a 44 by 44 area, large enough for a finger.
    undo->setMinimumSize(44, 44);
    const QPointer<SupplierLedgerSection> self(this);
    const QString id = payment.id;
    // The handler goes through the section and a copied id, not through the row: a rebuild may
    // delete the row and this button while the sheet is still open.
    connect(undo, &QToolButton::clicked, this, [self, id] {
      if (self) fireAndForget(self->reverse(id), QStringLiteral("supplier.payment_reverse"));
    });
    parts.line->addWidget(undo, 0, Qt::AlignVCenter);
  }
  return parts.card;
}

// The id is taken by value so that it lives in the coroutine's own frame; a reference could be
// left dangling once the coroutine is suspended.
QCoro::Task<void> SupplierLedgerSection::reverse(QString paymentId) {
  QPointer<SupplierLedgerSection> self(this);
  const bool reversed = co_await opener_(this, container_, bengali_, std::move(paymentId));
  // The section may be destroyed while the sheet is open, so self has to be tested before any
  // member is used. A sheet closed without a reversal leaves the list as it is.
  if (!self || !reversed) co_return;
  // Nothing is changed in the list by hand: the provider loads again and its watch calls for the
  // rebuild, so the reversal appears as the server reports it.
  container_.invalidate(supplierPaymentsProvider(supplierId_));
}

QWidget *SupplierLedgerSection::returnRow(const SupplierReturnSummaryDto &row, QWidget *parent) {
  const bool bn = bengali_;
  const QPointer<Router> target(router_);
  const QString id = row.id;
  sledd::SupplierRowParts parts = sledd::rowParts(QStringLiteral("supplier-return-row-") + row.id,
                                              [target, id] { pushLater(target, QStringLiteral("/home/purchasing/supplier-returns/") + id); }, parent);
  parts.left->addWidget(paperLabel(row.returnNo, kitTextTheme().bodyMedium, ColorToken::fg, {}, parts.card, QFont::DemiBold));
  parts.left->addWidget(sledd::small(supplierSectionDate(row.createdAt, locale()), ColorToken::fgMuted, {}, parts.card));
  QLabel *total = paperLabel(paperMoney(row.totalMinor, bn), kitTextTheme().bodyMedium, ColorToken::fg, {}, parts.card, QFont::Bold);
  total->setWordWrap(false);
  parts.right->addWidget(total, 0, Qt::AlignRight);
  // The credit is shown only once the status is "credited". It is a separate amount from the total
  // above it, so the two are not assumed to be equal.
  if (row.status == QLatin1String("credited")) {
    parts.right->addWidget(sledd::small(trEnBn(bn, QStringLiteral("Credit "), QStringLiteral("ক্রেডিট ")) + paperMoney(row.creditMinor, bn), ColorToken::success,
                                      QStringLiteral("supplier-return-credit-") + row.id, parts.card),
                           0, Qt::AlignRight);
  }
  // Returns have their own pill class, because SupplierDocStatusPill's table has no entry for
  // "credited".
  parts.right->addWidget(new SupplierReturnStatusPill(row.status, bn, parts.card), 0, Qt::AlignRight);
  return parts.card;
}

}  // namespace tavro
