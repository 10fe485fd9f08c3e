/*
 * Turns a typed percentage or amount into a cart discount, and hands it back with a manager's PIN
 * when it passes the cashier's cap. Edits in the dialog and changes of the cart, site config or
 * manager list all end in one refresh, which judges the entry against the live providers and shows
 * the verdict. Submitting judges again instead of relying on what is on show. The dialog itself
 * writes neither discount nor credentials: its caller gets the result, and a separate function
 * puts both into their providers.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_discount_dialog.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/override_managers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

void applyPosDiscountResult(ProviderContainer &container, const PosDiscountDialogResult &result) {
  container.notifier(cartDiscountProvider).setDiscount(result.discount);
  std::optional<DiscountOverrideCreds> creds;
  if (result.managerPin) creds = DiscountOverrideCreds{*result.managerPin, result.managerUserId.value_or(QString())};
  // Set even when creds is empty: a discount that needed no manager thereby clears the PIN and
  // manager left by an earlier one.
  container.set(posDiscountOverrideCredsProvider, creds);
}

namespace discount_dialog_detail {

// A hundredth-based value as the shortest decimal text: 1000 → "10", 12550 → "125.5", 1275 → "12.75".
QString discountNumberText(qint64 hundredths) {
  const qint64 whole = hundredths / 100;
  const qint64 part = std::abs(hundredths % 100);
  if (part == 0) return QString::number(whole);
  // Padded to two digits so that a small remainder keeps its place: 1005 gives whole 10 and part
  // 5, which becomes "05" and reads "10.05", not "10.5".
  QString decimals = QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
  // One trailing zero at most can be left, as a part of 0 has already returned: 12550 gives "50",
  // cut to "5".
  if (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
  return QString::number(whole) + QLatin1Char('.') + decimals;
}

QString presetLabel(const QuickDiscountPreset &preset, bool bn) {
  if (preset.kind == QuickDiscountPreset::Kind::percent) return discountNumberText(preset.bps) + QLatin1Char('%');
  return sessionCurrencySymbol(bn) + discountNumberText(preset.amountPaisa);
}

QString refusalText(const CartDiscountError &error, bool bn) {
  // English wording comes with the error itself; only Bengali is chosen by kind here, and the last
  // return gives the error's own message for a kind the switch does not list.
  if (!bn) return error.message;
  switch (error.kind) {
    case CartDiscountErrorKind::negativeValue: return QStringLiteral("ছাড় ঋণাত্মক হতে পারে না।");
    case CartDiscountErrorKind::percentExceedsHundred: return QStringLiteral("ছাড় ১০০%-এর বেশি হতে পারে না।");
    case CartDiscountErrorKind::exceedsCashierMax: return QStringLiteral("ছাড় ক্যাশিয়ার সীমার বেশি। ম্যানেজার পিন প্রয়োজন।");
    case CartDiscountErrorKind::fixedExceedsScopeTotal: return QStringLiteral("নির্দিষ্ট ছাড় লাইন/কার্টের মোটের বেশি।");
    case CartDiscountErrorKind::overrideRequiresPin: return QStringLiteral("এই ছাড়ের জন্য ম্যানেজার পিন প্রয়োজন।");
  }
  return error.message;
}

// Checkable, but in no button group, so Qt does not keep a pair exclusive and a click on the
// checked button unchecks it. refresh() sets both buttons of a pair from the dialog's state, which
// is why each click has to end there.
QToolButton *segment(QWidget *parent, const QString &key, const QString &text) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setText(text);
  button->setCheckable(true);
  button->setMinimumHeight(34);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  stylePosToolButton(button, ColorToken::surface, true);
  return button;
}

// The choices live in kind_, lineScope_, lineIndex_ and pickedManager_, and the typed text in the
// fields themselves. Handlers change one of these and call refresh(); what the buttons, pickers
// and messages show is derived from them and is never read back as state.
class DiscountDialogView final : public QWidget {
 public:
  DiscountDialogView(ProviderContainer &container, ModalRoute<PosDiscountDialogResult> &route,
                     std::optional<qsizetype> lineIndex, QWidget *parent)
      : QWidget(parent), container_(container), route_(route), bn_(isBengaliContext(parent)) {
    // A given line opens the dialog on that line; without one it opens on the whole cart, with the
    // first line ready should the scope be switched.
    lineScope_ = lineIndex.has_value();
    lineIndex_ = lineIndex.value_or(0);
    build();
    watch(this, container_, posCartProvider, [this](const Cart &) { refresh(); });
    // The site config feeds both the preset chips and the cap, so the chips are rebuilt and the
    // entry is judged again.
    watch(this, container_, siteConfigProvider, [this](const AsyncValue<SiteConfig> &) { refreshPresets(); refresh(); });
    watch(this, container_, overrideManagersProvider, [this](const QList<OverrideManager> &) { refresh(); });
    // Not awaited: the dialog opens with the managers already held, and the watch above takes in
    // the new list when it arrives.
    fireAndForget(container_.notifier(overrideManagersProvider).refresh(), QStringLiteral("override managers refresh"));
    // Focus waits for the next turn of the event loop, after the constructor has returned. With
    // value_ as the timer's context the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, value_, [field = value_] { field->setFocus(Qt::OtherFocusReason); });
  }

 private:
  QString t(const char *en, const char *bn) const { return bn_ ? QString::fromUtf8(bn) : QString::fromUtf8(en); }

  // Signals are connected before the later widgets exist, and refresh() uses nearly all of them.
  // Nothing here may therefore change the text of value_ or pin_ once it is connected, or
  // refresh() would run on pointers that are still null.
  void build() {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);
    auto *icon = new QLabel(this);
    icon->setPixmap(themedIcon(QStringLiteral("percent"), ColorToken::accent, this).pixmap(24, 24));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new QLabel(t("Apply discount", "ছাড় প্রয়োগ করুন"), this);
    title->setFont(kitFont(kitTextTheme().titleLarge));
    title->setAlignment(Qt::AlignCenter);
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);

    presets_ = new QWidget(this);
    auto *presetColumn = new QVBoxLayout(presets_);
    presetColumn->setContentsMargins(0, 0, 0, 0);
    presetColumn->addWidget(posLabel(presets_, t("Quick discounts", "দ্রুত ছাড়"), true, true));
    presetRow_ = new QHBoxLayout;
    presetRow_->setSpacing(8);
    presetColumn->addLayout(presetRow_);
    column->addWidget(presets_);

    auto *kinds = new QHBoxLayout;
    kinds->setSpacing(0);
    percent_ = segment(this, QStringLiteral("pos-discount-kind-percent"), QStringLiteral("%"));
    fixed_ = segment(this, QStringLiteral("pos-discount-kind-fixed"), sessionCurrencySymbol(bn_));
    kinds->addWidget(percent_);
    kinds->addWidget(fixed_);
    column->addLayout(kinds);
    connect(percent_, &QToolButton::clicked, this, [this] { setKind(CartDiscountKind::percent); });
    connect(fixed_, &QToolButton::clicked, this, [this] { setKind(CartDiscountKind::fixed); });

    scopes_ = new QWidget(this);
    auto *scopeRow = new QHBoxLayout(scopes_);
    scopeRow->setContentsMargins(0, 0, 0, 0);
    scopeRow->setSpacing(0);
    scopeCart_ = segment(scopes_, QStringLiteral("pos-discount-scope-cart"), t("Whole cart", "পুরো কার্ট"));
    scopeLine_ = segment(scopes_, QStringLiteral("pos-discount-scope-line"), t("One line", "একটি লাইন"));
    scopeRow->addWidget(scopeCart_);
    scopeRow->addWidget(scopeLine_);
    column->addWidget(scopes_);
    connect(scopeCart_, &QToolButton::clicked, this, [this] { lineScope_ = false; refresh(); });
    connect(scopeLine_, &QToolButton::clicked, this, [this] { lineScope_ = true; refresh(); });

    linePickerBox_ = new QWidget(this);
    auto *pickerColumn = new QVBoxLayout(linePickerBox_);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    pickerColumn->addWidget(posLabel(linePickerBox_, t("Line", "লাইন"), true, true));
    linePicker_ = new QComboBox(linePickerBox_);
    linePicker_->setObjectName(QStringLiteral("pos-discount-line-picker"));
    linePicker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    linePicker_->setMinimumContentsLength(12);
    pickerColumn->addWidget(linePicker_);
    column->addWidget(linePickerBox_);
    // activated fires only for a choice made by the user. refresh() refills this picker and sets
    // its index, and a signal that also fired for those changes would call refresh() from within
    // itself.
    connect(linePicker_, &QComboBox::activated, this, [this](int index) {
      lineIndex_ = index;
      refresh();
    });

    valueLabel_ = posLabel(this, QString(), true, true);
    column->addWidget(valueLabel_);
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("pos-discount-value"));
    // Limits the keys, not the form: "1.2.3" passes here, and evaluate() leaves it to
    // takaInputToPaisa() to say whether the text is an amount. The empty text matches too. Bengali
    // digits do not.
    value_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), value_));
    value_->setMaxLength(12);
    valueIcon_ = value_->addAction(QIcon(), QLineEdit::LeadingPosition);
    column->addWidget(value_);
    connect(value_, &QLineEdit::textChanged, this, [this] { refresh(); });

    approval_ = new QFrame(this);
    approval_->setObjectName(QStringLiteral("pos-discount-approval"));
    bindStyleSheet(approval_, [](const ViraroziColors &colors) {
      // The object name in the selector matters: QLabel derives from QFrame, so a plain QFrame
      // rule would draw this border and background around each label inside the box as well.
      return QStringLiteral("QFrame#pos-discount-approval { background: %1; border: 1px solid %2; border-radius: 10px; }")
          .arg(cssColor(colors, ColorToken::warningSubtle), cssColor(colors, ColorToken::warning));
    });
    auto *approvalColumn = new QVBoxLayout(approval_);
    approvalColumn->setContentsMargins(12, 10, 12, 10);
    approvalColumn->setSpacing(6);
    auto *warnRow = new QHBoxLayout;
    auto *warnIcon = new QLabel(approval_);
    warnIcon->setPixmap(themedIcon(QStringLiteral("exclamation-triangle"), ColorToken::warningStrong, this).pixmap(16, 16));
    warnRow->addWidget(warnIcon, 0, Qt::AlignTop);
    QLabel *warn = posLabel(approval_, t("Discount above cashier cap — manager PIN required (audit-logged).",
                                         "ক্যাশিয়ার সীমার উপরে ছাড় — ম্যানেজার পিন প্রয়োজন (অডিট-লগড)।"),
                            false, true);
    warn->setWordWrap(true);
    setTextTone(warn, ColorToken::warningStrong);
    warnRow->addWidget(warn, 1);
    approvalColumn->addLayout(warnRow);
    managerBox_ = new QWidget(approval_);
    auto *managerColumn = new QVBoxLayout(managerBox_);
    managerColumn->setContentsMargins(0, 0, 0, 0);
    managerColumn->addWidget(posLabel(managerBox_, trEnBn(bn_, QStringLiteral("Approving manager"), QStringLiteral("অনুমোদনকারী ম্যানেজার")), true, true));
    manager_ = new QComboBox(managerBox_);
    manager_->setObjectName(QStringLiteral("discount-manager-picker"));
    managerColumn->addWidget(manager_);
    approvalColumn->addWidget(managerBox_);
    connect(manager_, &QComboBox::activated, this, [this](int index) {
      // Kept by id, not by row, so the choice survives a reload that puts the managers in another
      // order.
      pickedManager_ = manager_->itemData(index).toString();
      refresh();
    });
    noManager_ = posLabel(approval_, t("No manager is listed to approve this discount — ask a manager to set one up for "
                                       "this shop, or lower the discount.",
                                       "এই ছাড় অনুমোদনের জন্য কোনো ম্যানেজার তালিকায় নেই — এই দোকানের জন্য একজন ম্যানেজার যুক্ত "
                                       "করতে বলুন, অথবা ছাড় কমান।"),
                          false, true);
    noManager_->setObjectName(QStringLiteral("pos-discount-no-manager"));
    noManager_->setWordWrap(true);
    setTextTone(noManager_, ColorToken::danger);
    approvalColumn->addWidget(noManager_);
    approvalColumn->addWidget(posLabel(approval_, t("Manager PIN (4-6 digits)", "ম্যানেজার পিন (৪-৬ সংখ্যা)"), true, true));
    pin_ = new QLineEdit(approval_);
    pin_->setObjectName(QStringLiteral("discount-pin-field"));
    pin_->setEchoMode(QLineEdit::Password);
    pin_->setMaxLength(6);
    pin_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pin_));
    approvalColumn->addWidget(pin_);
    approvalColumn->addWidget(posLabel(approval_, t("Reason (e.g. \"regular customer\")", "কারণ (যেমন \"নিয়মিত গ্রাহক\")"), true, true));
    reason_ = new QLineEdit(approval_);
    reason_->setObjectName(QStringLiteral("pos-discount-reason"));
    approvalColumn->addWidget(reason_);
    column->addWidget(approval_);
    connect(pin_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(reason_, &QLineEdit::textChanged, this, [this] { refresh(); });

    error_ = posLabel(this, QString(), false, true);
    error_->setObjectName(QStringLiteral("pos-discount-error"));
    error_->setWordWrap(true);
    setTextTone(error_, ColorToken::danger);
    column->addWidget(error_);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(t("Cancel", "বাতিল"), this);
    cancel->setObjectName(QStringLiteral("pos-discount-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // In a QDialog, Enter can also press an autoDefault button. Enter belongs to the returnPressed
    // connections of the value and PIN fields, so neither button takes part.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { route_.dismiss(); });
    actions->addWidget(cancel);
    apply_ = new QPushButton(t("Apply", "প্রয়োগ করুন"), this);
    apply_->setObjectName(QStringLiteral("pos-discount-apply"));
    apply_->setProperty("variant", QStringLiteral("filled"));
    apply_->setAutoDefault(false);
    connect(apply_, &QPushButton::clicked, this, [this] { submit(); });
    connect(value_, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(pin_, &QLineEdit::returnPressed, this, [this] { submit(); });
    actions->addWidget(apply_);
    column->addLayout(actions);
    refreshPresets();
  }

  void refreshPresets() {
    // Empties the row before refilling it. A layout item does not own its widget, so both are
    // deleted; the trailing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem *item = presetRow_->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
    const QList<QuickDiscountPreset> presets = config.hasValue() ? config.value().posQuickDiscounts : QList<QuickDiscountPreset>{};
    presets_->setVisible(!presets.isEmpty());
    for (qsizetype i = 0; i < presets.size(); ++i) {
      const QuickDiscountPreset preset = presets[i];
      auto *chip = new QToolButton(presets_);
      chip->setObjectName(QStringLiteral("pos-discount-preset-") + QString::number(i));
      chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      const bool percent = preset.kind == QuickDiscountPreset::Kind::percent;
      chip->setIcon(themedIcon(percent ? QStringLiteral("percent") : QStringLiteral("cash-stack"), ColorToken::accent, this));
      chip->setText(presetLabel(preset, bn_));
      chip->setMinimumHeight(32);
      stylePosToolButton(chip, ColorToken::surface, true);
      // The preset is captured by value because the list it comes from is gone when the chip is
      // clicked.
      connect(chip, &QToolButton::clicked, this, [this, preset, percent] {
        // Kind and scope are set before the text, since setText() runs refresh() at once through
        // textChanged and would judge the new number under the old kind. A preset applies to the
        // whole cart, whatever scope was chosen.
        kind_ = percent ? CartDiscountKind::percent : CartDiscountKind::fixed;
        lineScope_ = false;
        value_->setText(discountNumberText(percent ? preset.bps : preset.amountPaisa));
        // Needed when the field already holds the same text: textChanged is not emitted then, yet
        // kind or scope may have changed.
        refresh();
      });
      presetRow_->addWidget(chip);
    }
    presetRow_->addStretch(1);
  }

  void setKind(CartDiscountKind kind) {
    // A click on the kind already chosen has unchecked its button, so refresh() checks it again
    // and the typed value is kept.
    if (kind == kind_) {
      refresh();
      return;
    }
    kind_ = kind;
    // The number would change its meaning with the kind: 10 typed as a percentage must not turn
    // into an amount of 10. On an empty field clear() emits nothing, hence the refresh() that
    // follows.
    value_->clear();
    refresh();
  }

  // The default cap stands in twice: while no site config is there, and when the config names no
  // cap.
  qint64 capBps() const {
    const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
    if (!config.hasValue()) return kDefaultCashierCapBps;
    return config.value().cashierMaxDiscountBps.value_or(kDefaultCashierCapBps);
  }

  // The verdict on the entry as it stands. discount needs a value of at least 1 and a signed-in
  // user; it can be set along with refusal, so whoever uses it has to check refusal and noManager
  // as well.
  struct Evaluation {
    // In hundredths for both kinds: 12.5 is 1250, read as bps for a percentage and as paisa for an
    // amount.
    std::optional<qint64> value;
    bool needsApproval = false;
    std::optional<QString> manager;
    std::optional<CartDiscount> discount;
    std::optional<CartDiscountError> refusal;
    bool noManager = false;
  };

  // Reads fields and providers and changes nothing, so refresh() and submit() reach the same
  // verdict from the same state.
  Evaluation evaluate() const {
    Evaluation e;
    const Cart cart = container_.read(posCartProvider);
    QList<qint64> lineTotals;
    for (const CartLine &line : cart.lines) lineTotals.append(line.lineTotal().minor());
    const qint64 subtotal = cart.subtotal().minor();
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    const QString userId = user ? user->id : QString();
    const bool exempt = user && isDiscountExemptRole(user->role);
    const CartDiscountScope scope = lineScope_ ? CartDiscountScope(LineScope{lineIndex_}) : CartDiscountScope(CartScope{});
    // A line index outside the cart, as after a line was removed, gives a scope total of 0 instead
    // of reading past the list.
    const qint64 scopeTotal = lineScope_ ? (lineIndex_ >= 0 && lineIndex_ < lineTotals.size() ? lineTotals[lineIndex_] : 0) : subtotal;
    e.value = takaInputToPaisa(value_->text().trimmed());
    qint64 applied = 0;
    if (e.value && *e.value >= 1) {
      // Serves only to work out the amount taken off, so it carries a fixed text in place of a
      // user id and can be built with nobody signed in.
      const CartDiscount probe{kind_, *e.value, scope, QStringLiteral("gate-probe"), false, std::nullopt, std::nullopt, std::nullopt};
      const qint64 amount = probe.appliedAmountPaisa(lineTotals);
      // Prices typed below the lines' own give money away too: what no manager approved counts with this.
      applied = amount < 1 ? 0 : discountAppliedBps(amount + priceMarkdownPaisa(cart, true), subtotal + priceMarkdownPaisa(cart, false));
    }
    const qint64 cap = capBps();
    // Strictly above the cap: with a cap of 1000 bps, 1000 passes and 1001 needs a manager. As an
    // example with price markdowns, a subtotal of 90000 paisa, 10000 of markdown nobody approved
    // and a discount of 5000 give 15000 of 100000, or 1500 bps, although the discount alone is
    // below 600.
    e.needsApproval = e.value && *e.value >= 1 && !exempt && applied > cap;
    // The approver is a listed manager; a cashier never approves their own discount above the cap.
    const QList<OverrideManager> managers = container_.read(overrideManagersProvider);
    const auto listed = [&](const QString &id) {
      return std::any_of(managers.begin(), managers.end(), [&](const OverrideManager &m) { return m.id == id; });
    };
    if (!managers.isEmpty()) {
      // A manager picked by hand comes first while still listed, then the signed-in user if
      // listed, then the first of the list. With an empty list no manager is set.
      if (pickedManager_ && listed(*pickedManager_)) {
        e.manager = pickedManager_;
      } else if (!userId.isEmpty() && listed(userId)) {
        e.manager = userId;
      } else {
        e.manager = managers.first().id;
      }
    }
    // Raised only when approval is needed, so an empty manager list does not hold up a discount
    // within the cap.
    e.noManager = e.needsApproval && !e.manager;
    if (e.value && *e.value >= 1 && !userId.isEmpty()) {
      CartDiscount discount{kind_, *e.value, scope, userId, false, std::nullopt, std::nullopt, std::nullopt};
      discount.overrideLogged = e.needsApproval;
      if (e.needsApproval) {
        const QString pin = pin_->text().trimmed();
        // The hash takes the manager's id together with the PIN, so it waits for both. This runs
        // on every keystroke, and a PIN of fewer than 4 digits leaves the hash unset.
        if (pin.size() >= 4 && e.manager && !e.manager->isEmpty()) discount.managerPinHash = pinAttestationHash(*e.manager, pin);
        discount.managerUserId = e.manager;
        const QString reason = reason_->text().trimmed();
        if (!reason.isEmpty()) discount.reason = reason;
      }
      e.discount = discount;
    }
    const CartDiscount checked = e.discount.value_or(CartDiscount{kind_, e.value.value_or(0), scope, userId, false, std::nullopt, std::nullopt, std::nullopt});
    // For an exempt role the cap is raised to the applied rate where that is higher: at 3000 bps
    // applied and a cap of 1000, the check runs against 3000. The scope total is passed unchanged.
    e.refusal = checked.validate(applied, exempt ? std::max(cap, applied) : cap, scopeTotal);
    return e;
  }

  void refresh() {
    const Cart cart = container_.read(posCartProvider);
    percent_->setChecked(kind_ == CartDiscountKind::percent);
    fixed_->setChecked(kind_ == CartDiscountKind::fixed);
    scopes_->setVisible(!cart.lines.isEmpty());
    scopeCart_->setChecked(!lineScope_);
    scopeLine_->setChecked(lineScope_);
    linePickerBox_->setVisible(lineScope_ && !cart.lines.isEmpty());
    QStringList entries;
    for (qsizetype i = 0; i < cart.lines.size(); ++i) entries.append(QString::number(i + 1) + QStringLiteral(". ") + cart.lines[i].product.name);
    // refresh() runs on each keystroke, so the picker is refilled only when its entries differ;
    // they count from 1, while lineIndex_ counts from 0.
    if (entries != lineEntries_) {
      lineEntries_ = entries;
      linePicker_->clear();
      linePicker_->addItems(entries);
    }
    linePicker_->setCurrentIndex(lineIndex_ >= 0 && lineIndex_ < cart.lines.size() ? int(lineIndex_) : 0);
    const QString cap = toBengaliDigits(QString::number(capBps() / 100), bn_);
    const QString symbol = sessionCurrencySymbol(bn_);
    valueLabel_->setText(kind_ == CartDiscountKind::percent
                             ? (bn_ ? QStringLiteral("ছাড় % (পিন ছাড়া সর্বোচ্চ ") + cap + QLatin1Char(')')
                                    : QStringLiteral("Discount % (max ") + cap + QStringLiteral(" without PIN)"))
                             : (bn_ ? QStringLiteral("ছাড়ের পরিমাণ (") + symbol + QLatin1Char(')')
                                    : QStringLiteral("Discount amount (") + symbol + QLatin1Char(')')));
    valueIcon_->setIcon(themedIcon(kind_ == CartDiscountKind::percent ? QStringLiteral("percent") : QStringLiteral("cash-stack"),
                                   ColorToken::fgMuted, this));

    const Evaluation e = evaluate();
    approval_->setVisible(e.needsApproval);
    const QList<OverrideManager> managers = container_.read(overrideManagersProvider);
    QStringList ids;
    for (const OverrideManager &m : managers) ids.append(m.id);
    // The prefix keeps the key from ever being empty, so the first refresh differs from the
    // initial managerListKey_ and fills the picker.
    const QString listKey = QStringLiteral("mgr-list:") + ids.join(QLatin1Char(','));
    if (listKey != managerListKey_) {
      managerListKey_ = listKey;
      manager_->clear();
      // The role as staff read it ("Owner" / "মালিক"), never its code.
      for (const OverrideManager &m : managers) {
        manager_->addItem(m.role.isEmpty() ? m.name : m.name + QStringLiteral(" · ") + roleLabel(m.role, bn_, false, true), m.id);
      }
    }
    managerBox_->setVisible(!managers.isEmpty());
    // Shows the manager evaluate() settled on, which may be its own fallback. Refilling the picker
    // has reset its row, so this has to come after it.
    if (e.manager) manager_->setCurrentIndex(manager_->findData(*e.manager));
    noManager_->setVisible(e.noManager);
    // An untouched field shows no error, but Apply below still goes by the refusal itself.
    const bool showRefusal = e.refusal && !value_->text().isEmpty();
    error_->setVisible(showRefusal);
    if (showRefusal) error_->setText(QStringLiteral("⚠ ") + refusalText(*e.refusal, bn_));
    apply_->setEnabled(e.discount && !e.refusal && !e.noManager);
  }

  void submit() {
    const Evaluation e = evaluate();
    // Enter in the value or PIN field arrives here without passing the Apply button, so its
    // disabled state does not cover this path.
    if (!e.discount || e.refusal || e.noManager) return;
    PosDiscountDialogResult result{*e.discount, std::nullopt, std::nullopt};
    // The discount holds only the PIN's hash; the PIN itself travels beside it, and only for an
    // approval. The manager is known here, since noManager has already returned.
    if (e.needsApproval) {
      result.managerPin = pin_->text().trimmed();
      result.managerUserId = e.manager;
    }
    route_.close(std::move(result));
  }

  ProviderContainer &container_;
  ModalRoute<PosDiscountDialogResult> &route_;
  bool bn_;
  CartDiscountKind kind_ = CartDiscountKind::percent;
  bool lineScope_ = false;
  qsizetype lineIndex_ = 0;
  // Empty until someone uses the picker; the manager shown before that is evaluate()'s choice and
  // is not stored here.
  std::optional<QString> pickedManager_;
  QStringList lineEntries_;
  QString managerListKey_;

  QWidget *presets_ = nullptr;
  QHBoxLayout *presetRow_ = nullptr;
  QToolButton *percent_ = nullptr;
  QToolButton *fixed_ = nullptr;
  QWidget *scopes_ = nullptr;
  QToolButton *scopeCart_ = nullptr;
  QToolButton *scopeLine_ = nullptr;
  QWidget *linePickerBox_ = nullptr;
  QComboBox *linePicker_ = nullptr;
  QLabel *valueLabel_ = nullptr;
  QLineEdit *value_ = nullptr;
  QAction *valueIcon_ = nullptr;
  QFrame *approval_ = nullptr;
  QWidget *managerBox_ = nullptr;
  QComboBox *manager_ = nullptr;
  QLabel *noManager_ = nullptr;
  QLineEdit *pin_ = nullptr;
  QLineEdit *reason_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *apply_ = nullptr;
};

}  // namespace discount_dialog_detail

// Not a coroutine itself: it passes on the sheet's task. The builder holds the container by
// reference, so the container has to outlive the dialog, while the line index is captured by
// value.
QCoro::Task<std::optional<PosDiscountDialogResult>> showPosDiscountDialog(QWidget *context, ProviderContainer &container,
                                                                         std::optional<qsizetype> lineIndex) {
  ModalContentBuilder<PosDiscountDialogResult> build = [&container, lineIndex](ModalRoute<PosDiscountDialogResult> &route) -> QWidget * {
    return new discount_dialog_detail::DiscountDialogView(container, route, lineIndex, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 400;
  return showAppModalSheet<PosDiscountDialogResult>(context, std::move(build), options);
}

}  // namespace tavro
