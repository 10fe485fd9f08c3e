/*
 * Builds the cards of a customer's profile as widget trees, on small helpers that give them a
 * shared frame, label, heading and row style. The free functions read the language once from their
 * parent, write their texts and keep no link to the data, so new data or another language needs a
 * new call. CustomerLoyaltyCard is the exception: it holds on to a provider container, and both a
 * new provider value and a language switch lead to follow(), which empties the card's body and
 * builds it again. Money, due and initial come from the directory's helpers, so both screens show
 * the same figures.
 */
#include "tavrolinde_mobile/src/screens/customers/customer_detail_sections.h"
#include "tavrolinde_mobile/src/screens/customers/customer_detail_sections_p.h"

#include "tavrolinde_mobile/src/l10n/wire_labels.h"

#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets.h"
#include "tavrolinde_mobile/src/state/loyalty.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace customer_detail_sections_detail {

// Text on these cards goes through this one helper, except the customer's name and the group ids,
// which use LineCappedLabel because they must be cut at a fixed number of lines.
QLabel *detailLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                    std::optional<int> weight = std::nullopt) {
  return plainTextLabel(text, style, tone, parent, weight);
}

QString profileDate(const QDateTime &at, bool bn) {
  // A date the server did not send (none, or the epoch's first second) is missing, never 1 January 1970.
  if (isMissingWireDate(at)) return missingWireDateText(bn);
  // The locale is chosen from bn and not from QLocale's default, so a date speaks the same
  // language as the label beside it.
  return formatDhakaSkeletons(at, {QStringLiteral("yMMMd")}, QLocale(bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD")));
}

// Returns the frame with no layout in it: the caller installs its own as the panel's first layout.
// key becomes the object name through fromLatin1, so it has to stay plain Latin-1 text.
TonePanel *card(const char *key, QWidget *parent) {
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  panel->setObjectName(QString::fromLatin1(key));
  return panel;
}

// A card's heading with the plain count at the right when there is one.
QHBoxLayout *heading(const QString &title, std::optional<qsizetype> count, QWidget *card) {
  // The row has no parent here. The caller must add it to the card's layout, which then takes
  // ownership of it; the labels already belong to the card.
  auto *row = new QHBoxLayout;
  row->addWidget(detailLabel(title, kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold), 1);
  // The test is on the optional and not on the number, so a count of 0 that is passed in would be
  // drawn as "0". The cards here pass nullopt for an empty list, which leaves the title alone.
  if (count) row->addWidget(detailLabel(QString::number(*count), kitTextTheme().labelLarge, ColorToken::fgMuted, card));
  return row;
}

// One fact: an icon tile at the left, then a muted label over a bold value. key names the value's
// label and not the row, so a lookup by name lands on the text itself, and valueTone colours that
// value only.
QWidget *factRow(const QString &icon, const QString &label, const QString &value, ColorToken valueTone, const char *key,
                 QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 4, 0, 4);
  layout->setSpacing(12);
  auto *tile = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 8, row);
  tile->setFixedSize(36, 36);
  auto *tileLayout = new QVBoxLayout(tile);
  tileLayout->setContentsMargins(0, 0, 0, 0);
  auto *glyph = new QLabel(tile);
  glyph->setPixmap(themedIcon(icon, ColorToken::fgMuted, tile).pixmap(18, 18));
  glyph->setAlignment(Qt::AlignCenter);
  tileLayout->addWidget(glyph);
  // Aligned to the top so the tile stays beside the label when a long value wraps to several
  // lines.
  layout->addWidget(tile, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  lines->addWidget(detailLabel(label, kitTextTheme().bodySmall, ColorToken::fgMuted, row));
  QLabel *shown = detailLabel(value, kitTextTheme().bodyLarge, valueTone, row, QFont::DemiBold);
  shown->setObjectName(QString::fromLatin1(key));
  // An address can be longer than the card is wide; wrapping makes the row taller where the text
  // would otherwise force the card wider.
  shown->setWordWrap(true);
  lines->addWidget(shown);
  layout->addLayout(lines, 1);
  return row;
}

QWidget *statusBadge(CustomerStatus status, bool bn, QWidget *parent) {
  // Two looks only: active is green, and every other status value reads "Suspended" in the muted
  // tone. A status added to the enum lands there too until it gets a branch of its own.
  const bool active = status == CustomerStatus::active;
  auto *badge = new TonePanel(active ? ColorToken::successSubtle : ColorToken::surfaceSunken, std::nullopt, 10, parent);
  badge->setObjectName(QStringLiteral("customer-detail-status"));
  auto *layout = new QHBoxLayout(badge);
  layout->setContentsMargins(10, 4, 10, 4);
  layout->addWidget(detailLabel(active ? trEnBn(bn, QStringLiteral("Active"), QStringLiteral("সক্রিয়"))
                                       : trEnBn(bn, QStringLiteral("Suspended"), QStringLiteral("স্থগিত")),
                                kitTextTheme().labelMedium, active ? ColorToken::success : ColorToken::fgMuted, badge,
                                QFont::DemiBold));
  return badge;
}

// Avatar tile, then name over phone, then the status badge. The middle column has the only
// stretch, so it takes the spare width and keeps the badge at the right edge.
QWidget *headerCard(const Customer &customer, bool bn, QWidget *parent) {
  TonePanel *panel = card("customer-detail-header", parent);
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(16, 14, 16, 14);
  row->setSpacing(14);
  auto *tile = new TonePanel(ColorToken::accentSubtle, std::nullopt, 14, panel);
  tile->setFixedSize(56, 56);
  auto *tileLayout = new QVBoxLayout(tile);
  tileLayout->setContentsMargins(0, 0, 0, 0);
  QLabel *avatar = detailLabel(customerInitial(customer, bn), kitTextTheme().titleLarge, ColorToken::accent, tile, QFont::DemiBold);
  avatar->setObjectName(QStringLiteral("customer-detail-avatar"));
  avatar->setAlignment(Qt::AlignCenter);
  tileLayout->addWidget(avatar);
  row->addWidget(tile, 0, Qt::AlignVCenter);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  // Two lines at most, so a very long name cannot push the fact rows far down the page.
  auto *name = new LineCappedLabel(2, ColorToken::fg, panel);
  name->setObjectName(QStringLiteral("customer-detail-name"));
  name->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
  name->setText(customer.displayName(bn));
  lines->addWidget(name);
  QLabel *phone = detailLabel(customer.phone, kitTextTheme().bodyMedium, ColorToken::fgMuted, panel);
  phone->setObjectName(QStringLiteral("customer-detail-phone"));
  lines->addWidget(phone);
  row->addLayout(lines, 1);
  row->addWidget(statusBadge(customer.status, bn, panel), 0, Qt::AlignTop);
  return panel;
}

// A card that only announces a section: icon, title and one line of text, with no data behind it.
// The object name is fixed here while the texts come from the caller, so two of these on one page
// would share a name.
QWidget *pendingSection(const QString &icon, const QString &title, const QString &text, QWidget *parent) {
  TonePanel *panel = card("customer-detail-chronic", parent);
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(16, 14, 16, 14);
  row->setSpacing(12);
  auto *glyph = new QLabel(panel);
  glyph->setPixmap(themedIcon(icon, ColorToken::fgMuted, panel).pixmap(20, 20));
  row->addWidget(glyph, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->addWidget(detailLabel(title, kitTextTheme().titleSmall, ColorToken::fg, panel, QFont::DemiBold));
  QLabel *body = detailLabel(text, kitTextTheme().bodySmall, ColorToken::fgMuted, panel);
  body->setWordWrap(true);
  lines->addWidget(body);
  row->addLayout(lines, 1);
  return panel;
}

}  // namespace customer_detail_sections_detail

namespace cdsec = customer_detail_sections_detail;

// The comparison is exact and case-sensitive: "head" is translated, while "Head" falls through and
// comes back as sent, in either language.
QString familyRoleLabel(const QString &role, bool bn) {
  if (role == u"head") return trEnBn(bn, QStringLiteral("Head"), QStringLiteral("প্রধান"));
  // isEmpty is true for a null string as well, so a membership whose role was never filled in
  // reads as an ordinary member.
  if (role == u"member" || role.isEmpty()) return trEnBn(bn, QStringLiteral("Member"), QStringLiteral("সদস্য"));
  return role;
}

QString loyaltyReasonLabel(const QString &reason, bool bn) {
  if (reason == u"earn") return trEnBn(bn, QStringLiteral("Earned"), QStringLiteral("অর্জিত"));
  if (reason == u"redeem") return trEnBn(bn, QStringLiteral("Redeemed"), QStringLiteral("রিডিম"));
  if (reason == u"refund_reversal") return trEnBn(bn, QStringLiteral("Refund reversal"), QStringLiteral("রিফান্ড সমন্বয়"));
  // An unknown reason code is folded into this neutral word and not shown raw, unlike
  // familyRoleLabel, which passes an unknown role through. A new reason needs its own line above
  // to be told apart.
  return trEnBn(bn, QStringLiteral("Adjustment"), QStringLiteral("সমন্বয়"));
}

QString loyaltyPointsText(qint64 points) {
  // QString::number writes the minus but no plus, so only the plus is added: 25 gives "+25", 0
  // gives "+0" and -40 gives "-40". The ledger rows in follow() pick their colour by the same
  // split at 0; change both together.
  return points >= 0 ? QStringLiteral("+") + QString::number(points) : QString::number(points);
}

// Stacks header, facts, the optional medicines card and the family card in one holder, which is a
// child of parent. Of the snapshot it reads only the customer and the family groups; the loyalty
// and purchase cards are separate widgets that the caller places.
QWidget *customerIdentitySections(const CustomerDetailSnapshot &snapshot, bool nonPharmacy, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  const Customer &customer = snapshot.customer;
  auto *holder = new QWidget(parent);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(cdsec::headerCard(customer, bn, holder));

  TonePanel *facts = cdsec::card("customer-detail-facts", holder);
  auto *factColumn = new QVBoxLayout(facts);
  factColumn->setContentsMargins(16, 10, 16, 10);
  factColumn->setSpacing(2);
  // The due is already a positive amount here, so it can be held directly against the limit, both
  // in minor units. A balance of -70000 with a limit of 50000 gives a due of 70000 and the danger
  // tone; with a limit of exactly 70000 the row stays normal, because the comparison is strict.
  const qint64 due = customerDueMinor(customer);
  // A limit of 0 is no limit: only a positive limit below the due is a warning.
  const bool overLimit = customer.onAccountLimitMinor > 0 && customer.onAccountLimitMinor < due;
  factColumn->addWidget(cdsec::factRow(QStringLiteral("wallet2"), trEnBn(bn, QStringLiteral("On-account due"), QStringLiteral("বকেয়া (খাতা)")),
                                       customersMoney(due, bn), overLimit ? ColorToken::danger : ColorToken::fg,
                                       "customer-detail-due", facts));
  factColumn->addWidget(cdsec::factRow(QStringLiteral("shield-check"), trEnBn(bn, QStringLiteral("On-account limit"), QStringLiteral("খাতা সীমা")),
                                       customersMoney(customer.onAccountLimitMinor, bn), ColorToken::fg, "customer-detail-limit", facts));
  // An absent address and an empty one become the same empty string here, so a single test below
  // covers both and the row never shows a blank value.
  const QString address = customer.address.value_or(QString());
  factColumn->addWidget(cdsec::factRow(QStringLiteral("geo-alt"), trEnBn(bn, QStringLiteral("Address"), QStringLiteral("ঠিকানা")),
                                       address.isEmpty() ? trEnBn(bn, QStringLiteral("No address"), QStringLiteral("কোনো ঠিকানা নেই")) : address,
                                       ColorToken::fg, "customer-detail-address", facts));
  factColumn->addWidget(cdsec::factRow(QStringLiteral("calendar3"), trEnBn(bn, QStringLiteral("Created"), QStringLiteral("তৈরি হয়েছে")),
                                       cdsec::profileDate(customer.createdAt, bn), ColorToken::fg, "customer-detail-created", facts));
  factColumn->addWidget(cdsec::factRow(QStringLiteral("clock-history"),
                                       trEnBn(bn, QStringLiteral("Last updated"), QStringLiteral("সর্বশেষ হালনাগাদ")),
                                       cdsec::profileDate(customer.updatedAt, bn), ColorToken::fg, "customer-detail-updated", facts));
  column->addWidget(facts);

  // The medicines card is left out entirely for a shop that is not a pharmacy, and the column
  // closes up with no gap.
  if (!nonPharmacy) {
    column->addWidget(cdsec::pendingSection(
        QStringLiteral("capsule-pill"), trEnBn(bn, QStringLiteral("Chronic medications"), QStringLiteral("নিয়মিত ওষুধ")),
        trEnBn(bn, QStringLiteral("The customer's long-term medicines will be listed here."),
               QStringLiteral("গ্রাহকের দীর্ঘমেয়াদি ওষুধ এখানে দেখা যাবে।")),
        holder));
  }
  column->addWidget(customerFamilyGroupCard(snapshot.familyGroups, holder));
  return holder;
}

// One row per membership, in the order of the list. An empty list still gives a card, with a
// sentence in place of the rows, so the section does not vanish from the page.
QWidget *customerFamilyGroupCard(const QList<CustomerFamilyMembership> &memberships, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  TonePanel *panel = cdsec::card("customer-detail-family-group", parent);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);
  // The count is the number of memberships and is withheld for an empty list, where the sentence
  // below already says it.
  column->addLayout(cdsec::heading(trEnBn(bn, QStringLiteral("Family group"), QStringLiteral("পরিবার গ্রুপ")),
                                   memberships.isEmpty() ? std::nullopt : std::optional<qsizetype>(memberships.size()), panel));
  if (memberships.isEmpty()) {
    QLabel *none = cdsec::detailLabel(trEnBn(bn, QStringLiteral("This customer is not in a family group."),
                                             QStringLiteral("এই গ্রাহক কোনো পরিবার গ্রুপে নেই।")),
                                      kitTextTheme().bodyMedium, ColorToken::fgMuted, panel);
    none->setObjectName(QStringLiteral("customer-detail-family-group-empty"));
    none->setWordWrap(true);
    column->addWidget(none);
    return panel;
  }
  for (qsizetype i = 0; i < memberships.size(); ++i) {
    const CustomerFamilyMembership &membership = memberships.at(i);
    auto *row = new QHBoxLayout;
    // The id is cut to one line and takes the spare width, so the role at the right stays in view
    // however long the id is.
    auto *group = new LineCappedLabel(1, ColorToken::fg, panel);
    // The number is the row's position from 0, not the group's id: the first row is
    // customer-detail-family-group-0 and its role customer-detail-family-role-0. The same group
    // gets another name if the list is ordered differently.
    group->setObjectName(QStringLiteral("customer-detail-family-group-%1").arg(i));
    group->setFont(kitFont(kitTextTheme().bodyMedium));
    group->setText(trEnBn(bn, QStringLiteral("Group "), QStringLiteral("গ্রুপ ")) + membership.groupId);
    row->addWidget(group, 1);
    QLabel *role = cdsec::detailLabel(familyRoleLabel(membership.role, bn), kitTextTheme().labelLarge, ColorToken::fgMuted, panel);
    role->setObjectName(QStringLiteral("customer-detail-family-role-%1").arg(i));
    row->addWidget(role);
    column->addLayout(row);
  }
  return panel;
}

// One row per entry, in the order given and with no upper bound. The 365 days named in the empty
// text are not applied here: whoever fills the list must already have limited it to that period,
// or the sentence and the rows would disagree.
QWidget *customerPurchaseHistoryCard(const QList<CustomerDrugProfileEntry> &entries, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  TonePanel *panel = cdsec::card("customer-detail-purchase-history", parent);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);
  // The heading counts entries and not units: three entries with quantities 10, 2 and 1 show 3,
  // not 13.
  column->addLayout(cdsec::heading(trEnBn(bn, QStringLiteral("Purchase history"), QStringLiteral("কেনাকাটার ইতিহাস")),
                                   entries.isEmpty() ? std::nullopt : std::optional<qsizetype>(entries.size()), panel));
  if (entries.isEmpty()) {
    QLabel *none = cdsec::detailLabel(trEnBn(bn, QStringLiteral("No purchases in the last 365 days."),
                                             QStringLiteral("এই গ্রাহকের গত ৩৬৫ দিনে কোনো কেনাকাটা নেই।")),
                                      kitTextTheme().bodyMedium, ColorToken::fgMuted, panel);
    none->setObjectName(QStringLiteral("customer-detail-purchase-history-empty"));
    none->setWordWrap(true);
    column->addWidget(none);
    return panel;
  }
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const CustomerDrugProfileEntry &entry = entries.at(i);
    auto *row = new QHBoxLayout;
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    // A dash stands in for an empty name, so the date and the quantity still have a visible line
    // to belong to.
    QLabel *name = cdsec::detailLabel(entry.name.isEmpty() ? QStringLiteral("—") : entry.name, kitTextTheme().bodyMedium,
                                      ColorToken::fg, panel, QFont::DemiBold);
    name->setObjectName(QStringLiteral("customer-detail-purchase-%1").arg(i));
    name->setWordWrap(true);
    lines->addWidget(name);
    lines->addWidget(cdsec::detailLabel(cdsec::profileDate(entry.lastAt, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, panel));
    row->addLayout(lines, 1);
    // Aligned to the top so the quantity stays level with the first line of a name that wraps.
    // QString::number keeps Western digits in both languages.
    row->addWidget(cdsec::detailLabel(QStringLiteral("×") + QString::number(entry.totalQty), kitTextTheme().bodyMedium, ColorToken::fg,
                                      panel, QFont::DemiBold),
                   0, Qt::AlignTop);
    column->addLayout(row);
  }
  return panel;
}

// The container is held by reference and must outlive the card, because retranslate() reads from
// it long after construction. isMock is fixed here for the card's whole life: it decides whether a
// provider is watched at all.
CustomerLoyaltyCard::CustomerLoyaltyCard(ProviderContainer &container, const QString &customerId, bool isMock, QWidget *parent)
    : QWidget(parent), container_(container), customerId_(customerId), isMock_(isMock) {
  setObjectName(QStringLiteral("customer-detail-loyalty"));
  // Without a parent the card asks itself for the language. retranslate() always asks the card, so
  // this value is only the starting point.
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(panel);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);
  // The title sits outside body_, so follow() can clear the body for each new value without
  // touching it; retranslate() changes its text in place.
  title_ = cdsec::detailLabel(trEnBn(bn_, QStringLiteral("Loyalty points"), QStringLiteral("লয়্যালটি পয়েন্ট")),
                              kitTextTheme().titleSmall, ColorToken::fg, panel, QFont::DemiBold);
  column->addWidget(title_);
  body_ = new QWidget(panel);
  auto *bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->setSpacing(6);
  column->addWidget(body_);
  if (isMock_) {
    QLabel *offline = cdsec::detailLabel(trEnBn(bn_, QStringLiteral("Loyalty balance is unavailable offline."),
                                                QStringLiteral("লয়্যালটি ব্যালেন্স অফলাইনে দেখা যায় না।")),
                                         kitTextTheme().bodyMedium, ColorToken::fgMuted, body_);
    offline->setObjectName(QStringLiteral("customer-detail-loyalty-offline"));
    offline->setWordWrap(true);
    bodyColumn->addWidget(offline);
  } else {
    // follow() needs body_ with its layout and the language in bn_, so all of them are set before
    // the watch begins.
    watch(this, container, loyaltyAccountProvider(customerId), [this](const AsyncValue<LoyaltyAccount> &value) { follow(value); });
  }
  // Registered in both modes, since the offline sentence has to change language as well.
  watchLocale(this, [this] { retranslate(); });
}

// A language switched while the card shows: its title and what it shows turn to it from what it holds.
void CustomerLoyaltyCard::retranslate() {
  const bool now = isBengaliContext(this);
  // Leaves early when the language is the same, so a notice that changes nothing does not rebuild
  // the rows.
  if (now == bn_) return;
  // Set before anything is rewritten: follow() takes its language from bn_ and would otherwise
  // draw the old one again.
  bn_ = now;
  title_->setText(trEnBn(bn_, QStringLiteral("Loyalty points"), QStringLiteral("লয়্যালটি পয়েন্ট")));
  if (isMock_) {
    // The offline label is not kept as a member, so it is found by the object name the constructor
    // gave it. Renaming it in one place only would leave the sentence in the old language.
    if (auto *offline = findChild<QLabel *>(QStringLiteral("customer-detail-loyalty-offline"))) {
      offline->setText(trEnBn(bn_, QStringLiteral("Loyalty balance is unavailable offline."),
                              QStringLiteral("লয়্যালটি ব্যালেন্স অফলাইনে দেখা যায় না।")));
    }
    // Returning here keeps an offline card away from the provider, which the constructor never
    // watched for it.
    return;
  }
  // The account itself has not changed, so no new value can be expected to trigger a redraw; the
  // provider's current state is drawn again in the new language.
  follow(container_.read(loyaltyAccountProvider(customerId_)));
}

// Draws one state of the account: failure, waiting, or figures with the recent ledger. The body is
// rebuilt whole each time, so nothing of an earlier state has to be tracked or updated.
void CustomerLoyaltyCard::follow(const AsyncValue<LoyaltyAccount> &value) {
  // The cast is unchecked and relies on the constructor giving body_ a QVBoxLayout; another layout
  // type there must be changed here too.
  auto *column = static_cast<QVBoxLayout *>(body_->layout());
  // takeAt(0) removes the first item and hands it over, so the loop ends once the layout is empty.
  // Deleting the item does not delete the widget it holds, which is why the two are disposed of
  // separately.
  while (QLayoutItem *item = column->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      // deleteLater only acts once control is back in the event loop. Hiding the old content now
      // keeps it from being painted along with the new content until then.
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  // All new parts go under this one widget, so the next call has a single item to remove and the
  // nested layouts go with it.
  auto *content = new QWidget(body_);
  auto *lines = new QVBoxLayout(content);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(6);
  column->addWidget(content);
  // An error counts only when no load is running. After a failure, a retry shows the spinner, or
  // the held figures if there is a value, and a finished failure replaces even figures that are
  // still held.
  if (value.hasError() && !value.isLoading()) {
    QLabel *failed = cdsec::detailLabel(trEnBn(bn_, QStringLiteral("Loyalty info is unavailable right now."),
                                               QStringLiteral("লয়্যালটি তথ্য এখন পাওয়া যাচ্ছে না।")),
                                        kitTextTheme().bodyMedium, ColorToken::fgMuted, content);
    failed->setObjectName(QStringLiteral("customer-detail-loyalty-error"));
    failed->setWordWrap(true);
    lines->addWidget(failed);
    return;
  }
  // Tested after the error, so only a state with nothing to show yet gets the spinner. A reload
  // that still holds a value goes on to draw it and the card does not flicker.
  if (!value.hasValue()) {
    lines->addWidget(new ButtonSpinner(18, ColorToken::accent, content), 0, Qt::AlignLeft);
    return;
  }
  const LoyaltyAccount &account = value.value();
  const QString unit = trEnBn(bn_, QStringLiteral("pts"), QStringLiteral("পয়েন্ট"));
  // Captures by reference, which holds because it is called only within this function. 120 points
  // give "120 pts" under the object name in key.
  const auto figure = [&](const QString &label, qint64 points, const char *key) {
    auto *row = new QHBoxLayout;
    row->addWidget(cdsec::detailLabel(label, kitTextTheme().bodyMedium, ColorToken::fgMuted, content), 1);
    QLabel *shown = cdsec::detailLabel(QString::number(points) + QLatin1Char(' ') + unit, kitTextTheme().bodyLarge, ColorToken::accent,
                                       content, QFont::Bold);
    shown->setObjectName(QString::fromLatin1(key));
    row->addWidget(shown);
    lines->addLayout(row);
  };
  figure(trEnBn(bn_, QStringLiteral("Balance"), QStringLiteral("ব্যালেন্স")), account.pointsBalance, "customer-detail-loyalty-balance");
  figure(trEnBn(bn_, QStringLiteral("Lifetime earned"), QStringLiteral("সর্বমোট অর্জিত")), account.lifetimePoints,
         "customer-detail-loyalty-lifetime");
  // Balance and lifetime are already drawn at this point, so an account without activity still
  // shows both figures.
  if (account.ledger.isEmpty()) {
    QLabel *none = cdsec::detailLabel(trEnBn(bn_, QStringLiteral("No point activity yet."), QStringLiteral("কোনো লেনদেন নেই।")),
                                      kitTextTheme().bodySmall, ColorToken::fgMuted, content);
    none->setObjectName(QStringLiteral("customer-detail-loyalty-empty"));
    lines->addWidget(none);
    return;
  }
  // Drawn as a strip one pixel high filled with the border colour; the style sheet turns off the
  // frame's own line, and the binding supplies the colour.
  auto *divider = new QFrame(content);
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  bindStyleSheet(divider, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { border: none; background: %1; }").arg(cssColor(colors, ColorToken::border));
  });
  lines->addWidget(divider);
  // Shows the first five entries in the order the ledger has them, with no sorting here, so they
  // are the latest only if the ledger starts with the newest. 3 entries give 3 rows, 12 give 5.
  // The type is spelled out because std::min cannot deduce one from an int and a qsizetype.
  for (qsizetype i = 0; i < std::min<qsizetype>(5, account.ledger.size()); ++i) {
    const LoyaltyLedgerEntry &entry = account.ledger.at(i);
    auto *entryRow = new QWidget(content);
    entryRow->setObjectName(QStringLiteral("customer-detail-loyalty-entry-%1").arg(i));
    auto *row = new QHBoxLayout(entryRow);
    row->setContentsMargins(0, 2, 0, 2);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(cdsec::detailLabel(loyaltyReasonLabel(entry.reason, bn_), kitTextTheme().bodyMedium, ColorToken::fg, entryRow));
    // The stamp is whole seconds since the epoch, read as UTC. Zero and negative stamps get a dash
    // and never reach profileDate, so the row does not show the wording used there for a missing
    // date.
    QLabel *date = cdsec::detailLabel(
        entry.createdAt < 1 ? QStringLiteral("—") : cdsec::profileDate(QDateTime::fromSecsSinceEpoch(entry.createdAt, Qt::UTC), bn_),
        kitTextTheme().bodySmall, ColorToken::fgMuted, entryRow);
    // This name and the one on the points are the same in every row. To reach one entry's label,
    // find the numbered row first and search inside it.
    date->setObjectName(QStringLiteral("loyalty-entry-date"));
    texts->addWidget(date);
    row->addLayout(texts, 1);
    // An entry of 0 points counts as a gain: "+0" in the success tone.
    QLabel *points = cdsec::detailLabel(loyaltyPointsText(entry.deltaPoints), kitTextTheme().bodyMedium,
                                        entry.deltaPoints >= 0 ? ColorToken::success : ColorToken::danger, entryRow, QFont::DemiBold);
    points->setObjectName(QStringLiteral("loyalty-entry-points"));
    row->addWidget(points);
    lines->addWidget(entryRow);
  }
}

}  // namespace tavro
