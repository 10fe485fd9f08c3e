/*
 * Runs the form that creates or edits a promotion. The constructor lays out the fields, loads the
 * promotion being edited if there is one and runs the refresh methods; a later choice changes a
 * member first and then calls the matching refresh to show it. On submit, buildBody checks the
 * fields and turns them into JSON, savePromotion sends it, and the form closes with true or shows
 * why it was refused. Texts that follow the language are set again when the locale changes. The
 * coroutines hold a QPointer to the form and test it after waiting, since the form may be gone by
 * then.
 */
#include "tavrolinde_mobile/src/screens/promotions/promotion_form_sheet_p.h"

#include "tavrolinde_mobile/src/widgets/expense_sheet.h"
#include "tavrolinde_mobile/src/widgets/expense_widgets.h"
#include "tavrolinde_mobile/src/state/expenses_export.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/expenses.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/branch_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/debouncer.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_mobile/src/util/datetime.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace tavro {

namespace promotion_form_detail {


// Rounds down where C++ division rounds toward zero, so times before 1970 land in the right
// second: -1500 / 1000 is -1 with remainder -500, the signs differ, and the result is -2. The
// divisor must not be zero.
qint64 promoFloorDiv(qint64 value, qint64 divisor) {
  const qint64 quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// The title and the field keep the parents they were made with; the returned layout has no owner
// until the caller adds it to another layout.
QVBoxLayout *promoLabelled(QLabel *title, QWidget *field) {
  auto *box = new QVBoxLayout;
  box->setSpacing(4);
  box->addWidget(title);
  box->addWidget(field);
  return box;
}

QLineEdit *promoField(const QString &key, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setMinimumHeight(38);
  return field;
}

// Strips what the field does not take (a paste of "12,5%" keeps "125") and cuts it to its length.
void promoKeepOnly(QLineEdit *field, const QString &allowed, int maxLength) {
  field->setMaxLength(maxLength);
  // textEdited fires for the user's edits only, so the setText below does not start this handler
  // again, and text set by the form itself is not filtered.
  QObject::connect(field, &QLineEdit::textEdited, field, [field, allowed, maxLength](const QString &text) {
    QString kept;
    for (const QChar c : text) {
      if (allowed.contains(c)) kept.append(c);
    }
    kept.truncate(maxLength);
    // setText moves the cursor to the end, so it is called only when something was dropped;
    // ordinary typing in the middle keeps its place.
    if (kept != text) field->setText(kept);
  });
}

QPushButton *promoTile(const QString &key, const QString &icon, QWidget *parent) {
  auto *tile = new QPushButton(parent);
  tile->setObjectName(key);
  tile->setProperty("variant", QStringLiteral("outlined"));
  tile->setIcon(themedIcon(icon, ColorToken::fgMuted, parent));
  tile->setMinimumHeight(40);
  tile->setCursor(Qt::PointingHandCursor);
  return tile;
}

}  // namespace promotion_form_detail

namespace pfd = promotion_form_detail;

// A day begins at midnight in Dhaka, and as an end day it counts up to its last second. With Dhaka
// six hours ahead of UTC, 2 January 1970 starts at 86,400 - 21,600 = 64,800 s, or 64,800,000 ms;
// as an end day it gives 151,199,000 ms.
qint64 promotionDayToEpochMs(const QDate &day, bool endOfDay) {
  const qint64 seconds = utcDayStart(day) - kDhakaOffsetSeconds + (endOfDay ? 86'400 - 1 : 0);
  return seconds * 1000;
}

// Reverses promotionDayToEpochMs for both ends of a day: 151,199,000 ms is 151,199 s, plus 21,600
// makes 172,799 s, the last second of 2 January 1970.
QDate promotionDhakaDate(qint64 epochMs) { return utcDayOf(pfd::promoFloorDiv(epochMs, 1000) + kDhakaOffsetSeconds); }

// Writes a value in hundredths as the text for the discount field. A percentage drops needless
// zeros while a fixed amount keeps two decimals: 1250 gives "12.5" or "12.50", 1000 gives "10" or
// "10.00", and 1205 gives "12.05" for both.
QString promotionDiscountInput(const QString &discountType, qint64 value) {
  // The sign is taken off first because -50 / 100 is 0, which would lose the minus.
  const QString sign = value < 0 ? QStringLiteral("-") : QString();
  const qint64 magnitude = value < 0 ? -value : value;
  const QString whole = sign + QString::number(magnitude / 100);
  const QString cents = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
  if (discountType == QLatin1String("percent")) {
    if (magnitude % 100 == 0) return whole;
    return whole + u'.' + (cents.endsWith(u'0') ? cents.left(1) : cents);
  }
  return whole + u'.' + cents;
}

PromotionFormSheet::PromotionFormSheet(ProviderContainer &container, std::optional<PromotionAdmin> editing,
                                       std::function<void(bool)> close, QWidget *parent)
    : QWidget(parent), container_(container), editing_(std::move(editing)), close_(std::move(close)) {
  setObjectName(QStringLiteral("promotion-form"));
  bengali_ = isBengaliContext(parent ? parent : this);
  pharmacy_ = container_.read(businessTypeProvider) == BusinessVertical::virarozi;
  // Has to exist before buildScopeSection connects the search field, whose handler uses it without
  // a null test.
  debouncer_ = std::make_unique<Debouncer>(std::chrono::milliseconds(300), *container_.read(timerFactoryProvider));

  // A new promotion starts today, by Dhaka's calendar, and ends 30 days later. An edited one
  // replaces both dates further down.
  startDay_ = dhakaToday(container_.read(clockProvider)->nowMicros());
  endDay_ = startDay_.addDays(30);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 18, 20, 18);
  column->setSpacing(12);
  QLabel *title = expenseLabel(QString(), kitTextTheme().titleLarge, ColorToken::fg, this, QFont::DemiBold);
  told([title, edit = isEdit()](bool bn) {
    title->setText(edit ? trEnBn(bn, QStringLiteral("Edit promotion"), QStringLiteral("প্রমোশন সম্পাদনা"))
                        : trEnBn(bn, QStringLiteral("Create promotion"), QStringLiteral("প্রমোশন তৈরি করুন")));
  });
  title->setObjectName(QStringLiteral("promotions-form-title"));
  column->addWidget(title);

  name_ = pfd::promoField(QStringLiteral("promo-form-name"), this);
  column->addLayout(pfd::promoLabelled(toldLabel("Name", "নাম", this), name_));
  buildScopeSection(column);
  buildDiscountSection(column);
  buildDatesAndBranch(column);

  priority_ = pfd::promoField(QStringLiteral("promo-form-priority"), this);
  pfd::promoKeepOnly(priority_, QStringLiteral("0123456789-"), 5);
  priority_->setText(QStringLiteral("0"));
  column->addLayout(pfd::promoLabelled(toldLabel("Priority (higher wins)", "অগ্রাধিকার (বেশি হলে আগে)", this), priority_));

  error_ = expenseLabel(QString(), kitTextTheme().bodyMedium, ColorToken::danger, this);
  error_->setObjectName(QStringLiteral("promo-form-error"));
  error_->setWordWrap(true);
  error_->hide();
  column->addWidget(error_);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = new QPushButton(this);
  told([cancel = cancel_](bool bn) { cancel->setText(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"))); });
  cancel_->setObjectName(QStringLiteral("promotions-form-cancel"));
  cancel_->setProperty("variant", QStringLiteral("text"));
  connect(cancel_, &QPushButton::clicked, this, [this] { close_(false); });
  submit_ = new QPushButton(this);
  told([submit = submit_, edit = isEdit()](bool bn) {
    submit->setText(edit ? trEnBn(bn, QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ"))
                         : trEnBn(bn, QStringLiteral("Create"), QStringLiteral("তৈরি করুন")));
  });
  submit_->setObjectName(QStringLiteral("promo-form-submit"));
  submit_->setProperty("variant", QStringLiteral("filled"));
  submit_->setMinimumHeight(40);
  connect(submit_, &QPushButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("promo-form-submit")); });
  buttons->addWidget(cancel_);
  buttons->addWidget(submit_);
  column->addLayout(buttons);

  // Runs after the sections are built, because it writes into their widgets, and before the
  // refresh calls, which show the members set here.
  if (editing_) {
    const PromotionAdmin &promotion = *editing_;
    name_->setText(promotion.name);
    scopeType_ = promotion.scopeType;
    if (scopeType_ == QLatin1String("product")) {
      scopeValue_ = promotion.scopeValue;
      // Without a display name the scope value itself is shown as the chosen product.
      productName_ = promotion.scopeDisplayName ? promotion.scopeDisplayName : promotion.scopeValue;
    } else if (scopeType_ == QLatin1String("category")) {
      category_->setText(promotion.scopeValue.value_or(QString()));
    }
    discountType_ = promotion.discountType;
    discount_->setText(promotionDiscountInput(promotion.discountType, promotion.discountValue));
    startDay_ = promotionDhakaDate(promotion.startsAt);
    endDay_ = promotionDhakaDate(promotion.endsAt);
    priority_->setText(QString::number(promotion.priority));
    // The name is not filled in here; refreshBranch shows the id at first and looks the name up.
    branchId_ = promotion.branchId;
  }
  refreshScope();
  refreshDiscountLabels();
  refreshDates();
  refreshBranch();
  // With no value yet, or with an error, the suggestions count as empty and their row is hidden.
  // The category can still be typed by hand.
  watch(this, container_, promotionCategoryFacetsProvider, [this](const AsyncValue<QStringList> &value) {
    showFacets(value.hasValue() && !value.hasError() ? value.value() : QStringList{});
  });
  // A language switched while the form is open: its texts turn to it with every field as typed and every
  // choice kept, nothing asked of the server again.
  watchLocale(this, [this] {
    bengali_ = isBengaliContext(this);
    for (const auto &put : std::as_const(tellers_)) put(bengali_);
    refreshDiscountLabels();
    refreshDates();
    refreshBranch();
    if (errorWords_) error_->setText(errorWords_(bengali_));
  });
}

// Applies `put` at once and keeps it for later language switches. The functions passed in hold
// plain widget pointers, so they may only refer to widgets that live as long as the form.
void PromotionFormSheet::told(std::function<void(bool bengali)> put) {
  put(bengali_);
  tellers_.append(std::move(put));
}

QLabel *PromotionFormSheet::toldLabel(const char *en, const char *bn, QWidget *parent) {
  QLabel *label = expenseLabel(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, parent, 600);
  told([label, en = QString::fromUtf8(en), bn = QString::fromUtf8(bn)](bool bengali) { label->setText(trEnBn(bengali, en, bn)); });
  return label;
}

PromotionFormSheet::~PromotionFormSheet() {
  // Closing drops a search still waiting for its pause.
  if (debouncer_) debouncer_->cancel();
}

// Builds the parts for all scopes at once and leaves it to refreshScope to show the one that
// applies, so what was typed under one scope survives a switch to another and back.
void PromotionFormSheet::buildScopeSection(QVBoxLayout *column) {
  column->addWidget(toldLabel("Scope", "প্রযোজ্য", this));
  auto *chips = new QWidget(this);
  auto *chipsLayout = new FlowLayout(8, 8, chips);
  // The chips call back through this guarded pointer, so a callback that comes after the form is
  // gone does nothing.
  const QPointer<PromotionFormSheet> self(this);
  // The business type changes only the wording of the middle choice, a category for a pharmacy and
  // a brand otherwise. The value stored and sent is "category" in both cases.
  const struct {
    QString value, en, bn;
  } scopes[] = {{QStringLiteral("all"), QStringLiteral("Whole store"), QStringLiteral("পুরো দোকান")},
                {QStringLiteral("category"), pharmacy_ ? QStringLiteral("A category") : QStringLiteral("A brand"),
                 pharmacy_ ? QStringLiteral("একটি শ্রেণি") : QStringLiteral("একটি ব্র্যান্ড")},
                {QStringLiteral("product"), QStringLiteral("A product"), QStringLiteral("একটি পণ্য")}};
  for (const auto &[value, en, bn] : scopes) {
    auto *chip = new FilterChip(QString(), false, [self, value = value] {
      if (self) self->setScope(value);
    }, chips);
    told([chip, en = en, bn = bn](bool bengali) { chip->setText(trEnBn(bengali, en, bn)); });
    chip->setObjectName(QStringLiteral("promotions-form-scope-") + value);
    // refreshScope compares this property with the current scope to decide which chip is selected.
    chip->setProperty("scope", value);
    chipsLayout->addWidget(chip);
    scopeChips_.append(chip);
  }
  column->addWidget(chips);

  categoryPart_ = new QWidget(this);
  auto *categoryColumn = new QVBoxLayout(categoryPart_);
  categoryColumn->setContentsMargins(0, 0, 0, 0);
  categoryColumn->setSpacing(6);
  category_ = pfd::promoField(QStringLiteral("promo-form-category"), categoryPart_);
  categoryColumn->addLayout(pfd::promoLabelled(toldLabel("Category", "শ্রেণি", categoryPart_), category_));
  facets_ = new QWidget(categoryPart_);
  facets_->setObjectName(QStringLiteral("promotions-form-facets"));
  facetsLayout_ = new FlowLayout(6, 6, facets_);
  categoryColumn->addWidget(facets_);
  column->addWidget(categoryPart_);

  productPart_ = new QWidget(this);
  auto *productColumn = new QVBoxLayout(productPart_);
  productColumn->setContentsMargins(0, 0, 0, 0);
  productColumn->setSpacing(6);
  search_ = pfd::promoField(QStringLiteral("promo-form-product-search"), productPart_);
  told([search = search_](bool bn) { search->setPlaceholderText(trEnBn(bn, QStringLiteral("Search product"), QStringLiteral("পণ্য খুঁজুন"))); });
  // The search goes through the 300 ms debouncer instead of starting at each key. The delayed call
  // tests the form again, because it runs later than this handler.
  connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
    const QPointer<PromotionFormSheet> guard(this);
    debouncer_->call([guard, text] {
      if (guard) fireAndForget(guard->runSearch(text), QStringLiteral("promo-form-search"));
    });
  });
  productColumn->addWidget(search_);
  searching_ = new ButtonSpinner(18, ColorToken::accent, productPart_);
  searching_->setObjectName(QStringLiteral("promotions-form-searching"));
  searching_->hide();
  productColumn->addWidget(searching_, 0, Qt::AlignHCenter);
  hitsBox_ = new QWidget(productPart_);
  hitsLayout_ = new QVBoxLayout(hitsBox_);
  hitsLayout_->setContentsMargins(0, 0, 0, 0);
  hitsLayout_->setSpacing(2);
  productColumn->addWidget(hitsBox_);
  chosen_ = new TonePanel(ColorToken::accentSubtle, std::nullopt, 8, productPart_);
  auto *chosenRow = new QHBoxLayout(chosen_);
  chosenRow->setContentsMargins(12, 6, 6, 6);
  chosenName_ = expenseLabel(QString(), kitTextTheme().bodyMedium, ColorToken::fg, chosen_, QFont::DemiBold);
  chosenName_->setObjectName(QStringLiteral("promo-form-selected-product"));
  chosenRow->addWidget(chosenName_, 1);
  QToolButton *clear = expenseIconButton(QStringLiteral("promotions-form-product-clear"), QStringLiteral("x-lg"), QString(), ColorToken::fgMuted, chosen_);
  told([clear](bool bn) {
    clear->setToolTip(trEnBn(bn, QStringLiteral("Clear"), QStringLiteral("মুছুন")));
    clear->setAccessibleName(clear->toolTip());
  });
  // The id and the name are dropped together, since refreshScope takes its choice from the one and
  // its text from the other. The search field then returns with whatever text it still holds.
  connect(clear, &QToolButton::clicked, this, [this] {
    scopeValue_.reset();
    productName_.reset();
    refreshScope();
  });
  chosenRow->addWidget(clear);
  productColumn->addWidget(chosen_);
  column->addWidget(productPart_);
}

void PromotionFormSheet::buildDiscountSection(QVBoxLayout *column) {
  auto *chips = new QWidget(this);
  auto *chipsLayout = new FlowLayout(8, 8, chips);
  const QPointer<PromotionFormSheet> self(this);
  for (const QString &value : {QStringLiteral("percent"), QStringLiteral("fixed")}) {
    // Made without text and not registered with told: the fixed chip's label contains the currency
    // symbol, so refreshDiscountLabels writes both labels on each language change.
    auto *chip = new FilterChip(QString(), false, [self, value] {
      if (self) self->setDiscountType(value);
    }, chips);
    chip->setObjectName(QStringLiteral("promotions-form-discount-") + value);
    chip->setProperty("discount", value);
    chipsLayout->addWidget(chip);
    discountChips_.append(chip);
  }
  column->addWidget(chips);
  discount_ = pfd::promoField(QStringLiteral("promo-form-discount"), this);
  // A minus sign cannot be typed, but a second point can; buildBody decides whether the text reads
  // as a number.
  pfd::promoKeepOnly(discount_, QStringLiteral("0123456789."), 10);
  discount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  auto *box = new QVBoxLayout;
  box->setSpacing(4);
  discountLabel_ = expenseLabel(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, this, 600);
  box->addWidget(discountLabel_);
  box->addWidget(discount_);
  column->addLayout(box);
}

void PromotionFormSheet::buildDatesAndBranch(QVBoxLayout *column) {
  auto *dates = new QHBoxLayout;
  dates->setSpacing(12);
  startTile_ = pfd::promoTile(QStringLiteral("promotions-form-starts"), QStringLiteral("calendar-event"), this);
  endTile_ = pfd::promoTile(QStringLiteral("promotions-form-ends"), QStringLiteral("calendar-event"), this);
  connect(startTile_, &QPushButton::clicked, this, [this] { fireAndForget(pickDate(true), QStringLiteral("promo-form-date")); });
  connect(endTile_, &QPushButton::clicked, this, [this] { fireAndForget(pickDate(false), QStringLiteral("promo-form-date")); });
  dates->addLayout(pfd::promoLabelled(toldLabel("Starts", "শুরু", this), startTile_), 1);
  dates->addLayout(pfd::promoLabelled(toldLabel("Ends", "শেষ", this), endTile_), 1);
  column->addLayout(dates);

  auto *branchRow = new QHBoxLayout;
  branchRow->setSpacing(4);
  branchTile_ = pfd::promoTile(QStringLiteral("promo-form-branch-value"), QStringLiteral("shop"), this);
  connect(branchTile_, &QPushButton::clicked, this, [this] { fireAndForget(pickBranch(), QStringLiteral("promo-form-branch")); });
  branchClear_ = expenseIconButton(QStringLiteral("promo-form-branch-clear"), QStringLiteral("x-lg"), QString(), ColorToken::fgMuted, this);
  told([clear = branchClear_](bool bn) {
    clear->setToolTip(trEnBn(bn, QStringLiteral("Clear to all branches"), QStringLiteral("সব শাখায় ফেরান")));
    clear->setAccessibleName(clear->toolTip());
  });
  connect(branchClear_, &QToolButton::clicked, this, [this] {
    // No id means all branches: the tile says so and buildBody sends null.
    branchId_.reset();
    branchName_.reset();
    refreshBranch();
  });
  branchRow->addWidget(branchTile_, 1);
  branchRow->addWidget(branchClear_);
  auto *box = new QVBoxLayout;
  box->setSpacing(4);
  box->addWidget(toldLabel("Branch", "শাখা", this));
  box->addLayout(branchRow);
  column->addLayout(box);
}

// The chosen product and the typed category stay as they are; buildBody sends only the one that
// belongs to the current scope.
void PromotionFormSheet::setScope(const QString &scopeType) {
  scopeType_ = scopeType;
  refreshScope();
}

// The typed number is kept and only its meaning changes: 10 turns from 10 percent into an amount
// of 10 per unit.
void PromotionFormSheet::setDiscountType(const QString &discountType) {
  discountType_ = discountType;
  refreshDiscountLabels();
}

void PromotionFormSheet::refreshScope() {
  for (FilterChip *chip : scopeChips_) chip->setSelectedChip(chip->property("scope").toString() == scopeType_);
  categoryPart_->setVisible(scopeType_ == QLatin1String("category"));
  const bool product = scopeType_ == QLatin1String("product");
  productPart_->setVisible(product);
  // Within the product part, either the chosen product or the search field with its hits is shown,
  // not both. The scope value alone decides, so a product without a name still counts as chosen.
  const bool chosen = scopeValue_.has_value();
  chosen_->setVisible(chosen);
  search_->setVisible(!chosen);
  hitsBox_->setVisible(!chosen);
  chosenName_->setText(productName_.value_or(QString()));
}

void PromotionFormSheet::refreshDiscountLabels() {
  const bool bn = bengali_;
  const QString symbol = sessionCurrencySymbol(bn);
  for (FilterChip *chip : discountChips_) {
    const bool percent = chip->property("discount").toString() == QLatin1String("percent");
    // The conditional binds more loosely than +, so the symbol and the closing bracket are joined
    // to the fixed label only.
    chip->setText(percent ? trEnBn(bn, QStringLiteral("Percent"), QStringLiteral("শতাংশ"))
                          : trEnBn(bn, QStringLiteral("Fixed ("), QStringLiteral("নির্দিষ্ট (")) + symbol + u')');
    chip->setSelectedChip(chip->property("discount").toString() == discountType_);
  }
  discountLabel_->setText(discountType_ == QLatin1String("percent")
                              ? trEnBn(bn, QStringLiteral("Discount (%)"), QStringLiteral("ছাড় (%)"))
                              : trEnBn(bn, QStringLiteral("Discount ("), QStringLiteral("ছাড় (")) + symbol +
                                    trEnBn(bn, QStringLiteral("/unit)"), QStringLiteral("/একক)")));
}

void PromotionFormSheet::refreshDates() {
  startTile_->setText(expenseDayLabel(startDay_, bengali_));
  endTile_->setText(expenseDayLabel(endDay_, bengali_));
}

// The tile shows "All branches" without an id, otherwise the branch's name if it is known,
// otherwise the id while the name is looked up.
void PromotionFormSheet::refreshBranch() {
  branchClear_->setVisible(branchId_.has_value());
  if (!branchId_) {
    branchTile_->setText(trEnBn(bengali_, QStringLiteral("All branches"), QStringLiteral("সব শাখা")));
    return;
  }
  if (branchName_ && !branchName_->isEmpty()) {
    branchTile_->setText(*branchName_);
    return;
  }
  branchTile_->setText(*branchId_);
  if (branchLookedUp_ != branchId_) {
    // Noted before the request starts, so another refresh with the same id does not ask again.
    branchLookedUp_ = branchId_;
    fireAndForget(lookUpBranchName(*branchId_), QStringLiteral("promo-form-branch-name"));
  }
}

QCoro::Task<void> PromotionFormSheet::lookUpBranchName(QString branchId) {
  const QPointer<PromotionFormSheet> self(this);
  ProviderContainer &container = container_;
  QString name;
  try {
    name = (co_await readFuture(container, branchDetailProvider(branchId))).branch.name;
  } catch (...) {
    // The id stands in for the name.
  }
  // The answer is used only if the form still exists, the same branch is still selected and no
  // name has come from the branch sheet in the meantime. An empty name leaves the id on the tile.
  if (!self || branchId_ != branchId || branchName_ || name.isEmpty()) co_return;
  branchTile_->setText(name);
}

void PromotionFormSheet::showFacets(const QStringList &facets) {
  // The provider can deliver more than one value, so the chips of the previous one are removed
  // before new ones are added.
  clearExpenseLayout(facetsLayout_);
  // At most ten suggestions are shown; mid returns the whole list when it is shorter.
  for (const QString &facet : facets.mid(0, 10)) {
    auto *chip = new QPushButton(facet, facets_);
    chip->setObjectName(QStringLiteral("promotions-form-facet"));
    chip->setProperty("variant", QStringLiteral("outlined"));
    chip->setCursor(Qt::PointingHandCursor);
    // A click only fills in the field, whose text can still be edited afterwards.
    connect(chip, &QPushButton::clicked, this, [this, facet] { category_->setText(facet); });
    facetsLayout_->addWidget(chip);
  }
  facets_->setVisible(!facets.isEmpty());
}

// Takes the text by value because the coroutine outlives the call that started it.
QCoro::Task<void> PromotionFormSheet::runSearch(QString text) {
  const QPointer<PromotionFormSheet> self(this);
  if (!canManagePromotions(container_)) co_return;
  // Only the latest search may fill the list: an older answer that arrives late is dropped.
  const int generation = ++searchGeneration_;
  searching_->show();
  std::optional<QList<PromotionProductHit>> hits = co_await searchPromotionProducts(container_, text);
  // The spinner is left alone here: when a newer search is running it is that search's spinner,
  // and hiding it would make the form look idle too early.
  if (!self || generation != searchGeneration_) co_return;
  searching_->hide();
  // No result leaves the former hits on screen, while a result with an empty list clears them.
  if (!hits) co_return;
  hits_ = std::move(*hits);
  showHits();
}

void PromotionFormSheet::showHits() {
  clearExpenseLayout(hitsLayout_);
  for (const PromotionProductHit &hit : hits_) {
    auto *row = new QPushButton(hit.name, hitsBox_);
    row->setObjectName(QStringLiteral("promo-form-hit-") + hit.id);
    row->setProperty("variant", QStringLiteral("text"));
    row->setCursor(Qt::PointingHandCursor);
    // A list of names reads from the left, like the search field above it.
    row->setStyleSheet(QStringLiteral("text-align: left; padding-left: 8px;"));
    // The handler keeps its own copy of the hit, because choose empties hits_ while the handler is
    // still running.
    connect(row, &QPushButton::clicked, this, [this, hit] { choose(hit); });
    hitsLayout_->addWidget(row);
  }
}

void PromotionFormSheet::choose(const PromotionProductHit &hit) {
  // Both values are taken before the list is rebuilt, since `hit` lives in the handler of a row
  // that showHits is about to remove.
  scopeValue_ = hit.id;
  productName_ = hit.name;
  hits_.clear();
  showHits();
  refreshScope();
}

QCoro::Task<void> PromotionFormSheet::pickDate(bool start) {
  const QPointer<PromotionFormSheet> self(this);
  // The picker offers days from 1 January 2020 up to 732 days ahead: 63,244,800 seconds divided by
  // 86,400. The last day is counted from the current UTC time.
  const qint64 nowSeconds = container_.read(clockProvider)->nowMicros() / 1'000'000;
  const std::optional<QDate> picked = co_await expenseDatePicker()(this, start ? startDay_ : endDay_, QDate(2020, 1, 1),
                                                                    utcDayOf(nowSeconds + 63'244'800));
  // A dismissed picker leaves the date unchanged. The two dates are not compared here but in
  // buildBody, so they can be changed in either order.
  if (!self || !picked) co_return;
  (start ? startDay_ : endDay_) = *picked;
  refreshDates();
}

QCoro::Task<void> PromotionFormSheet::pickBranch() {
  const QPointer<PromotionFormSheet> self(this);
  const std::optional<BranchPick> pick = co_await showBranchPickSheet(this, container_);
  // A dismissed sheet keeps the former branch.
  if (!self || !pick) co_return;
  branchId_ = pick->id;
  // Id and name are replaced together, so the tile cannot show the new branch under the old one's
  // name. A name that is not empty also spares refreshBranch the look-up.
  branchName_ = pick->name;
  refreshBranch();
}

// isHidden reads the label's own flag, so the text is returned even while the form is not on
// screen, when isVisible would be false.
QString PromotionFormSheet::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

// Takes a function rather than a text so that an error already on screen can change language with
// the rest of the form. A null function clears the text and hides the label.
void PromotionFormSheet::showError(std::function<QString(bool bengali)> words) {
  errorWords_ = std::move(words);
  error_->setText(errorWords_ ? errorWords_(bengali_) : QString());
  error_->setVisible(bool(errorWords_));
}

// Locked for the length of a save, so a second click cannot send the same promotion again and
// Cancel cannot close the form halfway. The fields stay editable, but the body has been built by
// then and later typing does not change it.
void PromotionFormSheet::setSubmitting(bool submitting) {
  cancel_->setEnabled(!submitting);
  submit_->setEnabled(!submitting);
}

// Returns the JSON to send, or none once the first failed check has put its message on screen. The
// error of an earlier attempt is cleared first, so a corrected form does not keep showing it.
std::optional<Json> PromotionFormSheet::buildBody() {
  showError(nullptr);
  const QString name = trimText(name_->text());
  const QString category = trimText(category_->text());
  const QString discountText = trimText(discount_->text());
  const auto fail = [this](const QString &en, const QString &bn) {
    showError([en, bn](bool bengali) { return trEnBn(bengali, en, bn); });
    return std::optional<Json>();
  };
  if (name.isEmpty()) return fail(QStringLiteral("Enter a name."), QStringLiteral("একটি নাম লিখুন।"));
  if (scopeType_ == QLatin1String("product") && !scopeValue_) {
    return fail(QStringLiteral("Pick a product."), QStringLiteral("একটি পণ্য বেছে নিন।"));
  }
  if (scopeType_ == QLatin1String("category") && category.isEmpty()) {
    return fail(QStringLiteral("Enter a category."), QStringLiteral("একটি শ্রেণি লিখুন।"));
  }
  // The typed number read exactly, times 100 and rounded half away from zero.
  const std::optional<qint64> value = readTakaAmountPaisa(discountText, std::numeric_limits<qint64>::max());
  const double typed = discountText.toDouble();
  if (!value || *value <= 0 || !(typed > 0)) {
    return fail(QStringLiteral("Enter a discount greater than zero."), QStringLiteral("শূন্যের বেশি একটি ছাড় লিখুন।"));
  }
  // The limit is tested on the number as typed, not on the rounded one: 100 passes, while 100.001
  // is refused although it would round to 10000 hundredths.
  if (discountType_ == QLatin1String("percent") && typed > 100) {
    return fail(QStringLiteral("Percent discount cannot exceed 100."), QStringLiteral("শতাংশ ছাড় ১০০-এর বেশি হতে পারে না।"));
  }
  const qint64 startsAt = promotionDayToEpochMs(startDay_, false);
  const qint64 endsAt = promotionDayToEpochMs(endDay_, true);
  // The end day counts up to its last second, so the same day for both passes: the end is then
  // 86,399,000 ms after the start.
  if (startsAt >= endsAt) {
    return fail(QStringLiteral("End date must be after the start date."), QStringLiteral("শেষের তারিখ শুরুর তারিখের পরে হতে হবে।"));
  }
  // Tested after the fields, so mistakes in the form are reported before a missing sign-in.
  if (!canManagePromotions(container_)) {
    return fail(QStringLiteral("Sign in required."), QStringLiteral("সাইন ইন করতে হবে।"));
  }
  bool whole = false;
  // toLongLong sets `whole` to false for an empty field, a lone "-" or "1-2", all of which the
  // field lets through.
  const qint64 parsedPriority = trimText(priority_->text()).toLongLong(&whole);
  Json body = Json::object();
  body["name"] = name.toStdString();
  body["scope_type"] = scopeType_.toStdString();
  // The check above has made sure that a product is chosen. For the scope "all" the key
  // scope_value is left out of the body.
  if (scopeType_ == QLatin1String("product")) body["scope_value"] = scopeValue_->toStdString();
  if (scopeType_ == QLatin1String("category")) body["scope_value"] = category.toStdString();
  body["discount_type"] = discountType_.toStdString();
  body["discount_value"] = *value;
  body["starts_at"] = startsAt;
  body["ends_at"] = endsAt;
  // The key is present in every body, with null standing for all branches.
  body["branch_id"] = branchId_ ? Json(branchId_->toStdString()) : Json();
  // A priority that does not read as a whole number is sent as 0 instead of being refused.
  body["priority"] = whole ? parsedPriority : 0;
  return body;
}

// Sends the form once its checks have passed. A failed check returns before the buttons are
// locked, so nothing has to be undone.
QCoro::Task<void> PromotionFormSheet::submit() {
  const QPointer<PromotionFormSheet> self(this);
  std::optional<Json> body = buildBody();
  if (!body) co_return;
  // Stays none for a new promotion, which is how savePromotion is told that there is no existing
  // one to change.
  std::optional<QString> editingId;
  if (isEdit()) editingId = editing_->id;
  setSubmitting(true);
  // A refusal is only noted inside the try block and shown further down, once the form is known to
  // exist still.
  std::function<QString(bool)> refused;
  try {
    // Named, not a temporary: a temporary in a co_await expression is destroyed twice by this compiler.
    QCoro::Task<bool> saving = savePromotion(container_, std::move(editingId), std::move(*body));
    if (!co_await std::move(saving)) {
      refused = [](bool bengali) { return trEnBn(bengali, QStringLiteral("Sign in required."), QStringLiteral("সাইন ইন করতে হবে।")); };
    }
  } catch (const PromotionsApiException &failure) {
    // The server's own words, in whatever language it wrote them.
    refused = [message = failure.message()](bool) { return message; };
  }
  if (!self) co_return;
  // The buttons are released before the outcome is handled, so after a refusal the user can
  // correct the fields, which keep their contents, and send again.
  setSubmitting(false);
  if (refused) {
    showError(refused);
    co_return;
  }
  close_(true);
}

// Answers true after a save and false after Cancel. The container is captured by reference and has
// to outlive the modal, while the promotion is moved into the builder and does not depend on the
// caller.
QCoro::Task<std::optional<bool>> openPromotionForm(QWidget *context, ProviderContainer &container, std::optional<PromotionAdmin> editing) {
  AppModalSheetOptions options;
  options.backgroundColor = ColorToken::surface;
  options.scrollableContent = true;
  return showAppModalSheet<bool>(
      context,
      [&container, editing = std::move(editing)](ModalRoute<bool> &route) -> QWidget * {
        return new PromotionFormSheet(container, editing, [&route](bool saved) { route.close(saved); }, route.context());
      },
      options);
}

}  // namespace tavro
