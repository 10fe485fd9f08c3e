/*
 * Builds the page of one supplier from the state the container holds for id_, and builds it anew
 * when that state changes. A change only schedules rebuild(), which reads the state again, picks
 * the supplier's body, an error page or a loading page, and swaps it in. shown_ remembers the
 * supplier on screen, so an equal record leaves the page alone. A language switch goes through
 * retranslate(), which clears shown_ to force the rebuild and sets keepSections_ so that
 * buildBody() moves the open statement and lists over instead of creating them again.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_detail_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_fields.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_ledger_sections_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_statement_section_p.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace supplier_detail_detail {

// Hands back two things: the panel as the result and its layout through `column`, which overwrites
// whatever pointer the caller passed. The panel owns the layout, so the caller adds to it but
// never deletes it.
TonePanel *card(const QString &key, QWidget *parent, QVBoxLayout *&column) {
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  panel->setObjectName(key);
  column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(8);
  return panel;
}

// The labels inside take their object names from `key`, as in "supplier-ledger-paid-label" and
// "supplier-ledger-paid-amount", so a changed key renames all three widgets. Without an amountTone
// the amount has the plain text colour.
QWidget *ledgerRow(const QString &label, const QString &amount, bool emphasised, std::optional<ColorToken> amountTone, const QString &key, QWidget *parent) {
  auto *row = new QWidget(parent);
  row->setObjectName(key);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  const TextStyle &style = emphasised ? kitTextTheme().titleMedium : kitTextTheme().bodyMedium;
  const int weight = emphasised ? QFont::Bold : QFont::Medium;
  QLabel *caption = paperLabel(label, style, ColorToken::fg, key + QStringLiteral("-label"), row, weight);
  // Caps the caption at two lines plus two pixels: with a line spacing of 20 that is 42 pixels. A
  // longer caption is cut off rather than making the row taller.
  caption->setMaximumHeight(caption->fontMetrics().lineSpacing() * 2 + 2);
  line->addWidget(caption, 1);
  QLabel *value = paperLabel(amount, style, amountTone.value_or(ColorToken::fg), key + QStringLiteral("-amount"), row, weight);
  // The amount stays on one line and the caption, which has the stretch, gives way to it, so a
  // figure is never broken in two.
  value->setWordWrap(false);
  line->addWidget(value);
  return row;
}

// The icon is aligned to the top so that it stays beside the label when a long value, such as an
// address, wraps over several lines. Only the value label gets a name, made from `key`.
QWidget *factRow(const QString &icon, const QString &label, const QString &value, const QString &key, QWidget *parent) {
  auto *row = new QWidget(parent);
  row->setObjectName(key);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(4, 2, 4, 2);
  line->setSpacing(12);
  auto *glyph = new QLabel(row);
  glyph->setPixmap(themedIcon(icon, ColorToken::fgMuted, row).pixmap(18, 18));
  line->addWidget(glyph, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(0);
  texts->addWidget(paperLabel(label, kitTextTheme().bodySmall, ColorToken::fgMuted, {}, row));
  texts->addWidget(paperLabel(value, kitTextTheme().bodyMedium, ColorToken::fg, key + QStringLiteral("-value"), row, QFont::DemiBold));
  line->addLayout(texts, 1);
  return row;
}

// An absent value and an empty one both give the dash. Text of spaces only is not empty and is
// shown as it is.
QString orDash(const std::optional<QString> &value) { return value && !value->isEmpty() ? *value : QStringLiteral("—"); }

}  // namespace supplier_detail_detail

namespace spd = supplier_detail_detail;

SupplierDetailScreen::SupplierDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("supplier-detail-screen"));
  // The language is taken from the parent when there is one. bengali_ must be set before the
  // header and the first rebuild(), which both use it.
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  QToolButton *back = paperBackButton(QStringLiteral("supplier-detail-back"), router_, this);
  header_ = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী")), QString(), {}, back, this);
  stack_ = paperPageStack(this, header_);
  const QPointer<SupplierDetailScreen> self(this);
  // The value handed to the callback is ignored, because rebuild() reads the provider itself and
  // so shows the state of the moment it runs. The guarded pointer covers a callback that arrives
  // after the screen is gone.
  watch(this, container_, supplierDetailProvider(id_), [self](const auto &) {
    if (self) self->scheduleRebuild();
  });
  // The first page is built at once rather than scheduled, so the screen has its loading page or
  // its supplier as soon as it is constructed.
  rebuild();
  watchLocale(this, [this] { retranslate(); });
}

// A language switched while the page is open: the page is told again in it from the supplier it holds, with
// the body where it was scrolled, nothing asked of the server again. The statement and the four lists have
// followed the switch themselves (they are told before the page) and move into the new body as they are.
void SupplierDetailScreen::retranslate() {
  const bool now = isBengaliContext(this);
  // A locale event that leaves the language the same ends here, so it does not cost a rebuild.
  if (now == bengali_) return;
  bengali_ = now;
  header_->titleLabel()->setText(trEnBn(now, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী")));
  // The place must be read before rebuild(), which replaces content_; the restore at the end works
  // on the new content_.
  const int scrolled = scrollPlaceOf(scrollAreaOf(content_));
  // Without this reset rebuild() would find the same supplier equal to shown_ and return early,
  // leaving the page in the old language.
  shown_.reset();
  // The flag is true only during this direct call. A rebuild that comes from the provider finds it
  // false and makes the statement and lists afresh for the changed record.
  keepSections_ = true;
  rebuild();
  keepSections_ = false;
  restoreScrollPlace(scrollAreaOf(content_), scrolled);
}

void SupplierDetailScreen::scheduleRebuild() { rebuildPaperLater(this, rebuildPending_, &SupplierDetailScreen::rebuild); }

// The new page is complete before showPaperPage() swaps it in. That order matters when sections
// are kept: buildBody() has by then moved them out of the old page, so they do not go with it.
void SupplierDetailScreen::rebuild() {
  const bool bn = bengali_;
  const AsyncValue<SupplierDto> value = container_.read(supplierDetailProvider(id_));
  QWidget *page = nullptr;
  QWidget *bar = nullptr;
  std::optional<SupplierDto> next;
  // A held supplier counts unless the last load has ended in an error. Value and error while
  // loading again: the supplier stays on screen. Value and error with no load running: `next`
  // stays empty and the error page is shown.
  if (value.hasValue() && !(value.hasError() && !value.isLoading())) next = value.value();
  // A reload with the same record keeps the page as it is (an open statement stays open).
  if (next && shown_ && *next == *shown_ && content_) return;
  // Empty for the error and loading pages, so the next supplier that arrives is always built, even
  // one equal to the record shown before.
  shown_ = next;
  if (shown_) {
    page = buildBody(*shown_, this);
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 8, 16, 16);
    QPushButton *edit = paperButton(trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")), QStringLiteral("filled"), QStringLiteral("supplier-detail-edit"), holder);
    edit->setIcon(themedIcon(QStringLiteral("pencil"), ColorToken::accentFg, edit));
    const QPointer<Router> target(router_);
    // The button keeps its own copy of the id and a guarded router pointer, so a click depends
    // neither on shown_, which a later rebuild may clear, nor on the router still being alive.
    const QString loadedId = shown_->id;
    connect(edit, &QPushButton::clicked, this, [target, loadedId] { pushLater(target, QStringLiteral("/home/purchasing/suppliers/") + loadedId + QStringLiteral("/edit")); });
    row->addWidget(edit);
    bar = holder;
  } else if (value.hasError()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Could not load supplier"), QStringLiteral("সরবরাহকারী লোড করা যায়নি"));
    setup.message = humanErrorText(purchasingReadError(value.error()), bn);
    setup.tone = EmptyTone::danger;
    page = new EmptyState(setup, this);
    page->setObjectName(QStringLiteral("supplier-detail-error"));
  } else {
    // Reached when there is neither a usable supplier nor an error. As on the error page, `bar`
    // stays null here, so there is no Edit button without a loaded supplier.
    page = paperLoadingPage(QStringLiteral("supplier-detail-loading"), this);
  }
  if (!shown_) {
    // statement_ is a raw pointer that does not clear itself when its widget is deleted. It is
    // dropped together with the page that held it, so that a later buildBody() cannot take it for
    // a live one.
    statement_ = nullptr;
    sections_.clear();
  }
  showPaperPage(stack_, content_, page);
  showPaperBar(this, bar_, bar);
}

// Adds the blocks in the order they appear on screen. `supplier` refers to shown_, which a later
// rebuild replaces, so anything a click handler needs is copied out of it first.
QWidget *SupplierDetailScreen::buildBody(const SupplierDto &supplier, QWidget *parent) {
  const bool bn = bengali_;
  const TextTheme &theme = kitTextTheme();
  const PaperBody body = paperBody(QStringLiteral("supplier-detail-body"), parent);
  TonePanel *content = body.content;
  QVBoxLayout *column = body.column;

  // 1. Heading.
  QVBoxLayout *headingColumn = nullptr;
  TonePanel *heading = spd::card(QStringLiteral("supplier-detail-heading"), content, headingColumn);
  auto *headingRow = new QHBoxLayout;
  headingRow->setSpacing(12);
  auto *tile = new TonePanel(ColorToken::accentSubtle, std::nullopt, 10, heading);
  tile->setFixedSize(48, 48);
  auto *tileLayout = new QVBoxLayout(tile);
  tileLayout->setContentsMargins(0, 0, 0, 0);
  auto *tileIcon = new QLabel(tile);
  tileIcon->setPixmap(themedIcon(QStringLiteral("building"), ColorToken::accent, tile).pixmap(24, 24));
  tileLayout->addWidget(tileIcon, 0, Qt::AlignCenter);
  headingRow->addWidget(tile, 0, Qt::AlignTop);
  auto *names = new QVBoxLayout;
  names->setSpacing(2);
  names->addWidget(paperLabel(supplierDisplayName(supplier.id, supplier.name, bn), theme.titleLarge, ColorToken::fg, QStringLiteral("supplier-detail-name"), heading,
                              QFont::DemiBold));
  if (supplier.contactName && !supplier.contactName->isEmpty()) {
    names->addWidget(paperLabel(*supplier.contactName, theme.bodyMedium, ColorToken::fgMuted, QStringLiteral("supplier-detail-contact"), heading));
  }
  headingRow->addLayout(names, 1);
  // Only the exact status "archived" gives the muted badge; every other value is shown as Active.
  const bool archived = supplier.status == QLatin1String("archived");
  headingRow->addWidget(paperBadge(archived ? trEnBn(bn, QStringLiteral("Archived"), QStringLiteral("আর্কাইভড")) : trEnBn(bn, QStringLiteral("Active"), QStringLiteral("সক্রিয়")),
                                   archived ? ColorToken::fgMuted : ColorToken::success, archived ? ColorToken::surfaceSunken : ColorToken::successSubtle,
                                   QStringLiteral("supplier-detail-status"), heading),
                        0, Qt::AlignTop);
  headingColumn->addLayout(headingRow);
  column->addWidget(heading);

  // 2. Quick actions.
  QVBoxLayout *quickColumn = nullptr;
  TonePanel *quick = spd::card(QStringLiteral("supplier-quick-actions"), content, quickColumn);
  quickColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Quick actions"), QStringLiteral("দ্রুত অ্যাকশন")), theme.titleSmall, ColorToken::fg, {}, quick, QFont::DemiBold));
  auto *quickRow = new QHBoxLayout;
  quickRow->setSpacing(8);
  QPushButton *newReceipt = paperButton(trEnBn(bn, QStringLiteral("New receipt"), QStringLiteral("নতুন রিসিপ্ট")), QStringLiteral("filled"),
                                        QStringLiteral("supplier-quick-new-receipt"), quick);
  newReceipt->setIcon(themedIcon(QStringLiteral("inbox"), ColorToken::accentFg, newReceipt));
  QPushButton *newReturn = paperButton(trEnBn(bn, QStringLiteral("New return"), QStringLiteral("নতুন ফেরত")), QStringLiteral("outlined"),
                                       QStringLiteral("supplier-quick-new-return"), quick);
  newReturn->setIcon(themedIcon(QStringLiteral("box-arrow-left"), ColorToken::fg, newReturn));
  quickRow->addWidget(newReceipt, 1);
  quickRow->addWidget(newReturn, 1);
  quickColumn->addLayout(quickRow);
  // Both links are made now and captured as strings, so the handlers do not hold on to `supplier`.
  // The id and name travel in the link to the new receipt or return.
  const QPointer<Router> target(router_);
  const QString receiptLink = supplierQueryLink(QStringLiteral("/home/purchasing/receipts/new"), supplier.id, supplier.name);
  const QString returnLink = supplierQueryLink(QStringLiteral("/home/purchasing/supplier-returns/new"), supplier.id, supplier.name);
  connect(newReceipt, &QPushButton::clicked, this, [target, receiptLink] { pushLater(target, receiptLink); });
  connect(newReturn, &QPushButton::clicked, this, [target, returnLink] { pushLater(target, returnLink); });
  column->addWidget(quick);

  // 3. The accounts-payable ledger.
  if (supplier.ledger) {
    const SupplierLedgerDto &ledger = *supplier.ledger;
    QVBoxLayout *ledgerColumn = nullptr;
    TonePanel *ledgerCard = spd::card(QStringLiteral("supplier-ledger-card"), content, ledgerColumn);
    ledgerColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("AP ledger"), QStringLiteral("এপি লেজার")), theme.titleSmall, ColorToken::fg, {}, ledgerCard, QFont::DemiBold));
    // All amounts come from the record in minor units and are only formatted here. The balance is
    // the record's own figure and is not added up from the rows above it.
    const auto money = [bn](qint64 minor) { return paperMoney(minor, bn); };
    ledgerColumn->addWidget(spd::ledgerRow(trEnBn(bn, QStringLiteral("Opening balance"), QStringLiteral("প্রারম্ভিক ব্যালেন্স")), money(ledger.openingBalanceMinor), false,
                                           std::nullopt, QStringLiteral("supplier-ledger-opening"), ledgerCard));
    ledgerColumn->addWidget(spd::ledgerRow(trEnBn(bn, QStringLiteral("Invoiced"), QStringLiteral("চালান")), money(ledger.invoicedMinor), false, std::nullopt,
                                           QStringLiteral("supplier-ledger-invoiced"), ledgerCard));
    ledgerColumn->addWidget(spd::ledgerRow(trEnBn(bn, QStringLiteral("Paid"), QStringLiteral("পরিশোধিত")), money(ledger.paidMinor), false, std::nullopt,
                                           QStringLiteral("supplier-ledger-paid"), ledgerCard));
    ledgerColumn->addWidget(spd::ledgerRow(trEnBn(bn, QStringLiteral("Returned ("), QStringLiteral("ফেরত (")) + QString::number(ledger.returnCount) + QLatin1Char(')'),
                                           money(ledger.returnedValueMinor), false, std::nullopt, QStringLiteral("supplier-ledger-returned"), ledgerCard));
    ledgerColumn->addWidget(spd::ledgerRow(trEnBn(bn, QStringLiteral("Credited ("), QStringLiteral("ক্রেডিট (")) + QString::number(ledger.creditNoteCount) + QLatin1Char(')'),
                                           money(ledger.creditedMinor), false, std::nullopt, QStringLiteral("supplier-ledger-credited"), ledgerCard));
    auto *divider = new QFrame(ledgerCard);
    divider->setFrameShape(QFrame::HLine);
    ledgerColumn->addWidget(divider);
    // Red is for a balance above zero only: 125000 is shown in the danger colour, while 0 and
    // -5000 keep the plain one. This is the one bold row of the card.
    ledgerColumn->addWidget(spd::ledgerRow(trEnBn(bn, QStringLiteral("Balance due"), QStringLiteral("বকেয়া")), money(ledger.balanceDueMinor), true,
                                           ledger.balanceDueMinor > 0 ? ColorToken::danger : ColorToken::fg, QStringLiteral("supplier-ledger-balance"), ledgerCard));
    column->addWidget(ledgerCard);
  }

  // 4. The statement.
  const bool keep = keepSections_ && statement_ && sections_.size() == 4 &&
                    std::all_of(sections_.cbegin(), sections_.cend(), [](const QPointer<SupplierLedgerSection> &section) { return !section.isNull(); });
  if (!keep) statement_ = new SupplierStatementSection(container_, supplier.id, bn, supplier.address, content);
  column->addWidget(statement_);
  // Qt hides a widget when it gets a new parent, so a kept statement would stay invisible in the
  // new body without this call. The lists below need it for the same reason.
  statement_->show();

  // 5. Notes.
  if (supplier.notes && !supplier.notes->isEmpty()) {
    QVBoxLayout *notesColumn = nullptr;
    TonePanel *notes = spd::card(QStringLiteral("supplier-notes-card"), content, notesColumn);
    notesColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Notes"), QStringLiteral("নোট")), theme.titleSmall, ColorToken::fg, {}, notes, QFont::DemiBold));
    notesColumn->addWidget(paperLabel(*supplier.notes, theme.bodyMedium, ColorToken::fg, QStringLiteral("supplier-notes-text"), notes));
    column->addWidget(notes);
  }

  // 6. Facts.
  QString created = QStringLiteral("—");
  // createdAt is in seconds since the epoch. Zero or a negative number is taken as no date and
  // leaves the dash, instead of showing a day in 1970.
  if (supplier.createdAt >= 1) {
    DhakaDateOptions options;
    options.locale = locale();
    created = formatDhakaDate(QDateTime::fromSecsSinceEpoch(supplier.createdAt, Qt::UTC), options);
  }
  // The rows appear in this order. Icon names and keys are plain ASCII, which is why fromLatin1 is
  // enough for them in the loop; the labels are already in the page's language.
  const std::tuple<const char *, QString, QString, const char *> facts[] = {
      {"phone", trEnBn(bn, QStringLiteral("Phone"), QStringLiteral("ফোন")), spd::orDash(supplier.phone), "supplier-fact-phone"},
      {"envelope", trEnBn(bn, QStringLiteral("Email"), QStringLiteral("ইমেইল")), spd::orDash(supplier.email), "supplier-fact-email"},
      {"geo-alt", trEnBn(bn, QStringLiteral("Address"), QStringLiteral("ঠিকানা")), spd::orDash(supplier.address), "supplier-fact-address"},
      {"calendar-event", trEnBn(bn, QStringLiteral("Payment terms"), QStringLiteral("পেমেন্ট শর্ত")),
       QString::number(supplier.paymentTermsDays) + trEnBn(bn, QStringLiteral(" days"), QStringLiteral(" দিন")), "supplier-fact-terms"},
      {"credit-card", trEnBn(bn, QStringLiteral("Credit limit"), QStringLiteral("ক্রেডিট সীমা")), paperMoney(supplier.creditLimitMinor, bn), "supplier-fact-credit"},
      {"clock-history", trEnBn(bn, QStringLiteral("Created"), QStringLiteral("তৈরি হয়েছে")), created, "supplier-fact-created"},
  };
  for (const auto &[icon, label, value, key] : facts) {
    column->addWidget(spd::factRow(QString::fromLatin1(icon), label, value, QString::fromLatin1(key), content));
  }

  // 7–10. The documents.
  const std::optional<qint64> invoiceCount = supplier.ledger ? std::optional<qint64>(supplier.ledger->invoiceCount) : std::nullopt;
  const std::optional<qint64> paymentCount = supplier.ledger ? std::optional<qint64>(supplier.ledger->paymentCount) : std::nullopt;
  using Kind = SupplierLedgerSection::Kind;
  if (!keep) {
    // The order of this list is the order on screen, and its length must match the 4 tested for
    // `keep`; with a fifth list and the old test, a language switch would rebuild them all.
    sections_ = {new SupplierLedgerSection(container_, router_, Kind::receipts, supplier.id, supplier.name, bn, std::nullopt, content),
                 new SupplierLedgerSection(container_, router_, Kind::invoices, supplier.id, supplier.name, bn, invoiceCount, content),
                 new SupplierLedgerSection(container_, router_, Kind::payments, supplier.id, supplier.name, bn, paymentCount, content),
                 new SupplierLedgerSection(container_, router_, Kind::returns, supplier.id, supplier.name, bn, std::nullopt, content)};
  }
  // Runs for kept and new lists alike, since both still have to be placed in this body's layout.
  for (const QPointer<SupplierLedgerSection> &section : sections_) {
    column->addWidget(section);
    section->show();
  }
  return closePaperBody(body);
}

}  // namespace tavro
