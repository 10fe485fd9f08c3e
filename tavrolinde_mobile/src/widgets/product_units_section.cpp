#include "tavrolinde_mobile/src/widgets/product_units_section.h"

#include "tavrolinde_mobile/src/db/repository_providers.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/unit_labels.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/accessible_heading.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QComboBox>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

QLabel *unitsText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                  std::optional<int> weight = std::nullopt) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

// The status condition and draft condition of a state chip.
std::pair<std::optional<QString>, std::optional<bool>> registerStateFilter(const QString &state) {
  if (state == QLatin1String("all")) return {std::nullopt, std::nullopt};
  if (state == QLatin1String("in_stock")) return {QStringLiteral("in_stock"), false};
  if (state == QLatin1String("draft")) return {QStringLiteral("in_stock"), true};
  return {state, std::nullopt};
}

QString registerMoney(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(options);
}

// A tile that opens the unit's dossier when clicked outside its buttons.
class RegisterUnitTile final : public TonePanel {
 public:
  RegisterUnitTile(std::function<void()> onTap, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), onTap_(std::move(onTap)) {
    if (onTap_) setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

QComboBox *registerScope(const QString &name, const QString &label, QWidget *parent, QVBoxLayout *&box) {
  box = new QVBoxLayout;
  box->setSpacing(2);
  box->addWidget(unitsText(label, kitTextTheme().labelSmall, ColorToken::fgMuted, parent));
  auto *combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("units-scope-") + name);
  box->addWidget(combo);
  return combo;
}

}  // namespace

ProductUnitsPage loadProductUnitsPage(const ProductUnitRepository &repository, const QString &productId,
                                      const UnitsRegisterQuery &query) {
  ProductUnitsPage page;
  page.counts = repository.stateCountsForProduct(productId, query.condition, query.usedOnly);
  const auto [status, draft] = registerStateFilter(query.state);
  page.units = repository.unitsForProductPage(productId, query.condition, draft,
                                              qint64(std::max(1, query.page) - 1) * ProductUnitRepository::kPageSize,
                                              status, query.usedOnly);
  return page;
}

const QStringList &ProductUnitsSection::stateKeys() {
  static const QStringList keys{QStringLiteral("all"),     QStringLiteral("in_stock"), QStringLiteral("draft"),
                                QStringLiteral("sold"),    QStringLiteral("rma_out"),  QStringLiteral("returned"),
                                QStringLiteral("written_off")};
  return keys;
}

QString ProductUnitsSection::stateLabel(const QString &key, bool bn) { return unitStateLabel(key, bn); }

QString ProductUnitsSection::identifierText(const ProductUnit &unit, bool bn) {
  const QString imei = unit.imei.value_or(QString()).trimmed();
  if (!imei.isEmpty()) return QStringLiteral("IMEI: ") + imei;
  const QString serial = unit.serialNo.value_or(QString()).trimmed();
  if (!serial.isEmpty()) return trEnBn(bn, QStringLiteral("Serial"), QStringLiteral("সিরিয়াল")) + QStringLiteral(": ") + serial;
  return trEnBn(bn, QStringLiteral("Unknown device"), QStringLiteral("অজানা ডিভাইস"));
}

ProductUnitsSection::ProductUnitsSection(ProviderContainer &container, const Product &product, ProductUnitsSectionHooks hooks,
                                         QWidget *parent)
    : QWidget(parent), container_(container), product_(product), hooks_(std::move(hooks)) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  rebuild();
  // The tenant id behind the units' own photos is known only once the token is read.
  watch(this, container_, activeViraroziIdProvider, [this](const AsyncValue<std::optional<QString>> &tenant) {
    if (tenant.hasValue() && tenant.value()) rebuild();
  });
}

void ProductUnitsSection::setQuery(const UnitsRegisterQuery &query) {
  query_ = query;
  query_.page = std::max(1, query_.page);
  rebuild();
}

void ProductUnitsSection::setState(const QString &state) {
  UnitsRegisterQuery next = query_;
  next.state = state;
  next.page = 1;
  setQuery(next);
}

void ProductUnitsSection::setPage(int page) {
  UnitsRegisterQuery next = query_;
  next.page = page;
  setQuery(next);
}

void ProductUnitsSection::refresh() {
  rebuild();
  container_.invalidate(productDetailProvider(product_.id));
}

UnitsChangedCallback ProductUnitsSection::refreshCallback() {
  QPointer<ProductUnitsSection> self(this);
  return [self]() -> QCoro::Task<void> {
    if (self) self->refresh();
    co_return;
  };
}

void ProductUnitsSection::rebuild() {
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  const bool bn = isBengaliContext(this);
  std::shared_ptr<ProductUnitRepository> repository;
  try {
    repository = container_.read(productUnitRepositoryProvider);
  } catch (const std::exception &) {
    // The store is not open yet: an empty register.
  }
  ProductUnitsPage loaded;
  std::optional<QString> failure;
  if (repository) {
    try {
      loaded = loadProductUnitsPage(*repository, product_.id, query_);
    } catch (const std::exception &error) {
      failure = humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn);
    }
  }
  const ProductUnitStateCounts &counts = loaded.counts;
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel *title = unitsText(trEnBn(bn, QStringLiteral("Units / devices (%1)"), QStringLiteral("ইউনিট / ডিভাইস (%1)"))
                                .arg(localizedInt(counts.all, bn)),
                            kitTextTheme().titleMedium, ColorToken::fg, content_, QFont::DemiBold);
  title->setObjectName(QStringLiteral("product-units-section-title"));
  markAccessibleHeading(title);
  column->addWidget(title);

  auto *chips = new QScrollArea(content_);
  chips->setFrameShape(QFrame::NoFrame);
  chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chips->setWidgetResizable(true);
  auto *chipRow = new QWidget(chips);
  auto *chipLine = new QHBoxLayout(chipRow);
  chipLine->setContentsMargins(0, 0, 0, 0);
  chipLine->setSpacing(6);
  for (const QString &key : stateKeys()) {
    const qint64 count = counts.forState(key);
    const bool selected = key == query_.state;
    auto *chip = new QPushButton(unitStateLabel(key, bn) + QChar(u' ') + localizedInt(count, bn), chipRow);
    chip->setObjectName(QStringLiteral("units-chip-") + unitStateLabel(key, false));
    chip->setCheckable(true);
    chip->setChecked(selected);
    chip->setEnabled(count != 0 || selected);
    chip->setProperty("variant", selected ? QStringLiteral("filled") : QStringLiteral("outlined"));
    if (!chip->isEnabled()) {
      auto *faded = new QGraphicsOpacityEffect(chip);
      faded->setOpacity(0.4);
      chip->setGraphicsEffect(faded);
    }
    connect(chip, &QPushButton::clicked, this, [this, key] { setState(key); });
    chipLine->addWidget(chip);
  }
  chipLine->addStretch(1);
  chips->setWidget(chipRow);
  chips->setFixedHeight(chipRow->sizeHint().height() + 4);
  column->addWidget(chips);

  auto *scopes = new QHBoxLayout;
  scopes->setSpacing(12);
  QVBoxLayout *sourceBox = nullptr;
  QComboBox *source = registerScope(QStringLiteral("Source"), trEnBn(bn, QStringLiteral("Source"), QStringLiteral("উৎস")), content_, sourceBox);
  source->addItem(trEnBn(bn, QStringLiteral("New + used"), QStringLiteral("নতুন + ব্যবহৃত")));
  source->addItem(trEnBn(bn, QStringLiteral("New stock"), QStringLiteral("নতুন স্টক")), false);
  source->addItem(trEnBn(bn, QStringLiteral("Used / trade-in"), QStringLiteral("ব্যবহৃত / ট্রেড-ইন")), true);
  source->setCurrentIndex(!query_.usedOnly ? 0 : (*query_.usedOnly ? 2 : 1));
  connect(source, &QComboBox::activated, this, [this, source](int index) {
    UnitsRegisterQuery next = query_;
    next.page = 1;
    next.usedOnly = index == 0 ? std::nullopt : std::optional<bool>(source->itemData(index).toBool());
    setQuery(next);
  });
  QVBoxLayout *conditionBox = nullptr;
  QComboBox *condition = registerScope(QStringLiteral("Condition"), trEnBn(bn, QStringLiteral("Condition"), QStringLiteral("অবস্থা")), content_, conditionBox);
  condition->addItem(trEnBn(bn, QStringLiteral("Any grade"), QStringLiteral("যেকোনো গ্রেড")));
  for (const char *code : {"brand_new", "like_new", "grade_a", "grade_b", "grade_c"}) {
    const QString key = QString::fromLatin1(code);
    condition->addItem(unitConditionLabel(key, bn).value_or(key), key);
    if (query_.condition == key) condition->setCurrentIndex(condition->count() - 1);
  }
  connect(condition, &QComboBox::activated, this, [this, condition](int index) {
    UnitsRegisterQuery next = query_;
    next.page = 1;
    next.condition = index == 0 ? std::nullopt : std::optional<QString>(condition->itemData(index).toString());
    setQuery(next);
  });
  scopes->addLayout(sourceBox, 1);
  scopes->addLayout(conditionBox, 1);
  column->addLayout(scopes);

  if (failure) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = *failure;
    setup.tone = EmptyTone::danger;
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    QPointer<ProductUnitsSection> self(this);
    setup.action = [self] {
      if (self) QMetaObject::invokeMethod(self, [self] { if (self) self->rebuild(); }, Qt::QueuedConnection);
    };
    auto *failed = new EmptyState(std::move(setup), content_);
    failed->setObjectName(QStringLiteral("product-units-section-failed"));
    if (failed->actionButton()) failed->actionButton()->setObjectName(QStringLiteral("product-units-section-retry"));
    column->addWidget(failed);
    return;
  }
  if (loaded.units.isEmpty()) {
    const bool narrowed = query_.state != QLatin1String("in_stock") || query_.usedOnly || query_.condition;
    const bool filteredEmpty = counts.all > 0 ? true : narrowed;
    const QString text = filteredEmpty
                             ? trEnBn(bn, QStringLiteral("No devices match these filters."), QStringLiteral("এই ফিল্টারে কোনো ডিভাইস নেই।"))
                             : trEnBn(bn, QStringLiteral("No units yet — use Add stock (IMEI/serial) to receive devices"),
                                      QStringLiteral("এখনও কোনো ইউনিট নেই — ডিভাইস গ্রহণ করতে \"স্টক যোগ করুন (IMEI/সিরিয়াল)\" ব্যবহার করুন।"));
    auto *box = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, content_);
    auto *boxLine = new QVBoxLayout(box);
    boxLine->setContentsMargins(16, 16, 16, 16);
    QLabel *empty = unitsText(text, kitTextTheme().bodyMedium, ColorToken::fgMuted, box);
    empty->setObjectName(QStringLiteral("product-units-section-empty"));
    empty->setWordWrap(true);
    boxLine->addWidget(empty);
    column->addWidget(box);
    return;
  }
  const bool canViewCosts = container_.read(canProvider(QStringLiteral("reports.view")));
  const bool canManage = container_.read(canProvider(QStringLiteral("inventory.manage")));
  for (const ProductUnit &unit : loaded.units) column->addWidget(buildTile(unit, bn, canViewCosts, canManage, content_));
  const qint64 total = counts.forState(query_.state);
  const int pages = total <= 0 ? 1 : int((total - 1) / ProductUnitRepository::kPageSize + 1);
  auto *pager = new QWidget(content_);
  pager->setObjectName(QStringLiteral("units-pager"));
  auto *pagerRow = new QHBoxLayout(pager);
  pagerRow->setContentsMargins(0, 0, 0, 0);
  auto *previous = new QPushButton(trEnBn(bn, QStringLiteral("Previous page"), QStringLiteral("আগের পৃষ্ঠা")), pager);
  previous->setObjectName(QStringLiteral("units-pager-previous"));
  previous->setEnabled(query_.page > 1);
  connect(previous, &QPushButton::clicked, this, [this] { setPage(query_.page - 1); });
  auto *next = new QPushButton(trEnBn(bn, QStringLiteral("Next page"), QStringLiteral("পরের পৃষ্ঠা")), pager);
  next->setObjectName(QStringLiteral("units-pager-next"));
  next->setEnabled(query_.page < pages);
  connect(next, &QPushButton::clicked, this, [this] { setPage(query_.page + 1); });
  const QString where = bn ? QStringLiteral("পৃষ্ঠা %1 / %2 · %3টি ডিভাইস")
                                 .arg(localizedInt(query_.page, true), localizedInt(pages, true), localizedInt(total, true))
                           : QStringLiteral("Page %1 of %2 · %3 devices").arg(query_.page).arg(pages).arg(total);
  pagerRow->addWidget(previous);
  QLabel *whereLabel = unitsText(where, kitTextTheme().bodySmall, ColorToken::fgMuted, pager);
  whereLabel->setObjectName(QStringLiteral("units-pager-text"));
  pagerRow->addWidget(whereLabel, 1, Qt::AlignCenter);
  pagerRow->addWidget(next);
  column->addWidget(pager);
}

QWidget *ProductUnitsSection::buildTile(const ProductUnit &unit, bool bn, bool canViewCosts, bool canManage, QWidget *parent) {
  QPointer<ProductUnitsSection> self(this);
  std::function<void()> onTap;
  if (hooks_.openDetail) {
    onTap = [self, unit] {
      if (self) self->hooks_.openDetail(self, unit, self->product_, self->refreshCallback());
    };
  }
  auto *tile = new RegisterUnitTile(std::move(onTap), parent);
  tile->setObjectName(QStringLiteral("product-unit-row-") + unit.id);
  auto *row = new QHBoxLayout(tile);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(10);

  ProductThumb::Setup thumb;
  thumb.side = 44;
  thumb.glyph = QStringLiteral("phone");
  thumb.imageUrl = unitPictureUrl(container_, unit);
  row->addWidget(new ProductThumb(container_, thumb, tile), 0, Qt::AlignTop);

  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  QLabel *id = unitsText(identifierText(unit, bn), kitTextTheme().bodyMedium, ColorToken::fg, tile, QFont::Bold);
  id->setObjectName(QStringLiteral("product-unit-identifier"));
  left->addWidget(id);
  if (const std::optional<QString> variant = unitVariantText(unit)) {
    QLabel *line = unitsText(*variant, kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
    line->setObjectName(QStringLiteral("product-unit-variant"));
    left->addWidget(line);
  }
  QStringList grade;
  if (const std::optional<QString> condition = unitConditionLabel(unit.conditionGrade, bn)) grade.append(*condition);
  if (unit.batteryHealthPct) {
    grade.append(trEnBn(bn, QStringLiteral("Battery "), QStringLiteral("ব্যাটারি ")) + localizedInt(*unit.batteryHealthPct, bn) + QChar(u'%'));
  }
  if (!grade.isEmpty()) left->addWidget(unitsText(grade.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, tile));
  if (unit.warrantyDays && *unit.warrantyDays > 0) {
    const QString warranty = bn ? QStringLiteral("ওয়ারেন্টি %1 দিন").arg(localizedInt(*unit.warrantyDays, true))
                                : QStringLiteral("Warranty %1 days").arg(*unit.warrantyDays);
    left->addWidget(unitsText(warranty, kitTextTheme().bodySmall, ColorToken::fgMuted, tile));
  }
  if (unit.receivedAt) {
    DhakaDateOptions options;
    options.locale = QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en"));
    left->addWidget(unitsText(trEnBn(bn, QStringLiteral("Received "), QStringLiteral("গৃহীত ")) + formatDhakaDate(*unit.receivedAt, options),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, tile));
  }
  row->addLayout(left, 1);

  auto *right = new QVBoxLayout;
  right->setSpacing(2);
  if (unit.sellingPriceMinor) {
    QLabel *price = unitsText(registerMoney(*unit.sellingPriceMinor, bn), kitTextTheme().bodyMedium, ColorToken::fg, tile, QFont::Bold);
    price->setAlignment(Qt::AlignRight);
    right->addWidget(price);
  }
  if (canViewCosts) {
    QLabel *cost = unitsText(trEnBn(bn, QStringLiteral("Cost "), QStringLiteral("ক্রয় ")) + unitCostText(unit, bn),
                             kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
    cost->setObjectName(QStringLiteral("product-unit-cost"));
    cost->setAlignment(Qt::AlignRight);
    right->addWidget(cost);
    if (const std::optional<QString> margin = unitMarginText(unit, bn)) {
      QLabel *line = unitsText(*margin, kitTextTheme().bodySmall, unitIsLosingMoney(unit) ? ColorToken::danger : ColorToken::success,
                               tile, QFont::DemiBold);
      line->setObjectName(QStringLiteral("product-unit-margin"));
      line->setAlignment(Qt::AlignRight);
      right->addWidget(line);
    }
  }
  const UnitStatusMeta meta = unitStatusMeta(unit, bn);
  auto *status = new TokenPill(tile);
  status->setObjectName(QStringLiteral("product-unit-status"));
  status->setLook({QString(), meta.tone, ColorToken::surfaceSunken});
  status->setText(meta.label);
  right->addWidget(status, 0, Qt::AlignRight);
  row->addLayout(right);

  if (canManage && unit.status == QLatin1String("in_stock") && hooks_.openEdit) {
    auto *edit = new QToolButton(tile);
    edit->setObjectName(QStringLiteral("product-unit-edit-") + unit.id);
    edit->setIcon(themedIcon(QStringLiteral("pencil"), ColorToken::fg, tile));
    edit->setToolTip(trEnBn(bn, QStringLiteral("Edit unit"), QStringLiteral("ইউনিট সম্পাদনা")));
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, [self, unit] {
      if (!self) return;
      UsedStockUnit row;
      row.unit = unit;
      row.productName = self->product_.name;
      row.productVariantLabel = self->product_.variantLabel;
      row.productListed = self->product_.listed;
      row.productStatus = self->product_.status;
      self->hooks_.openEdit(self, row, self->refreshCallback());
    });
    row->addWidget(edit, 0, Qt::AlignVCenter);
  }
  return tile;
}

}  // namespace tavro
