/*
 * Draws the form for opening a claim and runs its two server calls, the device lookup and the
 * creation. The constructor builds widgets without texts and collects small functions that write
 * them, so a language switch repeats those functions instead of rebuilding the form. doLookup()
 * stores its answer with the device text it was made for, and editing that text decides whether
 * the answer still applies. refresh() and renderLookup() turn that state into buttons, spinner,
 * branch switch and panel, so they have to run after the state changes. submit() reads the same
 * state to link the claim, then hands over to the new claim's page.
 */
#include "tavrolinde_mobile/src/screens/warranty/warranty_new_screen_p.h"

#include "tavrolinde_mobile/src/hardware/pdf/warranty_claim_slip.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_texts_p.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace warranty_new_screen_detail {

// Puts a text of the form in the language it is told (now and after a language switch).
using FormTeller = std::function<void(bool bengali)>;

// Both texts are copied into the returned function, but the label is held as a bare pointer, so
// the label has to live as long as the teller does. The screen's tellers are kept for later
// language switches, which is why their labels belong to the form.
FormTeller toldLabel(QLabel *label, const char *en, const char *bn) {
  return [label, en = QString::fromUtf8(en), bn = QString::fromUtf8(bn)](bool bengali) { label->setText(trEnBn(bengali, en, bn)); };
}

// `subtitleEn` empty: none.
QCheckBox *switchRow(QVBoxLayout *into, const char *titleEn, const char *titleBn, const char *subtitleEn, const char *subtitleBn,
                     const QString &key, QWidget *parent, QList<FormTeller> &tellers) {
  auto *row = new QWidget(parent);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 4, 0, 4);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *title = warrantyLabel(QString(), 14, ColorToken::fg, row);
  texts->addWidget(title);
  tellers.append(toldLabel(title, titleEn, titleBn));
  // Tests the first character, so "" leaves the subtitle out, as the two box rows do; the pointer
  // itself must not be null.
  if (*subtitleEn) {
    QLabel *sub = warrantyLabel(QString(), 12, ColorToken::fgMuted, row);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    tellers.append(toldLabel(sub, subtitleEn, subtitleBn));
  }
  line->addLayout(texts, 1);
  auto *box = new QCheckBox(row);
  box->setObjectName(key);
  // Reads the title's text, so it has to stand after the title's own teller in the list; run
  // earlier, it would give the box the previous language's name, or an empty one the first time.
  // The box carries no text itself, which leaves this as its spoken name.
  tellers.append([box, title](bool) { box->setAccessibleName(title->text()); });
  line->addWidget(box, 0, Qt::AlignVCenter);
  into->addWidget(row);
  return box;
}

}  // namespace warranty_new_screen_detail

namespace wnsd = warranty_new_screen_detail;

// Order matters here: the widgets are built with empty texts, tell() fills them, and refresh()
// sets what depends on state. refresh() touches the lookup button, the spinner, the create button
// and the branch row, so it cannot run before they exist.
WarrantyNewScreen::WarrantyNewScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), bn_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("warranty-new-screen"));
  QList<wnsd::FormTeller> tellers;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = pageBackButton(QStringLiteral("warranty-new-back"), QString(), router_,
                                     [&container] { return container.read(landingRouteProvider); }, this);
  // The button is made with an empty tooltip and gets its text here, like the other texts of the
  // form.
  tellers.append([back](bool bn) { back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান"))); });
  auto *header = new BusinessPageHeader(QString(), QString(), {}, back, this);
  outer->addWidget(header);
  tellers.append(wnsd::toldLabel(header->titleLabel(), "New claim", "নতুন দাবি"));

  const WarrantyPageBody body = warrantyPageBody(QStringLiteral("warranty-new-body"), {16, 16, 16, 0}, 720, 0, this);
  QWidget *content = body.content;
  QVBoxLayout *column = body.column;
  outer->addWidget(body.scroll, 1);

  QLabel *deviceHeading = warrantyLabel(QString(), 16, ColorToken::fg, content, QFont::Bold);
  column->addWidget(deviceHeading);
  tellers.append(wnsd::toldLabel(deviceHeading, "Device", "ডিভাইস"));
  column->addSpacing(8);
  auto *deviceRow = new QHBoxLayout;
  deviceRow->setSpacing(8);
  auto *deviceColumn = new QVBoxLayout;
  deviceColumn->setSpacing(2);
  QLabel *deviceLabel = warrantyLabel(QString(), 12, ColorToken::fgMuted, content);
  deviceColumn->addWidget(deviceLabel);
  tellers.append(wnsd::toldLabel(deviceLabel, "Serial / IMEI", "সিরিয়াল / আইএমইআই"));
  device_ = new QLineEdit(content);
  device_->setObjectName(QStringLiteral("warranty-device-field"));
  // Follows the label's teller for the same reason as in switchRow(): it copies the text that
  // teller has just written.
  tellers.append([field = device_, deviceLabel](bool) { field->setAccessibleName(deviceLabel->text()); });
  deviceColumn->addWidget(device_);
  QLabel *deviceHint = warrantyLabel(QString(), 12, ColorToken::fgMuted, content);
  deviceColumn->addWidget(deviceHint);
  tellers.append(wnsd::toldLabel(deviceHint, "14–16 digits = IMEI", "১৪–১৬ অঙ্ক = আইএমইআই"));
  deviceRow->addLayout(deviceColumn, 1);
  lookupButton_ = new QPushButton(content);
  lookupButton_->setObjectName(QStringLiteral("warranty-lookup-button"));
  lookupButton_->setProperty("variant", QStringLiteral("outlined"));
  lookupButton_->setMinimumSize(96, 36);
  // A child of the button but in no layout, so refresh() places it by hand.
  auto *spinner = new ButtonSpinner(16, ColorToken::accent, lookupButton_);
  spinner->setObjectName(QStringLiteral("warranty-lookup-spinner"));
  spinner->hide();
  lookupSpinner_ = spinner;
  deviceRow->addWidget(lookupButton_, 0, Qt::AlignVCenter);
  column->addLayout(deviceRow);
  // refresh() disables this button during a lookup, while the Enter key below stays live, so two
  // lookups can be in flight; the generation number in doLookup() sorts out their answers.
  connect(lookupButton_, &QPushButton::clicked, this, [this] { fireAndForget(doLookup(), QStringLiteral("warranty.lookup")); });
  // The keyboard's search action: not held back while a lookup runs.
  connect(device_, &QLineEdit::returnPressed, this, [this] { fireAndForget(doLookup(), QStringLiteral("warranty.lookup")); });
  // textEdited reports the user's own edits, not setText(); code that sets the field itself would
  // have to bring lookup_ up to date on its own.
  connect(device_, &QLineEdit::textEdited, this, [this] {
    const QString device = device_->text().trimmed();
    // A lookup still running for another device would link the claim to that device's sale.
    if (lookingUp_ && device != askedFor_) {
      // Moving the number on makes the running doLookup() discard its answer. That call then
      // returns without touching lookingUp_, so the flag has to be cleared here or the spinner
      // would keep turning and the button stay disabled.
      ++lookupGeneration_;
      lookingUp_ = false;
    }
    // The lookup's links and warning hold while the text names the device it was made for (a space added,
    // a digit taken back and typed again), and are put aside while it names another.
    std::optional<WarrantyLookupDto> held;
    // With an answer held for "AB12", typing "AB123" empties lookup_, and deleting the 3 brings
    // the same answer back from answered_ without a new request.
    if (answered_ && answeredFor_ == device) held = answered_;
    // Comparing presence is enough: within an edit lookup_ can only be answered_ or nothing, and
    // doLookup(), which replaces answered_, sets lookup_ and draws the panel itself. Keystrokes
    // that change neither leave the panel alone.
    const bool changed = held.has_value() != lookup_.has_value();
    lookup_ = std::move(held);
    if (changed) renderLookup();
    // Needed on each edit even when the lookup is unchanged, because the create button depends on
    // whether the text is empty.
    refresh();
  });

  lookupHolder_ = new QWidget(content);
  lookupLayout_ = new QVBoxLayout(lookupHolder_);
  lookupLayout_->setContentsMargins(0, 12, 0, 0);
  lookupHolder_->hide();
  column->addWidget(lookupHolder_);

  column->addSpacing(20);
  // The row writes the chosen value straight into channel_ through the pointer, and the chip equal
  // to the member's initial value starts selected.
  column->addWidget(pickerRow({QStringLiteral("Intake channel"), QStringLiteral("গ্রহণ মাধ্যম")}, warrantyIntakeChannels(),
                              warrantyClaimIntakeChannelLabel, QStringLiteral("warranty-channel"), &channel_, tellers));
  column->addSpacing(12);
  column->addWidget(pickerRow({QStringLiteral("Warrantor"), QStringLiteral("ওয়ারেন্টর")}, warrantyWarrantors(), warrantyClaimWarrantorLabel,
                              QStringLiteral("warranty-warrantor"), &warrantor_, tellers));
  column->addSpacing(12);
  saleBranchRow_ = new QWidget(content);
  auto *saleBranchLayout = new QVBoxLayout(saleBranchRow_);
  saleBranchLayout->setContentsMargins(0, 0, 0, 0);
  useSaleBranch_ = wnsd::switchRow(saleBranchLayout, "Service at sale branch", "বিক্রয় শাখায় সার্ভিস", "Off uses the current branch",
                                   "বন্ধ করলে বর্তমান শাখা ব্যবহার হবে", QStringLiteral("warranty-use-sale-branch"), saleBranchRow_, tellers);
  // On by default but hidden until a lookup finds a sale with a branch. The hidden tick has no
  // effect, as serviceBranchId() asks for that sale as well.
  useSaleBranch_->setChecked(true);
  saleBranchRow_->hide();
  column->addWidget(saleBranchRow_);
  requiresBox_ = wnsd::switchRow(column, "Box required", "বাক্স প্রয়োজন", "", "", QStringLiteral("warranty-requires-box"), content, tellers);
  boxPresent_ = wnsd::switchRow(column, "Box present", "বাক্স আছে", "", "", QStringLiteral("warranty-box-present"), content, tellers);
  column->addSpacing(12);
  QLabel *problemLabel = warrantyLabel(QString(), 12, ColorToken::fgMuted, content);
  column->addWidget(problemLabel);
  tellers.append(wnsd::toldLabel(problemLabel, "Problem description", "সমস্যার বিবরণ"));
  column->addSpacing(4);
  problem_ = new QPlainTextEdit(content);
  problem_->setObjectName(QStringLiteral("warranty-problem-field"));
  // Tab moves on to the next control instead of typing a tab into the problem.
  problem_->setTabChangesFocus(true);
  // Three text lines of the current font plus 18 pixels for what surrounds them; longer texts
  // scroll inside the field.
  problem_->setFixedHeight(problem_->fontMetrics().lineSpacing() * 3 + 18);
  column->addWidget(problem_);
  column->addSpacing(24);
  column->addStretch(1);

  // Placed under the scrolling body rather than in it, so the create button stays in view however
  // long the form gets.
  auto *footer = new QWidget(this);
  auto *footerRow = new QHBoxLayout(footer);
  footerRow->setContentsMargins(16, 8, 16, 12);
  create_ = new QPushButton(themedIcon(QStringLiteral("plus-circle"), ColorToken::accentFg, this), QString(), footer);
  create_->setObjectName(QStringLiteral("warranty-create-button"));
  create_->setProperty("variant", QStringLiteral("filled"));
  create_->setMinimumHeight(44);
  footerRow->addWidget(create_, 1);
  outer->addWidget(footer);
  connect(create_, &QPushButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("warranty.create")); });

  // Focused once the screen shows, so a scanner's first digits land in the field.
  QTimer::singleShot(0, device_, [field = device_] { field->setFocus(); });
  // The list is captured by value because watchLocale() keeps a copy of this function after the
  // constructor's own list is gone. bn_ is read at call time through the screen.
  const auto tell = [this, tellers] {
    for (const wnsd::FormTeller &teller : tellers) teller(bn_);
  };
  // Covers the fixed texts; the lookup and create buttons are not among the tellers, since their
  // texts also depend on what is running, and get theirs from refresh().
  tell();
  refresh();
  // A language switched while the form is open: its texts and the lookup's panel turn to it with the device,
  // the choices and the problem as typed and the sale looked up kept, nothing asked of the server again.
  watchLocale(this, [this, tell] {
    // Set first, because the three calls after it read bn_.
    bn_ = isBengaliContext(this);
    tell();
    refresh();
    renderLookup();
  });
}

// imei() and serial() split one text between them: empty gives neither, anything else gives
// exactly one. With 14 to 16 digits counting as an IMEI, 15 digits fill imei() and "SN-204" fills
// serial(). Both read the field at the moment of the call.
std::optional<QString> WarrantyNewScreen::imei() const {
  const QString text = device_->text().trimmed();
  if (warrantyLooksLikeImei(text)) return text;
  return std::nullopt;
}

std::optional<QString> WarrantyNewScreen::serial() const {
  const QString text = device_->text().trimmed();
  if (text.isEmpty() || warrantyLooksLikeImei(text)) return std::nullopt;
  return text;
}

// Builds a row of chips of which one is selected, and keeps the choice in *target. The pointer is
// used on later clicks, so it must point to something that lives as long as the screen, such as
// its members. labelOf turns a wire value into its text in either language.
QWidget *WarrantyNewScreen::pickerRow(const std::pair<QString, QString> &label, const QStringList &values,
                                      QString (*labelOf)(const QString &, bool), const QString &keyPrefix, QString *target,
                                      QList<std::function<void(bool)>> &tellers) {
  auto *row = new QWidget(this);
  auto *column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel *title = warrantyLabel(QString(), 12, ColorToken::fgMuted, row);
  column->addWidget(title);
  tellers.append([title, label](bool bn) { title->setText(trEnBn(bn, label.first, label.second)); });
  auto *flow = new WarrantyFlow(false, row);
  QList<FilterChip *> mine;
  for (const QString &value : values) {
    // Made without a callback of its own; the click is connected below, once the whole row is
    // known.
    auto *chip = new FilterChip(QString(), value == *target, nullptr, flow);
    chip->setObjectName(keyPrefix + QStringLiteral("-") + value);
    flow->add(chip);
    mine.append(chip);
    tellers.append([chip, value, labelOf](bool bn) { chip->setText(labelOf(value, bn)); });
  }
  // A second loop, because the click handler copies the list of chips: connected in the first
  // loop, a chip would know only those made before it and could not deselect the later ones.
  for (FilterChip *chip : mine) {
    // Takes the value back out of the object name, skipping the prefix and its dash:
    // "warranty-channel" has 16 characters, so mid(17) of "warranty-channel-walk_in" gives
    // "walk_in". Changing how the name is put together changes the value stored.
    const QString value = chip->objectName().mid(keyPrefix.size() + 1);
    connect(chip, &QAbstractButton::clicked, this, [mine, chip, value, target] {
      *target = value;
      // Sets every chip, including the one clicked, so clicking the selected chip again leaves it
      // selected and the row is never without a choice.
      for (FilterChip *other : mine) other->setSelectedChip(other == chip);
    });
  }
  column->addWidget(flow);
  return row;
}

// Brings the controls in line with lookingUp_, submitting_, the device text and lookup_. It sends
// nothing and can be called as often as needed, and has to be called after any of the four
// changes.
void WarrantyNewScreen::refresh() {
  const bool bn = bn_;
  lookupButton_->setEnabled(!lookingUp_);
  // Emptied during a lookup so the spinner does not lie over the words.
  lookupButton_->setText(lookingUp_ ? QString() : trEnBn(bn, QStringLiteral("Look up"), QStringLiteral("খুঁজুন")));
  lookupSpinner_->setVisible(lookingUp_);
  // Centres the 16 pixel spinner by the button's present size: at 96 by 36 it goes to (40, 10).
  lookupSpinner_->move((lookupButton_->width() - 16) / 2, (lookupButton_->height() - 16) / 2);
  create_->setEnabled(!device_->text().trimmed().isEmpty() && !submitting_);
  create_->setText(submitting_ ? trEnBn(bn, QStringLiteral("Creating…"), QStringLiteral("তৈরি হচ্ছে…"))
                               : trEnBn(bn, QStringLiteral("Open claim"), QStringLiteral("দাবি তৈরি করুন")));
  // The same sale and branch test as in serviceBranchId(), so the switch is offered just when it
  // can change the outcome.
  saleBranchRow_->setVisible(lookup_ && lookup_->sale && lookup_->sale->branchId);
}

// Rebuilds the panel from lookup_ each time, which also serves a language switch. Callers change
// lookup_ first.
void WarrantyNewScreen::renderLookup() {
  const bool bn = bn_;
  while (QLayoutItem *item = lookupLayout_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      // deleteLater() waits for the event loop, so the old panel is hidden now to keep it from
      // showing beside the new one. Deleting the item below frees the layout's entry, not the
      // widget.
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  // Hiding the holder also takes away its 12 pixel top margin while there is no answer.
  lookupHolder_->setVisible(lookup_.has_value());
  if (!lookup_) return;
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, lookupHolder_);
  panel->setObjectName(QStringLiteral("warranty-lookup-result"));
  auto *rows = new QVBoxLayout(panel);
  rows->setContentsMargins(14, 12, 14, 12);
  rows->setSpacing(4);
  lookupLayout_->addWidget(panel);
  // An answer without a match is still a held answer: it gets this note in place of the rows, and
  // submit() links nothing from it.
  if (!lookup_->found) {
    QLabel *none = warrantyLabel(trEnBn(bn, QStringLiteral("No matching sale found. You can still open the claim manually."),
                                        QStringLiteral("কোনো মিল পাওয়া যায়নি। আপনি ম্যানুয়ালি দাবি তৈরি করতে পারেন।")),
                                 13, ColorToken::fgMuted, panel);
    none->setObjectName(QStringLiteral("warranty-lookup-none"));
    none->setWordWrap(true);
    rows->addWidget(none);
    return;
  }
  // A warning only: submit() does not look at openClaim, so the claim can still be sent.
  if (const auto &open = lookup_->openClaim) {
    auto *warning = new QWidget(panel);
    // The style sheet below selects by this name, which keeps the tinted fill off the label
    // inside; the two have to change together.
    warning->setObjectName(QStringLiteral("warranty-open-claim-warning"));
    bindStyleSheet(warning, [](const ViraroziColors &colors) {
      QColor fill = colors.get(ColorToken::warning);
      fill.setAlphaF(0.12);
      return QStringLiteral("QWidget#warranty-open-claim-warning { background: rgba(%1,%2,%3,%4); border-radius: 8px; }")
          .arg(fill.red())
          .arg(fill.green())
          .arg(fill.blue())
          .arg(fill.alphaF());
    });
    warning->setAttribute(Qt::WA_StyledBackground);
    auto *line = new QVBoxLayout(warning);
    line->setContentsMargins(10, 8, 10, 8);
    QLabel *text = warrantyLabel(trEnBn(bn, QStringLiteral("⚠ This device already has an open claim: "),
                                        QStringLiteral("⚠ এই ডিভাইসে একটি খোলা দাবি আছে: ")) +
                                     open->claimNo.value_or(QString()) + QStringLiteral(" (") +
                                     warrantyClaimStatusLabel(open->status.value_or(QString()), bn) + QStringLiteral(")"),
                                 13, ColorToken::warning, warning, QFont::DemiBold);
    text->setObjectName(QStringLiteral("warranty-open-claim-text"));
    text->setWordWrap(true);
    line->addWidget(text);
    rows->addWidget(warning);
    rows->addSpacing(4);
  }
  auto kv = [&](const QString &label, const QString &value, const char *key) {
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel *name = warrantyLabel(label, 12, ColorToken::fgMuted, panel);
    // One fixed width for the names lines the values up in a column.
    name->setFixedWidth(84);
    row->addWidget(name, 0, Qt::AlignTop);
    QLabel *text = warrantyLabel(value, 14, ColorToken::fg, panel, QFont::DemiBold);
    text->setObjectName(QString::fromLatin1(key));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    rows->addLayout(row);
  };
  if (const auto &product = lookup_->product) {
    // The Bengali name is used when it is present and not empty; otherwise the plain name stands
    // in, and with neither there is no row.
    std::optional<QString> name = product->name;
    if (bn && product->nameBn && !product->nameBn->isEmpty()) name = product->nameBn;
    if (name && !name->isEmpty()) kv(trEnBn(bn, QStringLiteral("Product"), QStringLiteral("পণ্য")), *name, "warranty-lookup-product");
  }
  // Without a name there is no row, even if a phone is known; submit() sends the customer's id
  // regardless.
  if (const auto &customer = lookup_->customer; customer && customer->name && !customer->name->isEmpty()) {
    QString text = *customer->name;
    if (customer->phone) text += QStringLiteral(" · ") + *customer->phone;
    kv(trEnBn(bn, QStringLiteral("Customer"), QStringLiteral("গ্রাহক")), text, "warranty-lookup-customer");
  }
  // Shown by its number, so a sale without one gets no row but is still linked by submit().
  if (const auto &sale = lookup_->sale; sale && sale->saleNo) {
    QString text = *sale->saleNo;
    if (sale->soldAt) text += QStringLiteral(" · ") + warrantyDate(*sale->soldAt, bn);
    kv(trEnBn(bn, QStringLiteral("Sale"), QStringLiteral("বিক্রয়")), text, "warranty-lookup-sale");
  }
}

// Asks the server about the device text as it stands at the call and holds the answer with that
// text. The answer may arrive after the text was edited, after a newer lookup started or after the
// screen is gone, and each of these is checked before anything is stored.
QCoro::Task<void> WarrantyNewScreen::doLookup() {
  const bool bn = bn_;
  if (device_->text().trimmed().isEmpty()) {
    showWarrantyNotice(this, trEnBn(bn, QStringLiteral("Enter a serial or IMEI"), QStringLiteral("সিরিয়াল বা আইএমইআই দিন")));
    co_return;
  }
  // Checked before the generation moves, so being turned away here leaves a lookup already running
  // untouched.
  if (!canAskWarranty(container_)) co_return;
  const quint64 generation = ++lookupGeneration_;
  lookingUp_ = true;
  // Kept in a local because the field can change during the wait; the answer has to be filed under
  // the text that was asked about.
  const QString device = device_->text().trimmed();
  askedFor_ = device;
  refresh();
  // The screen can be deleted during the wait, and touching a member afterwards would then be
  // invalid; the pointer turns null in that case.
  QPointer<WarrantyNewScreen> self(this);
  const std::optional<Result<WarrantyLookupDto, WarrantyError>> found = co_await lookUpWarrantyDevice(container_, imei(), serial());
  // Pressing Enter twice gives generations 1 and 2; the answer to 1 finds 2 in the member and
  // leaves. It must not clear lookingUp_, which by then belongs to the newer lookup or was already
  // cleared by an edit. self is tested first because reading the member needs a living screen.
  if (!self || generation != lookupGeneration_) co_return;
  lookingUp_ = false;
  // Nothing came back to show, so the button is freed and whatever was held before stays.
  if (!found) {
    refresh();
    co_return;
  }
  const Result<WarrantyLookupDto, WarrantyError> &answer = *found;
  if (answer.isOk()) {
    // The answer and its device text are set together, since the edit handler restores the one by
    // comparing the other.
    answered_ = answer.value();
    answeredFor_ = device;
    lookup_ = answered_;
    renderLookup();
    if (!lookup_->found) {
      showWarrantyNotice(this, trEnBn(bn, QStringLiteral("No match — you can still open a claim"),
                                      QStringLiteral("কোনো মিল নেই — দাবি তবুও তৈরি করা যাবে")));
    }
  } else {
    // answered_ and lookup_ are left as they were, so an earlier answer for the same text still
    // applies after a failed repeat.
    showWarrantyNotice(this, answer.error().message());
  }
  // Runs after lookup_ is set, which lets the sale branch switch appear along with the panel.
  refresh();
}

// With a sale from branch B2 and B1 as the current branch, a ticked switch gives B2; an unticked
// one, or no sale branch, gives B1. Without a current branch the fallback is empty.
std::optional<QString> WarrantyNewScreen::serviceBranchId() const {
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  const std::optional<QString> current = branch ? std::optional<QString>(branch->branchId) : std::nullopt;
  if (useSaleBranch_->isChecked() && lookup_ && lookup_->sale && lookup_->sale->branchId) return lookup_->sale->branchId;
  return current;
}

// Collects the form into one input, sends it and opens the new claim on success. On a refusal the
// form stays as typed, so the user can try again.
QCoro::Task<void> WarrantyNewScreen::submit() {
  const bool bn = bn_;
  // Both are missing only when the trimmed text is empty. The button is disabled then, but
  // submit() is public and can be called without it.
  if (!imei() && !serial()) {
    showWarrantyNotice(this, trEnBn(bn, QStringLiteral("Enter a serial or IMEI"), QStringLiteral("সিরিয়াল বা আইএমইআই দিন")));
    co_return;
  }
  // Stops a second claim from being sent while the first is under way; nothing suspends between
  // this test and setting the flag.
  if (submitting_) co_return;
  if (!canAskWarranty(container_)) co_return;
  WarrantyCreateInput input;
  input.serviceBranchId = serviceBranchId();
  // lookup_ is already empty if the text names another device, so the links taken here belong to
  // the device being sent. Unit, sale and customer are each optional and linked independently.
  if (lookup_ && lookup_->found) {
    if (lookup_->productUnit) input.productUnitId = lookup_->productUnit->id;
    if (lookup_->sale) {
      input.saleId = lookup_->sale->saleId;
      input.saleItemId = lookup_->sale->saleItemId;
    }
    if (lookup_->customer) input.customerId = lookup_->customer->id;
  }
  input.boxPresent = boxPresent_->isChecked();
  input.requiresBox = requiresBox_->isChecked();
  input.imei = imei();
  input.serialNo = serial();
  input.intakeChannel = channel_;
  input.warrantor = warrantor_;
  input.problemDescription = problem_->toPlainText().trimmed();
  submitting_ = true;
  refresh();
  // No generation number is needed here, unlike in doLookup(), because submitting_ lets one
  // creation run at a time; only the screen's own life has to be checked.
  QPointer<WarrantyNewScreen> self(this);
  const std::optional<Result<WarrantyCreateResultDto, WarrantyError>> opened = co_await openWarrantyClaim(container_, std::move(input));
  if (!self) co_return;
  // Cleared before the outcome is looked at, so the button comes back on every path that stays on
  // the form.
  submitting_ = false;
  refresh();
  if (!opened) co_return;
  const Result<WarrantyCreateResultDto, WarrantyError> &answer = *opened;
  if (answer.isErr()) {
    showWarrantyNotice(this, answer.error().message());
    co_return;
  }
  // Replaces the form rather than stacking on it, so going back does not return to a form already
  // sent. The id is encoded to remain one path segment: "A/7" becomes "A%2F7".
  if (router_) router_->replace(QStringLiteral("/home/warranty/") + QString::fromLatin1(QUrl::toPercentEncoding(answer.value().id)));
}

}  // namespace tavro
