/*
 * Builds one payment row of the sheet and keeps its fields and a TenderDraft in step. An edit goes
 * into the draft first, then changed() refreshes the row's own messages, chips and change, and
 * last calls onChanged_. In the other direction, sync() brings in what is decided outside the row:
 * the remove button, the on-account choice and a computed amount. The first line lasts as long as
 * the row, while the part under it is rebuilt when the method changes. Amounts are kept in the
 * draft in Latin digits even when the fields show Bengali ones.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_tender_row_p.h"

#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace tender_row_detail {

// A kind without a case would get an empty label, so a new PaymentKind needs a line here and in
// fillMethods.
QString methodLabel(PaymentKind kind, bool bn) {
  switch (kind) {
    case PaymentKind::cash: return trEnBn(bn, QStringLiteral("Cash"), QStringLiteral("নগদ"));
    case PaymentKind::bkash: return QStringLiteral("bKash");
    case PaymentKind::nagad: return QStringLiteral("Nagad");
    case PaymentKind::card: return trEnBn(bn, QStringLiteral("Card"), QStringLiteral("কার্ড"));
    case PaymentKind::bank: return trEnBn(bn, QStringLiteral("Bank transfer"), QStringLiteral("ব্যাংক ট্রান্সফার"));
    case PaymentKind::onAccount: return trEnBn(bn, QStringLiteral("On account"), QStringLiteral("বাকি (খাতা)"));
  }
  return {};
}

QString referenceLabel(PaymentKind kind, bool bn) {
  switch (kind) {
    case PaymentKind::bkash: return trEnBn(bn, QStringLiteral("bKash transaction ID"), QStringLiteral("বিকাশ ট্রানজেকশন আইডি"));
    case PaymentKind::nagad: return trEnBn(bn, QStringLiteral("Nagad transaction ID"), QStringLiteral("নগদ ট্রানজেকশন আইডি"));
    case PaymentKind::card:
      return trEnBn(bn, QStringLiteral("Terminal slip / approval code"), QStringLiteral("টার্মিনাল স্লিপ / অনুমোদন কোড"));
    case PaymentKind::bank:
      return trEnBn(bn, QStringLiteral("Bank reference no. (optional)"), QStringLiteral("ব্যাংক রেফারেন্স নং (ঐচ্ছিক)"));
    // Cash and on account have no reference; buildSecondLine gives them their own content and does
    // not ask for this label.
    default: break;
  }
  return {};
}

// An empty pattern means no validator and a maxLength of 0 keeps Qt's own limit; the reference
// field uses both. The validator is a child of the field and is deleted with it.
QLineEdit *tenderField(QWidget *parent, const QString &key, const QString &label, const QString &pattern, int maxLength) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(label);
  field->setToolTip(label);
  field->setAccessibleName(label);
  if (!pattern.isEmpty()) field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
  if (maxLength > 0) field->setMaxLength(maxLength);
  return field;
}

QLabel *fieldCaption(QWidget *parent, const QString &text) { return posLabel(parent, text, true, true); }

QString tenderLatinDigits(QString text) {
  for (QChar &c : text) {
    // The Bengali digits 0 to 9 lie in order from U+09E6, so the offset gives the value: U+09E7 is
    // one above the start and becomes 1. Other characters, such as the decimal point, stay as they
    // are.
    if (c.unicode() >= 0x09E6 && c.unicode() <= 0x09EF) c = QChar(u'0' + (c.unicode() - 0x09E6));
  }
  return text;
}

void showTenderText(QLineEdit *field, const QString &latin, bool bengali) {
  const QString shown = toBengaliDigits(latin, bengali);
  // setText would reset the selection and undo history, so an unchanged text is left alone.
  if (field->text() == shown) return;
  // One digit stands for one digit, so the cursor keeps its place.
  const int cursor = field->cursorPosition();
  // setText moves the cursor to the end, which is why its position is read first. It does not emit
  // textEdited, so the edit handlers are not entered again.
  field->setText(shown);
  // A chip can put in a shorter text: with the cursor at 4 in 1250, a change to 500 places it at
  // 3.
  field->setCursorPosition(qMin(cursor, int(shown.size())));
}

// Both scripts may be typed: with ১২ in a Bengali field and a Latin 5 added, the draft gets 125
// and the field shows ১২৫.
QString takeTenderText(QLineEdit *field, const QString &typed, bool bengali) {
  const QString latin = tenderLatinDigits(typed);
  showTenderText(field, latin, bengali);
  return latin;
}

}  // namespace tender_row_detail

using namespace tender_row_detail;

// The draft is not copied. The handlers write through the pointer, so it must stay at the same
// address for as long as the row lives, also while other rows are added or removed.
PosTenderRow::PosTenderRow(TenderDraft *draft, bool bengali, std::function<void()> onChanged,
                           std::function<void()> onRemove, QWidget *parent)
    : QFrame(parent), draft_(draft), bn_(bengali), onChanged_(std::move(onChanged)), onRemove_(std::move(onRemove)) {
  // The object names carry the draft's id and not its position, so they stay with the row when one
  // before it goes.
  const QString id = QString::number(draft_->id);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("PosTenderRow { border: 1px solid %1; border-radius: 10px; }").arg(cssColor(colors, ColorToken::border));
  });
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(12, 10, 12, 10);
  column_->setSpacing(6);

  auto *line = new QHBoxLayout;
  line->setSpacing(8);
  auto *methodColumn = new QVBoxLayout;
  methodColumn->setSpacing(2);
  methodColumn->addWidget(fieldCaption(this, trEnBn(bn_, QStringLiteral("Method"), QStringLiteral("পদ্ধতি"))));
  method_ = new QComboBox(this);
  method_->setObjectName(QStringLiteral("tender-kind-") + id);
  // The list opens under the box with room for every method, in rows as tall as a Bengali label needs (the
  // style sheet reaches them through this delegate): opened over the box, six methods had room for five and
  // a half and "On account" was cut.
  method_->setItemDelegate(new QStyledItemDelegate(method_));
  method_->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; } QComboBox QAbstractItemView::item { min-height: 30px; "
                                        "padding: 0px 8px; }"));
  method_->setMaxVisibleItems(8);
  methodColumn->addWidget(method_);
  line->addLayout(methodColumn, 2);

  auto *amountColumn = new QVBoxLayout;
  amountColumn->setSpacing(2);
  const QString amountLabel = trEnBn(bn_, QStringLiteral("Amount ("), QStringLiteral("পরিমাণ (")) + sessionCurrencySymbol(bn_) + QLatin1Char(')');
  amountColumn->addWidget(fieldCaption(this, amountLabel));
  // Digits of both scripts and the point can be typed. The pattern also lets through several
  // points, as in 1.2.3, and leaves judging the number to tenderAmountError.
  amount_ = tenderField(this, QStringLiteral("tender-amount-") + id, amountLabel, QStringLiteral("[0-9\\x{09E6}-\\x{09EF}.]*"), 12);
  showTenderText(amount_, draft_->amountText, bn_);
  amountColumn->addWidget(amount_);
  amountError_ = posLabel(this, QString(), false, true);
  amountError_->setObjectName(QStringLiteral("tender-amount-error-") + id);
  setTextTone(amountError_, ColorToken::danger);
  amountError_->hide();
  amountColumn->addWidget(amountError_);
  line->addLayout(amountColumn, 3);

  remove_ = new QToolButton(this);
  remove_->setObjectName(QStringLiteral("tender-delete-") + id);
  remove_->setIcon(themedIcon(QStringLiteral("trash3"), ColorToken::fgMuted, this));
  remove_->setToolTip(trEnBn(bn_, QStringLiteral("Remove tender"), QStringLiteral("পেমেন্ট সরান")));
  remove_->setAutoRaise(true);
  remove_->setMinimumSize(36, 36);
  line->addWidget(remove_, 0, Qt::AlignBottom);
  column_->addLayout(line);

  // On account is not offered until sync() says so, but a draft that is already on account gets
  // its entry at once.
  fillMethods(false);
  // activated is sent for the user's choice and not for setCurrentIndex, so filling the list does
  // not rebuild the second line.
  connect(method_, &QComboBox::activated, this, [this](int index) {
    const auto kind = PaymentKind(method_->itemData(index).toInt());
    // Picking the same method again must not rebuild the second line or report a change.
    if (kind == draft_->kind) return;
    draft_->kind = kind;
    buildSecondLine();
    changed();
  });
  connect(amount_, &QLineEdit::textEdited, this, [this](const QString &text) {
    draft_->amountText = takeTenderText(amount_, text, bn_);
    changed();
  });
  connect(remove_, &QToolButton::clicked, this, [this] {
    if (onRemove_) onRemove_();
  });
  // The second line has to exist before refreshOwnLines, which fills its cash widgets. onChanged_
  // is not called during construction.
  buildSecondLine();
  refreshOwnLines();
}

void PosTenderRow::fillMethods(bool offerOnAccount) {
  offerOnAccount_ = offerOnAccount;
  // clear and addItem move the current index; with signals blocked, the refill does not look like
  // a change of method.
  const QSignalBlocker blocker(method_);
  method_->clear();
  for (const PaymentKind kind : {PaymentKind::cash, PaymentKind::bkash, PaymentKind::nagad, PaymentKind::card, PaymentKind::bank}) {
    method_->addItem(methodLabel(kind, bn_), int(kind));
  }
  // A row already on account keeps this entry even when it is no longer offered. Without it
  // findData would return -1 and the box would show no method.
  if (offerOnAccount || draft_->kind == PaymentKind::onAccount) {
    method_->addItem(methodLabel(PaymentKind::onAccount, bn_), int(PaymentKind::onAccount));
  }
  // The first item added becomes current by itself, so without this line a bKash row would show
  // Cash while its draft still says bKash.
  method_->setCurrentIndex(method_->findData(int(draft_->kind)));
}

void PosTenderRow::focusEntry() {
  // A cash row starts at the cash given, other rows at the amount. Selecting the text lets the
  // next key replace it.
  QLineEdit *field = tendered_ ? tendered_ : amount_;
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}

void PosTenderRow::buildSecondLine() {
  // Deleting the old widget deletes its children too, so the pointers to them are cleared right
  // away; refreshOwnLines takes a set tendered_ as the sign of a cash row. The method box whose
  // signal leads here lies outside second_ and is not deleted.
  delete second_;
  tendered_ = nullptr;
  tenderedError_ = nullptr;
  chips_ = nullptr;
  changeLine_ = nullptr;
  change_ = nullptr;
  // The new chips_ starts empty. Were the old list kept, an unchanged amount would compare equal
  // in refreshOwnLines and no chips would be made.
  shownChips_.clear();
  second_ = new QWidget(this);
  auto *column = new QVBoxLayout(second_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  const QString id = QString::number(draft_->id);
  // The on-account amount is computed, so the cashier cannot type over it; sync() can still set
  // the text of a read-only field.
  amount_->setReadOnly(draft_->kind == PaymentKind::onAccount);
  if (draft_->kind == PaymentKind::cash) {
    const QString label =
        trEnBn(bn_, QStringLiteral("Tendered (cash given) — "), QStringLiteral("হাতে পাওয়া নগদ — ")) + sessionCurrencySymbol(bn_);
    column->addWidget(fieldCaption(second_, label));
    // This pattern has no point, so cash given is typed in whole taka, unlike the amount.
    tendered_ = tenderField(second_, QStringLiteral("tender-tendered-") + id, label, QStringLiteral("[0-9\\x{09E6}-\\x{09EF}]*"), 12);
    showTenderText(tendered_, draft_->tenderedText, bn_);
    column->addWidget(tendered_);
    tenderedError_ = posLabel(second_, QString(), false, true);
    setTextTone(tenderedError_, ColorToken::danger);
    tenderedError_->hide();
    column->addWidget(tenderedError_);
    chips_ = new QWidget(second_);
    // The chips wrap onto a further line rather than widen a narrow sheet past the window.
    auto *chipRow = new FlowLayout(8, 8, chips_);
    chipRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chips_);
    changeLine_ = new QWidget(second_);
    auto *changeRow = new QHBoxLayout(changeLine_);
    changeRow->setContentsMargins(0, 0, 0, 0);
    changeRow->addWidget(fieldCaption(changeLine_, trEnBn(bn_, QStringLiteral("Change for this tender"), QStringLiteral("এই পেমেন্টের ফেরত"))));
    changeRow->addStretch(1);
    change_ = posLabel(changeLine_, QString(), false, true);
    change_->setObjectName(QStringLiteral("tender-change-") + id);
    setTextTone(change_, ColorToken::success);
    changeRow->addWidget(change_);
    column->addWidget(changeLine_);
    connect(tendered_, &QLineEdit::textEdited, this, [this](const QString &text) {
      draft_->tenderedText = takeTenderText(tendered_, text, bn_);
      changed();
    });
  } else if (draft_->kind == PaymentKind::onAccount) {
    auto *noteRow = new QHBoxLayout;
    auto *icon = new QLabel(second_);
    icon->setPixmap(themedIcon(QStringLiteral("wallet2"), ColorToken::fgMuted, this).pixmap(16, 16));
    noteRow->addWidget(icon, 0, Qt::AlignTop);
    QLabel *note = posLabel(second_,
                            trEnBn(bn_,
                                   QStringLiteral("Added to the customer’s due (khata). The amount is automatic — whatever "
                                                  "the other payments leave unpaid."),
                                   QStringLiteral("গ্রাহকের বাকির খাতায় যোগ হবে। পরিমাণ স্বয়ংক্রিয় — অন্য পেমেন্টগুলোর পরে যা বাকি থাকে।")),
                            true, true);
    note->setObjectName(QStringLiteral("tender-on-account-note-") + id);
    note->setWordWrap(true);
    noteRow->addWidget(note, 1);
    column->addLayout(noteRow);
  } else {
    const QString label = referenceLabel(draft_->kind, bn_);
    column->addWidget(fieldCaption(second_, label));
    QLineEdit *ref = tenderField(second_, QStringLiteral("tender-ref-") + id, label, QString(), 0);
    ref->setText(draft_->refText);
    column->addWidget(ref);
    connect(ref, &QLineEdit::textEdited, this, [this](const QString &text) {
      // A reference is kept as typed, without the digit conversion the amounts get.
      draft_->refText = text;
      changed();
    });
  }
  column_->addWidget(second_);
}

void PosTenderRow::refreshOwnLines() {
  const std::optional<QString> amountError = tenderAmountError(*draft_, bn_);
  amountError_->setText(amountError.value_or(QString()));
  amountError_->setVisible(amountError.has_value());
  // Rows other than cash stop here, because the widgets used below exist for cash alone.
  if (!tendered_) return;
  const std::optional<QString> givenError = tenderGivenError(*draft_, bn_);
  tenderedError_->setText(givenError.value_or(QString()));
  tenderedError_->setVisible(givenError.has_value());
  const std::optional<qint64> amount = draft_->amount();
  // cashQuickAmounts expects an amount above 0, so an amount that does not parse or is 0 offers no
  // chips.
  const QList<qint64> values = amount && *amount > 0 ? cashQuickAmounts(*amount) : QList<qint64>{};
  // A chip's click changes the cash given and not the amount, so the lists stay equal and the chip
  // is not deleted inside its own click handler. Rebuilding on each refresh would break that.
  if (values != shownChips_) {
    shownChips_ = values;
    QLayout *row = chips_->layout();
    // takeAt hands over the layout item but not its widget, which still belongs to chips_, so both
    // are deleted.
    while (QLayoutItem *item = row->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    for (const qint64 taka : values) {
      auto *chip = new QToolButton(chips_);
      chip->setObjectName(QStringLiteral("cash-quick-amount-") + QString::number(taka));
      chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      chip->setIcon(themedIcon(QStringLiteral("cash-stack"), ColorToken::accent, this));
      chip->setText(posMoney(taka * 100, bn_, false));
      chip->setMinimumHeight(32);
      stylePosToolButton(chip, ColorToken::surface, true);
      connect(chip, &QToolButton::clicked, this, [this, taka] {
        // Stored in Latin digits first, then shown. Since setting the field sends no textEdited,
        // changed() has to be called here.
        draft_->tenderedText = QString::number(taka);
        showTenderText(tendered_, draft_->tenderedText, bn_);
        changed();
      });
      row->addWidget(chip);
    }
  }
  chips_->setVisible(!values.isEmpty());
  change_->setText(posMoney(tenderChangeMinor(*draft_), bn_, false));
  // For 320 typed and 500 given the line shows 180; it is hidden while the cash given does not
  // parse.
  changeLine_->setVisible(draft_->tendered().has_value());
}

void PosTenderRow::changed() {
  // The row's own lines are brought up to date before onChanged_ runs, and the callers have
  // already written the draft, so the callback finds both current.
  refreshOwnLines();
  if (onChanged_) onChanged_();
}

// Does not call changed(), so it can be run from onChanged_ without a loop. Without a
// shownAmountMinor the typed amount is left alone; with one, 40000 puts 400 into both draft and
// field.
void PosTenderRow::sync(bool canRemove, bool offerOnAccount, std::optional<qint64> shownAmountMinor) {
  remove_->setVisible(canRemove);
  if (offerOnAccount != offerOnAccount_) fillMethods(offerOnAccount);
  if (shownAmountMinor) {
    const QString text = tenderEditText(*shownAmountMinor);
    if (text != draft_->amountText) {
      draft_->amountText = text;
      showTenderText(amount_, text, bn_);
    }
  }
}

}  // namespace tavro
