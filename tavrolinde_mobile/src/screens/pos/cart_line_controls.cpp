/*
 * Builds the small controls on a cart line and turns what the cashier taps or types into calls on
 * PosCartNotifier, each naming its line by index. The widgets draw the line as it was when they
 * were built and do not follow it afterwards, so a changed cart shows only in newly built ones.
 * Taps that need a dialog start a coroutine that waits for the answer and then writes to the cart.
 * Typed quantities pass through parseTypedQty and then setTypedLineQty, which compares the cart
 * before and after the change. The widgets keep a pointer to the container, which must outlive
 * them.
 */
#include "tavrolinde_mobile/src/screens/pos/cart_line_controls_p.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/pos/product_helpers.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/screens/pos/pos_pickers.h"
#include "tavrolinde_mobile/src/screens/pos/weight_entry_dialog.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// Turns Bengali digits into ASCII, then matches the whole text. "১২" gives 12 and "00012" also
// gives 12, while "00000", "1.5", "-3" and an empty text give none. A longer number such as
// "100000" is refused, not cut.
std::optional<qint64> parseTypedQty(const QString &text) {
  QString ascii = text.trimmed();
  for (QChar &c : ascii) {
    // Bengali digits run from U+09E6 for zero to U+09EF for nine, so the distance from U+09E6 is
    // the digit's value: U+09E8 is 2.
    if (c.unicode() >= 0x09E6 && c.unicode() <= 0x09EF) c = QChar(u'0' + (c.unicode() - 0x09E6));
  }
  // Anchored, as "12abc" would otherwise match on its first part. With five digits at most, the
  // conversion below cannot overflow.
  static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,5}")));
  if (!digits.match(ascii).hasMatch()) return std::nullopt;
  const qint64 value = ascii.toLongLong();
  if (value <= 0) return std::nullopt;
  return value;
}

// The amount is kept in thousandths of the larger unit: 1500 with "kg" is divided to 1.5, while
// 250 with "g" is already in grams and stays 250. A line without an amount counts as 0.
QString weightLineLabel(const CartLine &line, bool bn) {
  const qint64 milli = line.qtyMilli.value_or(0);
  const QString unit = line.uom.value_or(QString());
  const bool byThousand = !(unit == QLatin1String("g") || unit == QLatin1String("ml"));
  const QString number = formatWeightNumber(byThousand ? double(milli) / 1000.0 : double(milli));
  const QString shownUnit = line.uom ? *line.uom : line.soldUom ? *line.soldUom : line.product.uom;
  return toBengaliDigits(number, bn) + QLatin1Char(' ') + shownUnit;
}

QString looseWordFor(const Product &product, bool bn) {
  const std::optional<QString> loose = looseUnitLabelForForm(product.form);
  return uomWordLocalized(loose.value_or(product.uom), bn);
}

// Loose is looked at before the sold unit, so a line with both is named by its loose word. The
// line's count goes along because the word can depend on it.
std::optional<QString> lineUnitWord(const CartLine &line, bool bn) {
  if (line.isLoose) return unitWordForCount(line.qty, looseUnitLabelForForm(line.product.form).value_or(line.product.uom), bn);
  if (line.soldUom) return unitWordForCount(line.qty, *line.soldUom, bn);
  return std::nullopt;
}

// Learns what the stock allowed by comparing the cart before and after setQty. Typing 100 with 60
// in the batches leaves a line of 60, and the notice names both numbers; with nothing to sell the
// line is gone and the notice says so instead.
void setTypedLineQty(ProviderContainer &container, QWidget *context, qsizetype index, qint64 typed) {
  const QList<CartLine> before = container.read(posCartProvider).lines;
  // The index was taken when the control was built, so it is checked against the cart as it is
  // now.
  if (index < 0 || index >= before.size()) return;
  const CartLine line = before[index];
  container.notifier(posCartProvider).setQty(index, typed);
  const QList<CartLine> after = container.read(posCartProvider).lines;
  const bool bn = isBengaliContext(context);
  // Must come before any use of after[index]: once the line is removed, the lines below it move up
  // and the same index can name another product. The name therefore comes from the earlier copy.
  if (after.size() < before.size()) {
    showAppSnackBarOn(context, pos_texts::noSellableBatch(line.product.name, bn), QStringLiteral("pos-qty-capped-snackbar"));
    return;
  }
  // Nothing to tell when the line holds exactly what was typed. A weighed line is passed over, as
  // its amount is in qtyMilli and not in qty.
  if (index >= after.size() || after[index].qty == typed || after[index].qtyMilli) return;
  const qint64 kept = after[index].qty;
  const std::optional<QString> word = lineUnitWord(after[index], bn);
  const QString held = localizedInt(kept, bn) + (word ? QStringLiteral(" (") + *word + QLatin1Char(')') : QString());
  showAppSnackBarOn(context,
                trEnBn(bn,
                       line.product.name + QStringLiteral(": the batches in stock hold at most ") + held +
                           QStringLiteral(" — the quantity is ") + localizedInt(kept, bn) +
                           QStringLiteral(", not the ") + localizedInt(typed, bn) + QStringLiteral(" typed."),
                       line.product.name + QStringLiteral(": স্টকের ব্যাচে সর্বোচ্চ ") + held +
                           QStringLiteral(" আছে — পরিমাণ ") + localizedInt(kept, bn) + QStringLiteral(", টাইপ করা ") +
                           localizedInt(typed, bn) + QStringLiteral(" নয়।")),
                QStringLiteral("pos-qty-capped-snackbar"));
}

namespace line_controls_detail {

// Gives a widget the sunken, rounded look. The rule selects by object name, so the background does
// not spread to child buttons and labels; the widget must keep the name it gets here.
void makeSunken(QWidget *widget, const QString &name) {
  widget->setObjectName(name);
  // A QWidget subclass does not paint a style sheet background without this attribute.
  widget->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(widget, [name](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#%1 { background: %2; border-radius: 8px; }")
        .arg(name, cssColor(colors, ColorToken::surfaceSunken));
  });
}

QToolButton *iconButton(QWidget *parent, const QString &icon, ColorToken tone, const QString &tip, const QString &key) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(icon, tone, parent));
  button->setIconSize(QSize(18, 18));
  button->setFixedSize(44, 44);
  button->setAutoRaise(true);
  button->setToolTip(tip);
  // Keeps a tap from taking the keyboard focus away from the field that has it.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// The body of the quantity dialog. It reports through onClose_: the number on OK or Enter, none on
// Cancel. Invalid input leaves it open with the error showing, and the next edit hides the error
// again.
class QtyEntryContent final : public QWidget {
 public:
  QtyEntryContent(qint64 initial, std::function<void(std::optional<qint64>)> onClose, QWidget *parent)
      : QWidget(parent), onClose_(std::move(onClose)) {
    const bool bn = isBengaliContext(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(10);
    auto *title = new QLabel(trEnBn(bn, QStringLiteral("Quantity"), QStringLiteral("পরিমাণ")), this);
    title->setFont(kitFont(kitTextTheme().titleLarge));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    field_ = new QLineEdit(QString::number(initial), this);
    field_->setObjectName(QStringLiteral("pos-line-qty-field"));
    // Matches the five digits parseTypedQty accepts.
    field_->setMaxLength(5);
    field_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. 100"), QStringLiteral("যেমন ১০০")));
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
    field_->selectAll();
    column->addWidget(field_);
    error_ = posLabel(this, QString(), false, true);
    error_->setObjectName(QStringLiteral("pos-line-qty-error"));
    error_->setWordWrap(true);
    setTextTone(error_, ColorToken::danger);
    error_->setVisible(false);
    column->addWidget(error_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
    cancel->setObjectName(QStringLiteral("pos-line-qty-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // In a QDialog, Enter could otherwise press an auto-default button besides submitting the
    // field.
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(trEnBn(bn, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")), this);
    ok->setObjectName(QStringLiteral("pos-line-qty-ok"));
    ok->setProperty("variant", QStringLiteral("filled"));
    ok->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    connect(field_, &QLineEdit::textChanged, this, [this] { error_->setVisible(false); });
    connect(field_, &QLineEdit::returnPressed, this, [this, bn] { submit(bn); });
    connect(ok, &QPushButton::clicked, this, [this, bn] { submit(bn); });
    connect(cancel, &QPushButton::clicked, this, [this] { onClose_(std::nullopt); });
    // Waits for the event loop, so the sheet has a chance to appear before the field takes the
    // focus. Selecting everything lets the first digit replace the old quantity. With the field as
    // context, the call is dropped if the field has gone by then.
    QTimer::singleShot(0, field_, [field = field_] {
      field->setFocus(Qt::OtherFocusReason);
      field->selectAll();
    });
  }

 private:
  void submit(bool bn) {
    if (const auto qty = parseTypedQty(field_->text())) {
      onClose_(*qty);
      return;
    }
    error_->setText(trEnBn(bn, QStringLiteral("Enter a valid quantity (1 or more)"),
                           QStringLiteral("একটি বৈধ পরিমাণ লিখুন (১ বা তার বেশি)")));
    error_->setVisible(true);
  }

  std::function<void(std::optional<qint64>)> onClose_;
  QLineEdit *field_;
  QLabel *error_;
};

}  // namespace line_controls_detail

// The builder copies `initial` so as not to depend on this function's frame. It holds the route by
// reference, so the route has to outlive the content that closes it.
QCoro::Task<std::optional<qint64>> showQtyEntryDialog(QWidget *context, qint64 initial) {
  ModalContentBuilder<qint64> build = [initial](ModalRoute<qint64> &route) -> QWidget * {
    return new line_controls_detail::QtyEntryContent(
        initial,
        [&route](std::optional<qint64> qty) { route.finish(std::move(qty)); },
        route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 360;
  return showAppModalSheet<qint64>(context, std::move(build), options);
}

// Minus and plus change the cart at once; a tap on the number opens the dialog, filled with the
// quantity shown here. The index is part of the object names, which tells the controls of
// different lines apart.
CartQtyStepper::CartQtyStepper(ProviderContainer &container, qsizetype index, qint64 qty,
                               std::optional<QString> unitWord, QWidget *parent)
    : QWidget(parent) {
  using namespace line_controls_detail;
  makeSunken(this, QStringLiteral("pos-line-stepper-") + QString::number(index));
  const bool bn = isBengaliContext(parent);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  QToolButton *minus = iconButton(this, QStringLiteral("dash-lg"), ColorToken::fg,
                                  trEnBn(bn, QStringLiteral("Decrease quantity"), QStringLiteral("পরিমাণ কমান")),
                                  QStringLiteral("pos-line-minus-") + QString::number(index));
  QToolButton *plus = iconButton(this, QStringLiteral("plus-lg"), ColorToken::accent,
                                 trEnBn(bn, QStringLiteral("Increase quantity"), QStringLiteral("পরিমাণ বাড়ান")),
                                 QStringLiteral("pos-line-plus-") + QString::number(index));
  auto *text = new QToolButton(this);
  text->setObjectName(QStringLiteral("pos-line-qty-") + QString::number(index));
  text->setText(localizedInt(qty, bn) + (unitWord ? QLatin1Char(' ') + *unitWord : QString()));
  text->setToolTip(trEnBn(bn, QStringLiteral("Tap to type a quantity"), QStringLiteral("পরিমাণ টাইপ করতে চাপুন")));
  text->setAutoRaise(true);
  text->setFocusPolicy(Qt::NoFocus);
  bindStyleSheet(text, [](const ViraroziColors &colors) {
    return QStringLiteral("QToolButton { font-weight: 600; color: %1; border: none; border-bottom: 1px dotted %1;"
                          " padding: 0 4px; }")
        .arg(cssColor(colors, ColorToken::fg));
  });
  row->addWidget(minus);
  // As tall as its text, centred: the dotted underline sits under the digits, not at the foot of the
  // 44-pixel row where it reads as a stray row of dots.
  row->addWidget(text, 0, Qt::AlignVCenter);
  row->addWidget(plus);
  // A pointer, since capturing the container by value would copy it into each lambda.
  ProviderContainer *c = &container;
  connect(minus, &QToolButton::clicked, this, [c, index] { c->notifier(posCartProvider).decrementQty(index); });
  connect(plus, &QToolButton::clicked, this, [c, index] { c->notifier(posCartProvider).incrementQty(index); });
  connect(text, &QToolButton::clicked, this, [this, c, index, qty] {
    QPointer<QWidget> self(this);
    // The coroutine takes its values as parameters and captures nothing. The lambda is a temporary
    // that is gone at the end of this statement, while the coroutine still waits for the dialog:
    // captures would go with it, but parameters are kept in the coroutine frame.
    fireAndForget(
        [](QPointer<QWidget> self, ProviderContainer *c, qsizetype index, qint64 qty) -> QCoro::Task<void> {
          const std::optional<qint64> typed = co_await showQtyEntryDialog(self, qty);
          if (typed) setTypedLineQty(*c, self, index, *typed);
        }(self, c, index, qty),
        QStringLiteral("pos.line_qty"));
  });
}

// Takes no container and no index, because a serialized unit is a single item and there is nothing
// to step.
CartUnitQtyBadge::CartUnitQtyBadge(QWidget *parent) : QWidget(parent) {
  line_controls_detail::makeSunken(this, QStringLiteral("pos-line-unit-badge"));
  const bool bn = isBengaliContext(parent);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(10, 4, 10, 4);
  row->setSpacing(4);
  auto *icon = new QLabel(this);
  icon->setPixmap(themedIcon(QStringLiteral("phone"), ColorToken::accent, this).pixmap(14, 14));
  row->addWidget(icon);
  row->addWidget(posLabel(this, bn ? QStringLiteral("×১") : QStringLiteral("×1")));
  setMinimumHeight(32);
}

// The answer of the weight dialog goes to setWeightQtyMilli and not to setQty, because a weighed
// line keeps its amount in qtyMilli.
CartWeightChip::CartWeightChip(ProviderContainer &container, qsizetype index, const CartLine &line, QWidget *parent)
    : QWidget(parent) {
  line_controls_detail::makeSunken(this, QStringLiteral("pos-line-weight-box-") + QString::number(index));
  const bool bn = isBengaliContext(parent);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto *chip = new QToolButton(this);
  chip->setObjectName(QStringLiteral("pos-line-weight-") + QString::number(index));
  chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  chip->setIcon(themedIcon(QStringLiteral("sliders"), ColorToken::accent, this));
  chip->setText(weightLineLabel(line, bn));
  chip->setAutoRaise(true);
  chip->setFocusPolicy(Qt::NoFocus);
  chip->setMinimumHeight(44);
  stylePosToolButton(chip, ColorToken::surfaceSunken);
  QFont strong = chip->font();
  strong.setWeight(QFont::DemiBold);
  chip->setFont(strong);
  row->addWidget(chip);
  ProviderContainer *c = &container;
  // Copied, because `line` is a reference that need not be valid any more when the tap comes.
  const Product product = line.product;
  connect(chip, &QToolButton::clicked, this, [this, c, index, product] {
    fireAndForget(
        [](QPointer<QWidget> self, ProviderContainer *c, qsizetype index, Product product) -> QCoro::Task<void> {
          const std::optional<qint64> qty = co_await showWeightEntryDialog(self, product);
          // Cancelling gives none and leaves the weight alone. If this widget was destroyed while
          // the dialog was open, `self` is null and the answer is dropped.
          if (self && qty) c->notifier(posCartProvider).setWeightQtyMilli(index, *qty);
        }(QPointer<QWidget>(this), c, index, product),
        QStringLiteral("pos.line_weight"));
  });
}

// Icon and tone show how the line is sold now, while the tooltip says what a tap will do.
CartLooseToggle::CartLooseToggle(ProviderContainer &container, qsizetype index, const CartLine &line,
                                 const QString &looseWord, QWidget *parent)
    : QWidget(parent) {
  const bool bn = isBengaliContext(parent);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  QString tip;
  // A loose line offers the pack. A pack whose dosage form has no loose word gets the general
  // text; otherwise the text names the unit, as in "Sell per tablet".
  if (line.isLoose) {
    tip = trEnBn(bn, QStringLiteral("Sell as pack"), QStringLiteral("প্যাক হিসেবে বিক্রি"));
  } else if (!looseUnitLabelForForm(line.product.form)) {
    tip = trEnBn(bn, QStringLiteral("Sell loose (per unit)"), QStringLiteral("খুচরা বিক্রি"));
  } else {
    tip = bn ? QStringLiteral("প্রতি ") + looseWord + QStringLiteral(" বিক্রি") : QStringLiteral("Sell per ") + looseWord;
  }
  QToolButton *button = line_controls_detail::iconButton(
      this, line.isLoose ? QStringLiteral("grid") : QStringLiteral("box"),
      line.isLoose ? ColorToken::accent : ColorToken::fgMuted, tip, QStringLiteral("pos-line-loose-") + QString::number(index));
  button->setCheckable(true);
  button->setChecked(line.isLoose);
  stylePosToolButton(button, ColorToken::surface);
  row->addWidget(button);
  ProviderContainer *c = &container;
  connect(button, &QToolButton::clicked, this, [this, c, index, bn] {
    // Read at the tap and not when the button is built, so the setting in force at that moment
    // decides.
    const bool allow = c->read(complianceFlagsProvider).allowLooseSale;
    PosCartNotifier &cart = c->notifier(posCartProvider);
    // Asked before the toggle, while the line is still in the state the question is about; it is
    // used only when the toggle is refused.
    const LooseBlockReason reason = cart.looseBlockReason(index, allow);
    if (cart.toggleLoose(index, allow)) return;
    QString text;
    if (reason == LooseBlockReason::indivisible) {
      text = trEnBn(bn, QStringLiteral("This product is sold whole — it can't be split into loose units."),
                    QStringLiteral("এই পণ্যটি সম্পূর্ণ অবস্থায় বিক্রি হয় — খুচরা এককে ভাঙা যায় না।"));
    } else if (reason == LooseBlockReason::singleUnit) {
      text = trEnBn(bn, QStringLiteral("Single-unit pack — nothing to split."), QStringLiteral("একক প্যাক — ভাঙার কিছু নেই।"));
    } else {
      text = trEnBn(bn, QStringLiteral("This product is sold in whole packs only."),
                    QStringLiteral("এই পণ্যটি শুধুমাত্র সম্পূর্ণ প্যাকে বিক্রি হয়।"));
    }
    showAppSnackBarOn(this, text, QStringLiteral("pos-loose-blocked-snackbar"));
  });
}

CartUomSwitch::CartUomSwitch(ProviderContainer &container, qsizetype index, const CartLine &line, QWidget *parent)
    : QWidget(parent) {
  line_controls_detail::makeSunken(this, QStringLiteral("pos-line-uom-box-") + QString::number(index));
  const bool bn = isBengaliContext(parent);
  const QStringList levels = sellableUomLevels(line.product);
  // The unit in force: the one the line is sold in, else the first sellable level, else the
  // product's own unit. The empty check is needed because first() must not be called on an empty
  // list.
  const QString current = line.soldUom ? *line.soldUom : levels.isEmpty() ? line.product.uom : levels.first();
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto *chip = new QToolButton(this);
  chip->setObjectName(QStringLiteral("pos-line-uom-switch-") + QString::number(index));
  chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  chip->setIcon(themedIcon(QStringLiteral("arrow-repeat"), ColorToken::accent, this));
  chip->setText(uomWordLocalized(current, bn));
  chip->setToolTip(trEnBn(bn, QStringLiteral("Change unit"), QStringLiteral("একক পরিবর্তন")));
  chip->setAutoRaise(true);
  chip->setFocusPolicy(Qt::NoFocus);
  chip->setMinimumHeight(44);
  stylePosToolButton(chip, ColorToken::surfaceSunken);
  row->addWidget(chip);
  ProviderContainer *c = &container;
  const Product product = line.product;
  connect(chip, &QToolButton::clicked, this, [this, c, index, product, current] {
    fireAndForget(
        [](QPointer<QWidget> self, ProviderContainer *c, qsizetype index, Product product, QString current) -> QCoro::Task<void> {
          const std::optional<QString> unit = co_await showUomPickerSheet(self, product, current);
          // Closing the picker without a choice changes nothing.
          if (self && unit) c->notifier(posCartProvider).setLineUom(index, *unit);
        }(QPointer<QWidget>(this), c, index, product, current),
        QStringLiteral("pos.line_uom"));
  });
}

}  // namespace tavro
