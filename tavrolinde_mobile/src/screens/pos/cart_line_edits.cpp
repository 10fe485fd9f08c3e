/*
 * Lets the cashier change the price or the warranty of one cart line. CartLineEditChips builds the
 * chips; a tap opens a dialog, whose answer goes to PosCartNotifier by line index. Both dialogs
 * share one frame and one scheme: an evaluate lambda reads the field, sets the messages and
 * returns an answer only when it may be applied, and it runs at each edit to enable Apply and
 * again on submit. The price dialog adds LinePriceApproval, which asks for a manager's PIN when
 * too much is given away. Prices are held in minor units, a hundredth of the amount shown.
 */
#include "tavrolinde_mobile/src/screens/pos/cart_line_edits_p.h"

#include "tavrolinde_mobile/src/pos/pos_json.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_mobile/src/state/counter_scan.h"
#include "tavrolinde_mobile/src/state/override_managers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// Takes the first source that counts: the line's override, then the unit's days, then the
// product's. An override of 0 is a real answer, no warranty, and wins over a unit with 365 days. A
// 0 from the unit or the product only means nothing is set there, and the search goes on. An
// override outside 0 to 3650 is passed over.
std::optional<qint64> effectiveWarrantyDays(const CartLine &line, std::optional<qint64> unitDays) {
  if (line.warrantyDaysOverride && *line.warrantyDaysOverride >= 0 && *line.warrantyDaysOverride <= 3650) {
    return line.warrantyDaysOverride;
  }
  if (unitDays.value_or(0) >= 1) return unitDays;
  if (line.product.warrantyDays.value_or(0) >= 1) return line.product.warrantyDays;
  return std::nullopt;
}

// The MRP is held against the price of such a line alone; a price per weight, loose piece or other
// unit is for a different amount of goods.
bool lineMrpComparable(const CartLine &line) { return !line.qtyMilli && !line.isLoose && !line.soldUom; }

// The price a typed price is measured against, and the one the price chip compares with the
// current price. A loose line is measured by its loose price, as against the pack price an
// ordinary loose sale would look like a deep cut.
qint64 catalogPriceMinor(const CartLine &line) {
  if (line.qtyMilli || line.soldUom) return line.unitPrice.minor();
  if (line.isLoose) return loosePrice(line.product).minor();
  return line.product.sellingPriceMinor.minor();
}

namespace line_edits_detail {

// Taka with its decimals, as the refusal texts name amounts.
QString takaText(qint64 minor, bool bn) { return posMoney(minor, bn, true); }

// What dialogFrame hands back for the caller to fill and wire. The widgets belong to the content
// widget or its layout; these pointers only borrow them.
struct DialogParts {
  QVBoxLayout *column;
  QLineEdit *field;
  QLabel *note;
  QLabel *error;
  QHBoxLayout *buttons;
};

// Stacks title, product name, subtitle, field label, field, note, error and buttons. Note and
// error start empty, and it is up to the caller to fill, show or hide them. The two keys become
// object names and are read as Latin-1.
DialogParts dialogFrame(QWidget *content, bool bn, const QString &title, const QString &productName,
                        const QString &subtitle, const QString &fieldLabel, const char *fieldKey, const char *errorKey) {
  DialogParts parts{};
  parts.column = new QVBoxLayout(content);
  parts.column->setContentsMargins(24, 24, 24, 16);
  parts.column->setSpacing(8);
  auto *heading = new QLabel(title, content);
  heading->setFont(kitFont(kitTextTheme().titleLarge));
  bindTextColor(heading, ColorToken::fg);
  parts.column->addWidget(heading);
  QLabel *name = posLabel(content, productName);
  name->setWordWrap(true);
  // Holds a long name to two lines: with a line spacing of 18 pixels the limit is 18 * 2 + 2 = 38.
  name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
  parts.column->addWidget(name);
  parts.column->addWidget(posLabel(content, subtitle, true, true));
  parts.column->addWidget(posLabel(content, fieldLabel, true, true));
  parts.field = new QLineEdit(content);
  parts.field->setObjectName(QString::fromLatin1(fieldKey));
  parts.column->addWidget(parts.field);
  parts.note = posLabel(content, QString(), true, true);
  parts.note->setWordWrap(true);
  parts.column->addWidget(parts.note);
  parts.error = posLabel(content, QString(), false, true);
  parts.error->setObjectName(QString::fromLatin1(errorKey));
  parts.error->setWordWrap(true);
  setTextTone(parts.error, ColorToken::danger);
  parts.column->addWidget(parts.error);
  parts.buttons = new QHBoxLayout;
  // The stretch comes first, so the buttons added later line up at the right.
  parts.buttons->addStretch(1);
  parts.column->addLayout(parts.buttons);
  Q_UNUSED(bn);
  return parts;
}

QPushButton *dialogButton(QWidget *parent, const QString &text, const char *key, bool filled) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", filled ? QStringLiteral("filled") : QStringLiteral("text"));
  // Keeps Enter for the fields, whose returnPressed submits; in a QDialog the same key could also
  // press an auto-default button.
  button->setAutoDefault(false);
  return button;
}

// The look is fixed by `active` when the chip is made, so a line whose state changes needs a new
// chip.
QToolButton *chip(QWidget *parent, const QString &key, const QString &icon, const QString &label, bool active) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setIcon(themedIcon(icon, active ? ColorToken::accent : ColorToken::fgMuted, parent));
  button->setText(label);
  button->setMinimumHeight(32);
  button->setFocusPolicy(Qt::NoFocus);
  button->setProperty("active", active);
  bindStyleSheet(button, [active](const ViraroziColors &colors) {
    const QString tone = cssColor(colors, active ? ColorToken::accent : ColorToken::fgMuted);
    return QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 16px; padding: 2px 10px; color: %2; }")
        .arg(cssColor(colors, active ? ColorToken::accent : ColorToken::border), tone);
  });
  return button;
}

// The manager's approval a price below the line's own asks for when, with what else the cart gives away
// without approval, it takes more than the cashier's cap: an approving manager and their PIN.
class LinePriceApproval final : public QObject {
 public:
  // Builds the box hidden and wires its inputs. The caller has to place `box` in a layout and set
  // onChange. `parent` owns both this object and the box.
  LinePriceApproval(QWidget *parent, ProviderContainer &container, bool bn) : QObject(parent), container_(container) {
    box = new QFrame(parent);
    box->setObjectName(QStringLiteral("pos-line-price-approval"));
    bindStyleSheet(box, [](const ViraroziColors &colors) {
      return QStringLiteral("QFrame#pos-line-price-approval { background: %1; border: 1px solid %2; border-radius: 10px; }")
          .arg(cssColor(colors, ColorToken::warningSubtle), cssColor(colors, ColorToken::warning));
    });
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    QLabel *warn = posLabel(box,
                            trEnBn(bn,
                                   QStringLiteral("This price gives away more than the cashier cap allows — manager PIN "
                                                  "required (audit-logged)."),
                                   QStringLiteral("এই দামে ক্যাশিয়ার সীমার চেয়ে বেশি ছাড় যায় — ম্যানেজার পিন প্রয়োজন (অডিট-লগড)।")),
                            false, true);
    warn->setObjectName(QStringLiteral("pos-line-price-approval-text"));
    warn->setWordWrap(true);
    setTextTone(warn, ColorToken::warningStrong);
    column->addWidget(warn);
    column->addWidget(posLabel(box, trEnBn(bn, QStringLiteral("Approving manager"), QStringLiteral("অনুমোদনকারী ম্যানেজার")), true, true));
    manager = new QComboBox(box);
    manager->setObjectName(QStringLiteral("pos-line-price-manager"));
    column->addWidget(manager);
    noManager = posLabel(box,
                         trEnBn(bn,
                                QStringLiteral("No manager is listed to approve this price — ask a manager to set one up "
                                               "for this shop, or charge more."),
                                QStringLiteral("এই দাম অনুমোদনের জন্য কোনো ম্যানেজার তালিকায় নেই — এই দোকানের জন্য একজন ম্যানেজার "
                                               "যুক্ত করতে বলুন, অথবা দাম বাড়ান।")),
                         false, true);
    noManager->setObjectName(QStringLiteral("pos-line-price-no-manager"));
    noManager->setWordWrap(true);
    setTextTone(noManager, ColorToken::danger);
    column->addWidget(noManager);
    column->addWidget(posLabel(box, trEnBn(bn, QStringLiteral("Manager PIN (4-6 digits)"), QStringLiteral("ম্যানেজার পিন (৪-৬ সংখ্যা)")), true, true));
    pin = new QLineEdit(box);
    pin->setObjectName(QStringLiteral("pos-line-price-pin"));
    pin->setEchoMode(QLineEdit::Password);
    pin->setMaxLength(6);
    // Digits only, six at most. The lower limit of four is checked in recordFor, since a PIN is
    // shorter than that while it is being typed.
    pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pin));
    column->addWidget(pin);
    box->setVisible(false);
    // onChange is empty until the dialog sets it, and calling an empty std::function throws.
    const auto changed = [this] {
      if (onChange) onChange();
    };
    QObject::connect(pin, &QLineEdit::textChanged, this, changed);
    // activated comes from the user's picks and not from setCurrentIndex, so choosing an entry in
    // code does not start another evaluation.
    QObject::connect(manager, &QComboBox::activated, this, changed);
    // A refreshed list can arrive while the dialog is open; evaluating again then brings it into
    // the combo box and can enable Apply.
    watch(this, container_, overrideManagersProvider, [changed](const QList<OverrideManager> &) { changed(); });
  }

  // Holds for the latest recordFor call. It tells apart the two meanings of an empty record:
  // nothing to record, or an approval still incomplete.
  bool needed() const { return needed_; }

  // Measures a typed price of line `index` against its own price `own`, and shows the approval while it is
  // needed. The record of a price below the own one, with the approval when needed; none at or above the own
  // price and while a needed approval is incomplete.
  std::optional<LinePriceOverride> recordFor(qsizetype index, qint64 own, std::optional<qint64> typed) {
    // Cleared first, so that an early return does not leave the approval of the previous price
    // showing.
    needed_ = false;
    box->setVisible(false);
    // A price kept or raised gives nothing away: with an own price of 10000, a typed 10000 or
    // 12000 ends here and 9500 goes on.
    if (!typed || *typed >= own) return std::nullopt;
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    const bool exempt = user && isDiscountExemptRole(user->role);
    const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
    // The default cap applies while the shop's settings have no value, and also when they name no
    // cap.
    const qint64 cap = config.hasValue() ? config.value().cashierMaxDiscountBps.value_or(kDefaultCashierCapBps) : kDefaultCashierCapBps;
    // The gate gets the whole cart and the cart discount, because cuts that are small on their own
    // can exceed the cap together.
    const LinePriceGate gate =
        linePriceGate(container_.read(posCartProvider), container_.read(cartDiscountProvider).discount, index, own, *typed, cap, exempt);
    // Keeps what the price was and who lowered it. For 95.00 against 100.00 fromMinor is 10000;
    // the new price is not in here but travels beside the record in LinePriceAnswer.
    LinePriceOverride record;
    record.fromMinor = own;
    record.byUserId = user ? user->id : QString();
    needed_ = gate.needsApproval;
    // Without need of approval the record goes out with no manager filled in.
    if (!needed_) return record;
    box->setVisible(true);
    // Has to run before the count and the current manager are read, since it fills the list both
    // come from.
    fillManagers(user ? user->id : QString());
    noManager->setVisible(manager->count() == 0);
    const QString chosen = manager->currentData().toString();
    const QString typedPin = pin->text().trimmed();
    // With no manager listed, `chosen` is empty too, so a price that needs approval gets no
    // record.
    if (chosen.isEmpty() || typedPin.size() < 4) return std::nullopt;
    record.managerUserId = chosen;
    // The PIN itself stays out of the record; what goes in is the hash made from it and the
    // manager's id.
    record.managerPinHash = pinAttestationHash(chosen, typedPin);
    return record;
  }

  QFrame *box = nullptr;
  QComboBox *manager = nullptr;
  QLineEdit *pin = nullptr;
  QLabel *noManager = nullptr;
  // Called when the PIN, the picked manager or the manager list changes. The dialog sets it to its
  // own refresh.
  std::function<void()> onChange;

 private:
  // The listed managers, the one picked kept; the signed-in user first chosen when listed.
  void fillManagers(const QString &userId) {
    const QList<OverrideManager> managers = container_.read(overrideManagersProvider);
    QStringList ids;
    for (const OverrideManager &m : managers) ids.append(m.id);
    // This runs at each keystroke that needs approval, so a list with the same ids in the same
    // order leaves the combo box and its choice untouched.
    if (ids == listed_) return;
    listed_ = ids;
    const QString kept = manager->currentData().toString();
    // Clearing and adding entries moves the current index; the blocker holds back the signals this
    // would send.
    const QSignalBlocker blocker(manager);
    manager->clear();
    for (const OverrideManager &m : managers) manager->addItem(m.name + QStringLiteral(" · ") + m.role, m.id);
    // A manager picked before stays picked while listed; if that one has gone, the first entry is
    // taken. With nothing picked yet, the signed-in user's own entry is tried before the first.
    const int keptAt = manager->findData(kept.isEmpty() ? userId : kept);
    manager->setCurrentIndex(keptAt >= 0 ? keptAt : 0);
  }

  ProviderContainer &container_;
  bool needed_ = false;
  // The ids now in the combo box, in their order.
  QStringList listed_;
};

LinePriceApproval *linePriceApproval(QWidget *parent, ProviderContainer &container, bool bn) {
  return new LinePriceApproval(parent, container, bn);
}

}  // namespace line_edits_detail

// Closes with the typed price and, when it is below the line's own, the record of the cut; Cancel
// dismisses it. The line is copied into the builder, so the dialog works on it as it was when
// opened, while the approval reads the cart again at each check.
QCoro::Task<std::optional<LinePriceAnswer>> showLinePriceDialog(QWidget *context, ProviderContainer &container, qsizetype index,
                                                                CartLine line, QString vertical) {
  using namespace line_edits_detail;
  // The approving managers are asked for afresh, as the discount dialog does.
  fireAndForget(container.notifier(overrideManagersProvider).refresh(), QStringLiteral("override managers refresh"));
  ProviderContainer *c = &container;
  ModalContentBuilder<LinePriceAnswer> build = [c, index, line, vertical](ModalRoute<LinePriceAnswer> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    const bool bn = isBengaliContext(route.context());
    DialogParts parts = dialogFrame(
        content, bn, trEnBn(bn, QStringLiteral("Custom price"), QStringLiteral("কাস্টম দাম")), line.product.name,
        trEnBn(bn, QStringLiteral("Price this one line only"), QStringLiteral("শুধু এই লাইনের দাম")),
        trEnBn(bn, QStringLiteral("Unit price ("), QStringLiteral("একক দাম (")) + sessionCurrencySymbol(bn) + QLatin1Char(')'),
        "pos-line-price-field", "pos-line-price-error");
    parts.field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), parts.field));
    // The part after the point is filled to two digits: 12505 gives "125.05", where "125.5" would
    // mean 125.50. The digits are plain ASCII, as the validator takes no others.
    parts.field->setText(QString::number(line.unitPrice.minor() / 100) + QLatin1Char('.') +
                         QStringLiteral("%1").arg(line.unitPrice.minor() % 100, 2, 10, QLatin1Char('0')));
    LinePriceApproval *approval = linePriceApproval(content, *c, bn);
    // Placed directly above the error, wherever dialogFrame has put that.
    parts.column->insertWidget(parts.column->indexOf(parts.error), approval->box);
    QPushButton *cancel = dialogButton(content, trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), "pos-line-price-cancel", false);
    QPushButton *apply = dialogButton(content, trEnBn(bn, QStringLiteral("Apply"), QStringLiteral("প্রযোজ্য করুন")), "pos-line-price-apply", true);
    parts.buttons->addWidget(cancel);
    parts.buttons->addWidget(apply);
    const bool whole = lineMrpComparable(line);
    const qint64 mrp = line.product.mrpMinor.minor();
    const qint64 own = catalogPriceMinor(line);
    // Serves the hint under the field only; whether a price is refused is decided by
    // priceEditRefusal from the same values.
    const std::optional<qint64> floor = mrpPriceFloorMinor(whole, mrp, line.product.mrpSource, vertical);
    QLineEdit *field = parts.field;
    QLabel *note = parts.note;
    QLabel *error = parts.error;
    // Checks for a refusal first, then for approval, then whether the price changed at all. It
    // also sets the messages, so it has to run after each change even where only the button's
    // state is wanted. Everything is captured by value, because the builder has returned by the
    // time it runs again.
    const auto evaluate = [=]() -> std::optional<LinePriceAnswer> {
      const std::optional<qint64> typed = takaInputToPaisa(field->text());
      const std::optional<PriceEditRefusal> refusal = priceEditRefusal(whole, mrp, line.product.mrpSource, vertical, typed);
      if (refusal) {
        note->setVisible(false);
        // A refused price cannot be approved by a manager, so a box left showing by the previous
        // price is hidden.
        approval->box->setVisible(false);
        if (refusal->kind == PriceEditRefusalKind::belowFloor && refusal->violation) {
          const QString f = takaText(refusal->violation->floorMinor, bn);
          const QString t = takaText(refusal->violation->typedMinor, bn);
          // arg fills each place where %1 stands, so the floor appears three times and the typed
          // amount once.
          error->setText(QStringLiteral("⚠ ") +
                         (bn ? QStringLiteral("এই পণ্যের দোকানের নিজস্ব MRP %1। আপনি লিখেছেন %2, যা তার কম — তাই এটি বিক্রি করা যাবে "
                                              "না। %1 বা তার বেশি নিন — অথবা %1 ভুল হলে ইনভেন্টরি পেজে পণ্যের MRP বদলান।")
                                   .arg(f, t)
                             : QStringLiteral("This shop's own MRP for this item is %1. You entered %2, which is below it, so "
                                              "the counter will not ring it. Charge %1 or more — or change the product's MRP "
                                              "on its Inventory page if %1 is wrong.")
                                   .arg(f, t)));
        } else {
          error->setText(QStringLiteral("⚠ ") +
                         trEnBn(bn,
                                QStringLiteral("Enter a price greater than 0. To give this item away, use the line discount "
                                               "instead — that leaves an audit trail."),
                                QStringLiteral("০-এর বেশি দাম লিখুন। পণ্যটি ফ্রি দিতে চাইলে লাইন ডিসকাউন্ট ব্যবহার করুন — তাতে রেকর্ড থাকে।")));
        }
        error->setVisible(true);
        return std::nullopt;
      }
      error->setVisible(false);
      note->setVisible(floor.has_value());
      if (floor) {
        note->setText(bn ? QStringLiteral("দোকানের MRP: ন্যূনতম ") + takaText(*floor, bn)
                         : QStringLiteral("Shop MRP: ") + takaText(*floor, bn) + QStringLiteral(" minimum"));
      }
      // Has to come before needed() is read, as this call is what sets it.
      const std::optional<LinePriceOverride> record = approval->recordFor(index, own, *typed);
      // Typing the price the line already has is no change, so Apply stays off. An empty record
      // blocks the answer only while approval is needed; at or above the own price it is normal,
      // and the answer goes out without one.
      if (!typed || *typed == line.unitPrice.minor() || (approval->needed() && !record)) return std::nullopt;
      return LinePriceAnswer{*typed, record};
    };
    const auto refresh = [evaluate, apply] { apply->setEnabled(evaluate().has_value()); };
    QObject::connect(field, &QLineEdit::textChanged, content, refresh);
    approval->onChange = refresh;
    // The field was filled before textChanged was connected, so the first state of the messages
    // and of Apply is set here.
    refresh();
    // Enter reaches this even while Apply is disabled, so the price is evaluated again instead of
    // relying on the button.
    const auto submit = [evaluate, &route] {
      if (const auto price = evaluate()) route.close(*price);
    };
    QObject::connect(field, &QLineEdit::returnPressed, content, submit);
    QObject::connect(approval->pin, &QLineEdit::returnPressed, content, submit);
    QObject::connect(apply, &QPushButton::clicked, content, submit);
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.dismiss(); });
    // Put off until the event loop runs, when the sheet can take the focus.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    return content;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  return showAppModalSheet<LinePriceAnswer>(context, std::move(build), options);
}

// Answers in one of two forms: a number of days to store as the line's override, or backToDefault
// to remove the override. Cancel dismisses it without an answer.
QCoro::Task<std::optional<LineWarrantyResult>> showLineWarrantyDialog(QWidget *context, CartLine line, std::optional<qint64> unitDays) {
  using namespace line_edits_detail;
  ModalContentBuilder<LineWarrantyResult> build = [line, unitDays](ModalRoute<LineWarrantyResult> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    const bool bn = isBengaliContext(route.context());
    DialogParts parts = dialogFrame(content, bn, trEnBn(bn, QStringLiteral("Warranty"), QStringLiteral("ওয়ারান্টি")),
                                    line.product.name,
                                    trEnBn(bn, QStringLiteral("Warranty given on this line"), QStringLiteral("এই লাইনে দেওয়া ওয়ারান্টি")),
                                    trEnBn(bn, QStringLiteral("Warranty (days)"), QStringLiteral("ওয়ারান্টি (দিন)")),
                                    "pos-line-warranty-field", "pos-line-warranty-error");
    parts.note->setVisible(false);
    parts.field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parts.field));
    const std::optional<qint64> effective = effectiveWarrantyDays(line, unitDays);
    parts.field->setText(QString::number(effective.value_or(0)));
    QPushButton *cancel = dialogButton(content, trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), "pos-line-warranty-cancel", false);
    parts.buttons->addWidget(cancel);
    // Offered only when there is an override to remove. The 0 beside `true` is not used:
    // CartLineEditChips looks at backToDefault first.
    if (line.warrantyDaysOverride) {
      QPushButton *reset = dialogButton(content, trEnBn(bn, QStringLiteral("Back to default"), QStringLiteral("ডিফল্টে ফিরুন")),
                                        "pos-line-warranty-reset", false);
      parts.buttons->addWidget(reset);
      QObject::connect(reset, &QPushButton::clicked, content, [&route] { route.close(LineWarrantyResult{true, 0}); });
    }
    QPushButton *apply = dialogButton(content, trEnBn(bn, QStringLiteral("Apply"), QStringLiteral("প্রযোজ্য করুন")), "pos-line-warranty-apply", true);
    parts.buttons->addWidget(apply);
    QLineEdit *field = parts.field;
    QLabel *error = parts.error;
    const auto evaluate = [=]() -> std::optional<qint64> {
      const std::optional<qint64> days = daysInputToNumber(field->text());
      const bool valid = days && *days >= 0 && *days <= 3650;
      error->setVisible(!valid);
      if (!valid) {
        error->setText(QStringLiteral("⚠ ") +
                       trEnBn(bn, QStringLiteral("Enter a whole number of days from 0 to 3650. Type 0 to sell this one with no warranty."),
                              QStringLiteral("০ থেকে 3650 দিনের মধ্যে পূর্ণ সংখ্যা লিখুন। ওয়ারান্টি ছাড়া বিক্রি করতে ০ লিখুন।")));
        return std::nullopt;
      }
      // With 365 days in force, typing 365 changes nothing and Apply stays off. With no warranty
      // set anywhere the field shows 0 while `effective` is empty, so that 0 can be applied at
      // once and becomes an explicit "no warranty".
      if (effective && *effective == *days) return std::nullopt;
      return days;
    };
    const auto refresh = [evaluate, apply] { apply->setEnabled(evaluate().has_value()); };
    QObject::connect(field, &QLineEdit::textChanged, content, refresh);
    refresh();
    const auto submit = [evaluate, &route] {
      if (const auto days = evaluate()) route.close(LineWarrantyResult{false, *days});
    };
    QObject::connect(field, &QLineEdit::returnPressed, content, submit);
    QObject::connect(apply, &QPushButton::clicked, content, submit);
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.dismiss(); });
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    return content;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  return showAppModalSheet<LineWarrantyResult>(context, std::move(build), options);
}

// Adds a warranty chip in the gadget and motors verticals and a price chip on lines that are not
// weighed. Both handlers keep a copy of the line as it was when the chips were built, and write to
// the cart by index.
CartLineEditChips::CartLineEditChips(ProviderContainer &container, qsizetype index, const CartLine &line, QWidget *parent)
    : QWidget(parent) {
  using namespace line_edits_detail;
  const bool bn = isBengaliContext(parent);
  const BusinessVertical vertical = container.read(businessTypeProvider);
  // The chips wrap onto a further row where the cart pane is narrow.
  auto *row = new FlowLayout(4, 4, this);
  row->setContentsMargins(0, 0, 0, 0);
  const QString n = QString::number(index);
  ProviderContainer *c = &container;
  if (vertical == BusinessVertical::gadget || vertical == BusinessVertical::motors) {
    std::optional<qint64> unitDays;
    if (line.isSerializedLine()) {
      // warrantyDaysByUnitId works on a cart, so the line is wrapped in one of its own. When the
      // result has no entry for the unit, unitDays stays empty and the product's days decide.
      Cart one;
      one.lines = {line};
      const QHash<QString, qint64> byUnit = warrantyDaysByUnitId(container, one);
      if (byUnit.contains(*line.unitId)) unitDays = byUnit.value(*line.unitId);
    }
    const std::optional<qint64> days = effectiveWarrantyDays(line, unitDays);
    QString label;
    // Empty and 0 are different answers: empty means nobody has set a warranty, 0 that the line is
    // sold without one.
    if (!days) {
      label = trEnBn(bn, QStringLiteral("Set warranty"), QStringLiteral("ওয়ারান্টি দিন"));
    } else if (*days == 0) {
      label = trEnBn(bn, QStringLiteral("No warranty"), QStringLiteral("ওয়ারান্টি নেই"));
    } else {
      label = QString::number(*days) + trEnBn(bn, QStringLiteral("-day warranty"), QStringLiteral(" দিনের ওয়ারান্টি"));
    }
    QToolButton *warranty = chip(this, QStringLiteral("pos-line-warranty-chip-") + n, QStringLiteral("shield-check"), label,
                                 line.warrantyDaysOverride.has_value());
    connect(warranty, &QToolButton::clicked, this, [this, c, index, line, unitDays] {
      // The values go in as parameters because the lambda object is gone before the dialog is
      // answered; captures would be gone with it.
      fireAndForget(
          [](QPointer<QWidget> self, ProviderContainer *c, qsizetype index, CartLine line, std::optional<qint64> unitDays) -> QCoro::Task<void> {
            const std::optional<LineWarrantyResult> result = co_await showLineWarrantyDialog(self, line, unitDays);
            if (!self || !result) co_return;
            // Back to default stores an empty override, so effectiveWarrantyDays falls back to the
            // unit's or the product's days. Otherwise the days are stored, 0 included.
            c->notifier(posCartProvider)
                .setLineWarrantyDays(index, result->backToDefault ? std::nullopt : std::optional<qint64>(result->days));
          }(QPointer<QWidget>(this), c, index, line, unitDays),
          QStringLiteral("pos.line_warranty"));
    });
    row->addWidget(warranty);
    hasChips_ = true;
  }
  // A weighed line gets no price chip, so outside gadget and motors it has no chips and hasChips_
  // is not set here.
  if (!line.qtyMilli) {
    QToolButton *price = chip(this, QStringLiteral("pos-line-price-chip-") + n, QStringLiteral("tag"),
                              trEnBn(bn, QStringLiteral("Custom price"), QStringLiteral("কাস্টম দাম")),
                              line.unitPrice.minor() != catalogPriceMinor(line));
    const QString wire = businessVerticalWireName(vertical);
    connect(price, &QToolButton::clicked, this, [this, c, index, line, wire] {
      fireAndForget(
          [](QPointer<QWidget> self, ProviderContainer *c, qsizetype index, CartLine line, QString wire) -> QCoro::Task<void> {
            const std::optional<LinePriceAnswer> price = co_await showLinePriceDialog(self, *c, index, line, wire);
            if (!self || !price) co_return;
            // Price and record are handed over in one call, so the cut and its approval reach the
            // cart together.
            c->notifier(posCartProvider).setLineUnitPrice(index, price->priceMinor, price->record);
          }(QPointer<QWidget>(this), c, index, line, wire),
          QStringLiteral("pos.line_price"));
    });
    row->addWidget(price);
    hasChips_ = true;
  }
}

}  // namespace tavro
