/*
 * Shows one card for each matched invoice line, where batch number and expiry are entered from the
 * carton. Data flows one way: setInputs() stores the rows, refresh() turns them into a state per
 * card, and the card draws it. An edit does not change the card's own state; it goes out through
 * the callbacks as a changed copy of the row and becomes visible when the owner passes new inputs.
 * The cards point at the pass's callbacks, so the pass must outlive them. While the inputs are
 * marked busy, edits are neither offered nor reported.
 */
#include "tavrolinde_mobile/src/widgets/invoice_scan_carton_pass.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Midnight UTC is 06:00 in Dhaka, so the conversion cannot move the date into another day or
// month. Only month and year are shown: 1 March and 31 March 2027 read alike.
QString cartonDateText(const QDate &date, bool bn) {
  DhakaDateOptions options;
  options.locale = bn ? QLocale(QStringLiteral("bn")) : QLocale(QLocale::English);
  options.pattern = QStringLiteral("MM/yyyy");
  return formatDhakaDate(QDateTime(date, QTime(0, 0), QTimeZone::utc()), options);
}

QPushButton *cartonButton(const QString &key, const QString &icon, const QString &variant, QWidget *parent) {
  auto *button = new QPushButton(parent);
  button->setObjectName(key);
  setScanButtonVariant(button, variant);
  if (!icon.isEmpty()) button->setIcon(themedIcon(icon, ColorToken::accent, button));
  return button;
}

}  // namespace

// One matched line's card.
class InvoiceScanCartonRow final : public TonePanel {
 public:
  // All that a card draws apart from the language. setState() compares whole states through the
  // defaulted operator, so a field added here takes part in the comparison by itself, provided its
  // type can be compared.
  struct State {
    InvoiceScanGridRow row;
    // The matched line shown just above this one; none for the first card, which then hides its
    // copy button.
    std::optional<InvoiceScanGridRow> previous;
    QString batchLabel;
    bool expiryShown = true;
    bool busy = false;
    std::optional<InvoiceScanLotHint> hint;
    bool operator==(const State &) const = default;
  };

  // Creates the widgets once, mostly without text; setState() must follow before the card is shown
  // properly. The callbacks are borrowed, not owned, and are read at the time of each click, so an
  // unset one is skipped.
  InvoiceScanCartonRow(const QString &rowKey, InvoiceScanCartonPass::Callbacks *callbacks, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), key_(rowKey), callbacks_(callbacks) {
    setObjectName(QStringLiteral("invoice-scan-carton-") + rowKey);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    name_ = new LineCappedLabel(1, ColorToken::fg, this);
    name_->setObjectName(QStringLiteral("invoice-scan-carton-name-") + rowKey);
    name_->setFont(kitFont(kitTextTheme().bodySmall, QFont::DemiBold));
    column->addWidget(name_);
    batch_ = new QLineEdit(this);
    batch_->setObjectName(QStringLiteral("invoice-scan-carton-batch-") + rowKey);
    batchCaption_ = entryCaptioned(QString(), batch_, this);
    column->addWidget(batchCaption_);
    // textEdited fires for the user's typing but not for setText(), so a value written by
    // setState() is not reported back as an edit.
    connect(batch_, &QLineEdit::textEdited, this, [this](const QString &text) {
      InvoiceScanGridRow changed = state_.row;
      changed.batchText = text;
      changedRow(changed);
    });
    expiry_ = cartonButton(QStringLiteral("invoice-scan-carton-expiry-") + rowKey, QStringLiteral("calendar3"), QStringLiteral("outlined"), this);
    connect(expiry_, &QPushButton::clicked, this, [this] {
      // The card only reports the wish to change the expiry, with the row it concerns; choosing a
      // date is left to the callback.
      if (!state_.busy && callbacks_->onExpiry) callbacks_->onExpiry(state_.row);
    });
    column->addWidget(expiry_, 0, Qt::AlignLeft);
    unverified_ = entryText({}, kitTextTheme().bodySmall, ColorToken::warningStrong, QStringLiteral("invoice-scan-carton-unverified-") + rowKey, this);
    column->addWidget(unverified_);
    printed_ = entryText({}, kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-scan-carton-printed-expiry-") + rowKey, this);
    column->addWidget(printed_);
    lot_ = new QWidget(this);
    lot_->setObjectName(QStringLiteral("invoice-scan-carton-lot-") + rowKey);
    auto *lotColumn = new QVBoxLayout(lot_);
    lotColumn->setContentsMargins(0, 0, 0, 0);
    lotColumn->setSpacing(4);
    lotText_ = entryText({}, kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-scan-carton-lot-text-") + rowKey, lot_);
    lotColumn->addWidget(lotText_);
    use_ = cartonButton(QStringLiteral("invoice-scan-carton-lot-use-") + rowKey, QString(), QStringLiteral("outlined"), lot_);
    connect(use_, &QPushButton::clicked, this, [this] {
      if (state_.busy || !state_.hint || !state_.hint->existingExpiry) return;
      InvoiceScanGridRow changed = state_.row;
      changed.expiry = state_.hint->existingExpiry;
      // A date taken from stock has not been read off this carton, so it is marked unverified and
      // the warning appears once the row comes back. The batch text is left as it is.
      changed.expiryUnverified = true;
      changedRow(changed);
    });
    lotColumn->addWidget(use_, 0, Qt::AlignLeft);
    column->addWidget(lot_);
    same_ = cartonButton(QStringLiteral("invoice-scan-carton-same-") + rowKey, QStringLiteral("clipboard"), QStringLiteral("text"), this);
    connect(same_, &QPushButton::clicked, this, [this] {
      if (state_.busy || !state_.previous) return;
      InvoiceScanGridRow changed = state_.row;
      changed.batchText = state_.previous->batchText;
      changed.expiry = state_.previous->expiry;
      // The flag travels with the date, so copying an unchecked expiry does not make it look
      // checked. If the previous line has no expiry, this line's is cleared too.
      changed.expiryUnverified = state_.previous->expiryUnverified;
      changedRow(changed);
    });
    column->addWidget(same_, 0, Qt::AlignLeft);
  }

  const QString &key() const { return key_; }

  // Brings the widgets in line with the state and does nothing when neither state nor language
  // changed. The first call must get past that test even if it equals the defaults, because the
  // texts are still empty then; initialised_ sees to it.
  void setState(State state, bool bn) {
    if (initialised_ && state == state_ && bn == bn_) return;
    initialised_ = true;
    bn_ = bn;
    state_ = std::move(state);
    // Bound only after the move above, so it refers to the state now held and not to the
    // moved-from argument.
    const InvoiceScanGridRow &row = state_.row;
    name_->setText(row.productName && !row.productName->isEmpty() ? *row.productName : row.extractedName);
    // Writing the same text again would send the cursor to the end. When typing "AB1" comes back
    // from the owner as "AB1", the field stays untouched and typing can go on in the middle.
    if (batch_->text() != row.batchText) batch_->setText(row.batchText);
    batch_->setEnabled(!state_.busy);
    batch_->setAccessibleName(state_.batchLabel);
    if (auto *caption = batchCaption_->findChild<QLabel *>()) caption->setText(state_.batchLabel);
    expiry_->setVisible(state_.expiryShown);
    expiry_->setEnabled(!state_.busy);
    expiry_->setText(row.expiry ? cartonDateText(*row.expiry, bn) : trEnBn(bn, QStringLiteral("Expiry (MM/YYYY)"), QStringLiteral("মেয়াদ (MM/YYYY)")));
    unverified_->setVisible(row.expiryUnverified);
    unverified_->setText(trEnBn(bn, QStringLiteral("Unverified — check this against the carton"), QStringLiteral("অযাচাইকৃত — কার্টনের সঙ্গে মিলিয়ে নিন")));
    printed_->setVisible(row.printedExpiry.has_value());
    // Shown exactly as the invoice text gives it, without passing through the date format, so it
    // can be compared with the paper.
    if (row.printedExpiry) printed_->setText(trEnBn(bn, QStringLiteral("Printed on the invoice: "), QStringLiteral("ইনভয়েসে ছাপা: ")) + *row.printedExpiry);
    // A hint without an existing expiry offers nothing to use, so the whole lot block is hidden.
    const bool hinted = state_.hint && state_.hint->existingExpiry;
    lot_->setVisible(hinted);
    if (hinted) {
      const QString date = cartonDateText(*state_.hint->existingExpiry, bn);
      lotText_->setText(trEnBn(bn, QStringLiteral("Already in stock, expiring "), QStringLiteral("ইতিমধ্যে স্টকে আছে, মেয়াদ ")) + date);
      use_->setText(bn ? date + QStringLiteral(" ব্যবহার করুন") : QStringLiteral("Use ") + date);
      use_->setEnabled(!state_.busy);
    }
    same_->setVisible(state_.previous.has_value());
    same_->setEnabled(!state_.busy);
    same_->setText(trEnBn(bn, QStringLiteral("Same as previous line"), QStringLiteral("আগের লাইনের মতোই")));
  }

 private:
  // The common exit for batch typing and both copy buttons. The row passed on is the caller's own
  // copy, so it stays intact even if the callback leads to a setState() on this card.
  void changedRow(const InvoiceScanGridRow &changed) {
    if (state_.busy) return;
    if (callbacks_->onChanged) callbacks_->onChanged(changed);
  }

  QString key_;
  InvoiceScanCartonPass::Callbacks *callbacks_;
  State state_;
  bool initialised_ = false;
  bool bn_ = false;
  LineCappedLabel *name_;
  QLineEdit *batch_;
  QWidget *batchCaption_;
  QPushButton *expiry_;
  QLabel *unverified_;
  QLabel *printed_;
  QWidget *lot_;
  QLabel *lotText_;
  QPushButton *use_;
  QPushButton *same_;
};

// Builds the fixed header and an empty card list, then fills both through tell(). That call has to
// come last, since refresh() uses the subtitle, the back button and the card layout.
InvoiceScanCartonPass::InvoiceScanCartonPass(InvoiceScanCartonPassInputs inputs, Callbacks callbacks, QWidget *parent)
    : QWidget(parent), inputs_(std::move(inputs)), callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("invoice-scan-carton-pass"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto *header = new QHBoxLayout;
  header->setSpacing(10);
  auto *icon = new QLabel(this);
  icon->setPixmap(themedIcon(QStringLiteral("box-seam"), ColorToken::accent, this).pixmap(24, 24));
  header->addWidget(icon, 0, Qt::AlignTop);
  auto *titles = new QVBoxLayout;
  titles->setSpacing(2);
  QLabel *title = entryText(QString(), kitTextTheme().titleMedium, ColorToken::fg, QStringLiteral("invoice-scan-carton-title"), this);
  title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
  titles->addWidget(title);
  subtitle_ = entryText({}, kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-scan-carton-subtitle"), this);
  titles->addWidget(subtitle_);
  header->addLayout(titles, 1);
  back_ = cartonButton(QStringLiteral("invoice-scan-carton-back"), QStringLiteral("arrow-left"), QStringLiteral("text"), this);
  connect(back_, &QPushButton::clicked, this, [this] {
    // Reads inputs_ at the time of the click, so a busy flag set later through setInputs() counts
    // here too.
    if (!inputs_.busy && callbacks_.onBack) callbacks_.onBack();
  });
  header->addWidget(back_, 0, Qt::AlignTop);
  column->addLayout(header);
  cards_ = new QVBoxLayout;
  cards_->setSpacing(8);
  column->addLayout(cards_);
  // The header and every card in the language now in force, and again when it is switched, with what was
  // typed kept.
  const auto tell = [this, title] {
    const bool now = isBengaliContext(this);
    title->setText(trEnBn(now, QStringLiteral("Now check the cartons"), QStringLiteral("এবার কার্টন মিলিয়ে দেখুন")));
    back_->setText(trEnBn(now, QStringLiteral("Back to paper"), QStringLiteral("কাগজে ফিরুন")));
    refresh();
  };
  tell();
  watchLocale(this, tell);
}

InvoiceScanCartonPass::~InvoiceScanCartonPass() = default;

void InvoiceScanCartonPass::setInputs(InvoiceScanCartonPassInputs inputs) {
  inputs_ = std::move(inputs);
  refresh();
}

// Rebuilds the view from inputs_: counts the lines still open, keeps or recreates the cards, then
// gives each its state. Rows that are not matched get no card and are not counted.
void InvoiceScanCartonPass::refresh() {
  const bool bn = isBengaliContext(this);
  // These point into inputs_.rows, so inputs_ must not be replaced while this method runs.
  QList<const InvoiceScanGridRow *> matched;
  openCount_ = 0;
  for (const InvoiceScanGridRow &row : inputs_.rows) {
    if (!row.isMatched()) continue;
    matched.append(&row);
    // With five rows of which four are matched and two of those incomplete, the subtitle speaks of
    // 2 lines; at 0 it switches to the completed text.
    if (cartonRowIncomplete(row, inputs_.expiryShown, inputs_.expiryRequired)) ++openCount_;
  }
  subtitle_->setText(openCount_ > 0 ? (bn ? QStringLiteral("%1টি লাইনে ব্যাচ নম্বর ও মেয়াদ দরকার — চালান নয়, প্যাক থেকে দেখে লিখুন।").arg(localizedInt(openCount_, true))
                                          : QStringLiteral("%1 lines need a batch number and expiry — read them off the pack, not the invoice.").arg(openCount_))
                                    : trEnBn(bn, QStringLiteral("Every line has its batch and expiry."), QStringLiteral("প্রতিটি লাইনে ব্যাচ ও মেয়াদ দেওয়া আছে।")));
  back_->setEnabled(!inputs_.busy);

  // The same lines in the same order keep their cards (and the field being typed in).
  bool sameCards = rowCards_.size() == size_t(matched.size());
  for (qsizetype i = 0; sameCards && i < matched.size(); ++i) sameCards = rowCards_[size_t(i)]->key() == matched[i]->rowKey;
  if (!sameCards) {
    for (InvoiceScanCartonRow *card : rowCards_) {
      cards_->removeWidget(card);
      retireScanWidget(card);
    }
    rowCards_.clear();
    for (const InvoiceScanGridRow *row : matched) {
      // The address of a member stays the same for the life of the pass, so the cards may hold on
      // to it.
      auto *card = new InvoiceScanCartonRow(row->rowKey, &callbacks_, this);
      cards_->addWidget(card);
      rowCards_.push_back(card);
    }
  }
  for (qsizetype i = 0; i < matched.size(); ++i) {
    // A copy of the row, so a card never refers to inputs_ and survives its replacement.
    InvoiceScanCartonRow::State state;
    state.row = *matched[i];
    // The neighbour is taken from the matched lines: with A matched, B not and C matched, C copies
    // from A.
    if (i > 0) state.previous = *matched[i - 1];
    state.batchLabel = trEnBn(bn, inputs_.batchLabel.en, inputs_.batchLabel.bn);
    state.expiryShown = inputs_.expiryShown;
    state.busy = inputs_.busy;
    // The hint belongs to one line, found by its key; the other cards get none, which also clears
    // a hint they showed before.
    if (inputs_.lotHint && inputs_.lotHint->rowKey == matched[i]->rowKey) state.hint = inputs_.lotHint;
    rowCards_[size_t(i)]->setState(std::move(state), bn);
  }
}

}  // namespace tavro
