/*
 * Shows a product's units page by page, filtered by state, source and condition. The filters and
 * the pager change a copy of the query and pass it to setQuery(), which leads to rebuild(): that
 * reads the store into loaded_ or failure_, and retell() then puts the outcome on the widgets. A
 * language switch calls retell() alone, so it has to get by with what was last read. The frame is
 * built before the first rebuild(), and tiles are refilled with other units, so their handlers
 * look up the unit at the moment of the click.
 */
#include "tavrolinde_mobile/src/widgets/product_units_section.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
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
#include "tavrolinde_shared/src/widgets/page_body.h"

#include <QComboBox>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Plain text is forced because QLabel otherwise guesses the format, and a serial or variant that
// looks like markup would be shown as such.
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
  // A draft is a unit in stock with the draft flag set, so two chips share one status: "in_stock"
  // gives {in_stock, false} and "draft" gives {in_stock, true}. Any other key is used as the
  // status itself with no draft condition, so "sold" gives {sold, none}.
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

}  // namespace

// One unit of the page: it opens the unit's dossier when clicked outside its buttons. A chip or page change
// shows other units on the same tiles, so the register makes its tiles once rather than a page of widgets
// each time.
class RegisterUnitTile final : public TonePanel {
 public:
  using OnUnit = std::function<void(const ProductUnit &)>;

  // Lays out empty labels; showUnit() has to run before the tile is shown. With an empty onTap the
  // tile stays a plain panel, with neither the hand cursor nor the button role.
  RegisterUnitTile(ProviderContainer &container, OnUnit onTap, OnUnit onEdit, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), container_(container), onTap_(std::move(onTap)) {
    if (onTap_) {
      // A unit a tap opens is a button to a screen reader, named by what the row shows.
      announceAsButton(this, [this] {
        if (onTap_) onTap_(unit_);
      });
      setCursor(Qt::PointingHandCursor);
    }
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(12, 8, 12, 8);
    row_->setSpacing(10);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    id_ = unitsText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, this, QFont::Bold);
    id_->setObjectName(QStringLiteral("product-unit-identifier"));
    variant_ = unitsText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    variant_->setObjectName(QStringLiteral("product-unit-variant"));
    grade_ = unitsText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    warranty_ = unitsText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    received_ = unitsText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    for (QLabel *label : {id_, variant_, grade_, warranty_, received_}) left->addWidget(label);
    row_->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    price_ = unitsText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, this, QFont::Bold);
    cost_ = unitsText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    cost_->setObjectName(QStringLiteral("product-unit-cost"));
    margin_ = unitsText(QString(), kitTextTheme().bodySmall, ColorToken::success, this, QFont::DemiBold);
    margin_->setObjectName(QStringLiteral("product-unit-margin"));
    for (QLabel *label : {price_, cost_, margin_}) {
      label->setAlignment(Qt::AlignRight);
      right->addWidget(label);
    }
    status_ = new TokenPill(this);
    status_->setObjectName(QStringLiteral("product-unit-status"));
    right->addWidget(status_, 0, Qt::AlignRight);
    row_->addLayout(right);
    edit_ = new QToolButton(this);
    edit_->setIcon(themedIcon(QStringLiteral("pencil"), ColorToken::fg, this));
    edit_->setAutoRaise(true);
    // Passes the unit shown at the time of the click, not the one the tile was first made for.
    connect(edit_, &QToolButton::clicked, this, [this, onEdit = std::move(onEdit)] {
      if (onEdit) onEdit(unit_);
    });
    row_->addWidget(edit_, 0, Qt::AlignVCenter);
  }

  // Sets or hides each part of the tile, because the labels may still hold the texts of another
  // unit. A field added to the tile needs the same treatment, or it would show the previous unit's
  // value.
  void showUnit(const ProductUnit &unit, bool bn, bool canViewCosts, bool canEdit) {
    unit_ = unit;
    setObjectName(QStringLiteral("product-unit-row-") + unit.id);
    const std::optional<QString> picture = unitPictureUrl(container_, unit);
    // A thumbnail takes its address when it is made, so another picture needs a new thumbnail,
    // while the same picture keeps the old one. The test for null is needed the first time: a unit
    // without a picture compares equal to the empty picture_, and no thumbnail would be made.
    if (!thumb_ || picture != picture_) {
      delete thumb_;
      ProductThumb::Setup thumb;
      thumb.side = 44;
      thumb.glyph = QStringLiteral("phone");
      thumb.imageUrl = picture;
      thumb_ = new ProductThumb(container_, thumb, this);
      row_->insertWidget(0, thumb_, 0, Qt::AlignTop);
      picture_ = picture;
    }
    id_->setText(ProductUnitsSection::identifierText(unit, bn));
    const std::optional<QString> variant = unitVariantText(unit);
    showText(variant_, variant);
    // Condition and battery share one line; with just one of them there is no separator, and with
    // neither the line is hidden.
    QStringList grade;
    if (const std::optional<QString> condition = unitConditionLabel(unit.conditionGrade, bn)) grade.append(*condition);
    if (unit.batteryHealthPct) {
      grade.append(trEnBn(bn, QStringLiteral("Battery "), QStringLiteral("ব্যাটারি ")) + localizedInt(*unit.batteryHealthPct, bn) + QChar(u'%'));
    }
    showText(grade_, grade.isEmpty() ? std::nullopt : std::optional<QString>(grade.join(QStringLiteral(" · "))));
    std::optional<QString> warranty;
    // Zero or fewer days counts as no warranty, the same as a missing value.
    if (unit.warrantyDays && *unit.warrantyDays > 0) {
      warranty = bn ? QStringLiteral("ওয়ারেন্টি %1 দিন").arg(localizedInt(*unit.warrantyDays, true))
                    : QStringLiteral("Warranty %1 days").arg(*unit.warrantyDays);
    }
    showText(warranty_, warranty);
    std::optional<QString> received;
    if (unit.receivedAt) {
      DhakaDateOptions options;
      options.locale = QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en"));
      received = trEnBn(bn, QStringLiteral("Received "), QStringLiteral("গৃহীত ")) + formatDhakaDate(*unit.receivedAt, options);
    }
    showText(received_, received);
    showText(price_, unit.sellingPriceMinor ? std::optional<QString>(registerMoney(*unit.sellingPriceMinor, bn)) : std::nullopt);
    showText(cost_, canViewCosts ? std::optional<QString>(trEnBn(bn, QStringLiteral("Cost "), QStringLiteral("ক্রয় ")) + unitCostText(unit, bn))
                                 : std::nullopt);
    // The margin falls under the same right as the cost, since the cost could be worked out from
    // the price and the margin.
    const std::optional<QString> margin = canViewCosts ? unitMarginText(unit, bn) : std::nullopt;
    if (margin) {
      const ColorToken tone = unitIsLosingMoney(unit) ? ColorToken::danger : ColorToken::success;
      // The colour is bound again only when the tone changes, so refilling a tile with another
      // profitable unit leaves the binding alone.
      if (tone != marginTone_) {
        bindTextColor(margin_, tone);
        marginTone_ = tone;
      }
    }
    showText(margin_, margin);
    const UnitStatusMeta meta = unitStatusMeta(unit, bn);
    status_->setLook({QString(), meta.tone, ColorToken::surfaceSunken});
    status_->setText(meta.label);
    // The names of the tile and its button carry the unit's id, so they have to move along with
    // the unit on a reused tile.
    edit_->setObjectName(QStringLiteral("product-unit-edit-") + unit.id);
    edit_->setToolTip(trEnBn(bn, QStringLiteral("Edit unit"), QStringLiteral("ইউনিট সম্পাদনা")));
    edit_->setVisible(canEdit);
  }

 protected:
  // Acts on the release and only inside the tile, so a press can be called off by dragging away.
  // The edit button handles its own clicks, which therefore do not open the dossier as well.
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_(unit_);
  }

 private:
  // A hidden label takes no room in the layout, so the lines below move up. Its old text stays in
  // place, which does no harm while it is hidden.
  static void showText(QLabel *label, const std::optional<QString> &text) {
    if (text) label->setText(*text);
    label->setVisible(text.has_value());
  }

  ProviderContainer &container_;
  OnUnit onTap_;
  // The unit shown now, kept as a copy so that the handlers do not depend on the page it came
  // from.
  ProductUnit unit_;
  QHBoxLayout *row_ = nullptr;
  ProductThumb *thumb_ = nullptr;
  std::optional<QString> picture_;
  QLabel *id_ = nullptr;
  QLabel *variant_ = nullptr;
  QLabel *grade_ = nullptr;
  QLabel *warranty_ = nullptr;
  QLabel *received_ = nullptr;
  QLabel *price_ = nullptr;
  QLabel *cost_ = nullptr;
  QLabel *margin_ = nullptr;
  // Must match the colour the constructor gives margin_; otherwise the first showUnit() could skip
  // a binding that is needed.
  ColorToken marginTone_ = ColorToken::success;
  TokenPill *status_ = nullptr;
  QToolButton *edit_ = nullptr;
};

namespace {

// Hands back three things: the combo box as the result, the caption and the layout through the
// references. The caption is kept because retell() fills it in, and the layout because the caller
// places it in the row.
QComboBox *registerScope(const QString &name, QLabel *&label, QWidget *parent, QVBoxLayout *&box) {
  box = new QVBoxLayout;
  box->setSpacing(2);
  label = unitsText(QString(), kitTextTheme().labelSmall, ColorToken::fgMuted, parent);
  box->addWidget(label);
  auto *combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("units-scope-") + name);
  box->addWidget(combo);
  return combo;
}

// The order fixes the entries of the condition box: code i is entry i + 1, as entry 0 means any
// grade. Both buildFrame() and retell() count on this.
const char *const kConditionCodes[] = {"brand_new", "like_new", "grade_a", "grade_b", "grade_c"};

}  // namespace

// The counts are read without the state, since each chip needs its own number, but with the
// condition and the source, so they agree with the units listed. Exceptions from the repository
// pass through to rebuild().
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

// The order is that of the chips on screen, and retell() pairs chip i with key i, so the two lists
// have to stay the same length and order.
const QStringList &ProductUnitsSection::stateKeys() {
  static const QStringList keys{QStringLiteral("all"),     QStringLiteral("in_stock"), QStringLiteral("draft"),
                                QStringLiteral("sold"),    QStringLiteral("rma_out"),  QStringLiteral("returned"),
                                QStringLiteral("written_off")};
  return keys;
}

QString ProductUnitsSection::stateLabel(const QString &key, bool bn) { return unitStateLabel(key, bn); }

// Values are trimmed before the test, so an IMEI of blanks falls through to the serial, and blanks
// in both end at the unknown device text.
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
  // The frame has to come first, as rebuild() ends in retell(), which writes to its widgets.
  buildFrame();
  rebuild();
  // The tenant id behind the units' own photos is known only once the token is read.
  watch(this, container_, activeViraroziIdProvider, [this](const AsyncValue<std::optional<QString>> &tenant) {
    // Without a tenant id there is nothing new to show, so loading, failed and empty values are
    // passed over.
    if (tenant.hasValue() && tenant.value()) rebuild();
  });
  // A language switched while the register shows: its texts turn to it with the filters and page kept, telling
  // what was read again rather than reading the store again.
  watchLocale(this, [this] { retell(); });
}

void ProductUnitsSection::buildFrame() {
  // The title, chips, choices, tiles and pager are made once; each query redraws their texts.
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  title_ = unitsText(QString(), kitTextTheme().titleMedium, ColorToken::fg, this, QFont::DemiBold);
  title_->setObjectName(QStringLiteral("product-units-section-title"));
  markAccessibleHeading(title_);
  column_->addWidget(title_);

  auto *chips = new QScrollArea(this);
  chips->setFrameShape(QFrame::NoFrame);
  chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chips->setWidgetResizable(true);
  auto *chipRow = new QWidget(chips);
  auto *chipLine = new QHBoxLayout(chipRow);
  chipLine->setContentsMargins(0, 0, 0, 0);
  chipLine->setSpacing(6);
  for (const QString &key : stateKeys()) {
    auto *chip = new QPushButton(unitStateLabel(key, false) + QStringLiteral(" 0"), chipRow);
    // Named by the English label, so the object name stays the same in both languages.
    chip->setObjectName(QStringLiteral("units-chip-") + unitStateLabel(key, false));
    chip->setCheckable(true);
    // A click on the chosen chip unchecks it in Qt's own handling; the retell() that follows
    // checks it again, so one chip stays selected.
    connect(chip, &QPushButton::clicked, this, [this, key] { setState(key); });
    chipLine->addWidget(chip);
    chips_.append(chip);
  }
  chipLine->addStretch(1);
  chips->setWidget(chipRow);
  // The page's ground shows under the chips (the view fills the row it takes with the toolkit's grey).
  letPageGroundShow(chipRow);
  // Measured once from the starting texts, with 4 px to spare; the chips share one row that
  // scrolls sideways, so the height does not depend on their number.
  chips->setFixedHeight(chipRow->sizeHint().height() + 4);
  column_->addWidget(chips);

  auto *scopes = new QHBoxLayout;
  scopes->setSpacing(12);
  QVBoxLayout *sourceBox = nullptr;
  source_ = registerScope(QStringLiteral("Source"), sourceLabel_, this, sourceBox);
  // The entry for both sources carries no data and is known by its index 0; the other two carry
  // the value of usedOnly. The texts are empty until retell() writes them.
  source_->addItem(QString());
  source_->addItem(QString(), false);
  source_->addItem(QString(), true);
  // The signal activated comes from a choice by the user and not from setCurrentIndex(), so
  // retell() can set the box without starting another query.
  connect(source_, &QComboBox::activated, this, [this](int index) {
    UnitsRegisterQuery next = query_;
    // Here and in the other filters the page goes back to 1, since a page number from the wider
    // list may lie past the end of the narrower one.
    next.page = 1;
    next.usedOnly = index == 0 ? std::nullopt : std::optional<bool>(source_->itemData(index).toBool());
    setQuery(next);
  });
  QVBoxLayout *conditionBox = nullptr;
  condition_ = registerScope(QStringLiteral("Condition"), conditionLabel_, this, conditionBox);
  condition_->addItem(QString());
  for (const char *code : kConditionCodes) condition_->addItem(QString(), QString::fromLatin1(code));
  connect(condition_, &QComboBox::activated, this, [this](int index) {
    UnitsRegisterQuery next = query_;
    next.page = 1;
    next.condition = index == 0 ? std::nullopt : std::optional<QString>(condition_->itemData(index).toString());
    setQuery(next);
  });
  scopes->addLayout(sourceBox, 1);
  scopes->addLayout(conditionBox, 1);
  column_->addLayout(scopes);

  pager_ = new QWidget(this);
  pager_->setObjectName(QStringLiteral("units-pager"));
  auto *pagerRow = new QHBoxLayout(pager_);
  pagerRow->setContentsMargins(0, 0, 0, 0);
  previous_ = new QPushButton(pager_);
  previous_->setObjectName(QStringLiteral("units-pager-previous"));
  // The page is read from query_ at the time of the click, so the handler stays right after any
  // change of query.
  connect(previous_, &QPushButton::clicked, this, [this] { setPage(query_.page - 1); });
  next_ = new QPushButton(pager_);
  next_->setObjectName(QStringLiteral("units-pager-next"));
  connect(next_, &QPushButton::clicked, this, [this] { setPage(query_.page + 1); });
  where_ = unitsText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, pager_);
  where_->setObjectName(QStringLiteral("units-pager-text"));
  pagerRow->addWidget(previous_);
  pagerRow->addWidget(where_, 1, Qt::AlignCenter);
  pagerRow->addWidget(next_);
  column_->addWidget(pager_);
}

// The one way a filter or page change reaches query_. The page is raised to at least 1 here, while
// the upper end is kept by retell(), which disables the next button on the last page.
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

// For changes made to the units elsewhere: it reads the store again and also drops the cached
// detail of the product, which rebuild() alone would leave as it was.
void ProductUnitsSection::refresh() {
  rebuild();
  container_.invalidate(productDetailProvider(product_.id));
}

UnitsChangedCallback ProductUnitsSection::refreshCallback() {
  // The callback may be called after the section is gone, for example when a screen opened from a
  // tile outlives it; then it does nothing.
  QPointer<ProductUnitsSection> self(this);
  return [self]() -> QCoro::Task<void> {
    if (self) self->refresh();
    co_return;
  };
}

// Leaves either a loaded page or a failure, and in both cases ends in retell(). A repository that
// cannot be had is not a failure: both stay empty, and the register is shown as having no units.
void ProductUnitsSection::rebuild() {
  std::shared_ptr<ProductUnitRepository> repository;
  try {
    repository = container_.read(productUnitRepositoryProvider);
  } catch (const std::exception &) {
    // The store is not open yet: an empty register.
  }
  // Both are cleared before reading, so a failed read cannot leave the units of the query before
  // on screen.
  loaded_ = {};
  failure_.reset();
  if (repository) {
    try {
      loaded_ = loadProductUnitsPage(*repository, product_.id, query_);
    } catch (const std::exception &error) {
      // The raw text is kept and worded in retell(), so the message can follow a language switch
      // without another read.
      failure_ = QString::fromUtf8(error.what());
    }
  }
  retell();
}

// Can be called at any time after buildFrame(), and as often as needed, because it sets each
// widget from the state and does not build on its earlier look. After the title, chips and choices
// it ends in one of three ways: failure, empty notice, or tiles with the pager.
void ProductUnitsSection::retell() {
  const bool bn = isBengaliContext(this);
  const ProductUnitsPage &loaded = loaded_;
  const std::optional<QString> failure =
      failure_ ? std::optional<QString>(humanErrorText(ErrorValue(*failure_), bn)) : std::nullopt;
  const ProductUnitStateCounts &counts = loaded.counts;
  // This count ignores the chosen state but follows source and condition, so it changes with those
  // two choices and not with a chip.
  title_->setText(trEnBn(bn, QStringLiteral("Units / devices (%1)"), QStringLiteral("ইউনিট / ডিভাইস (%1)")).arg(localizedInt(counts.all, bn)));
  for (qsizetype i = 0; i < chips_.size(); ++i) {
    const QString &key = stateKeys().at(i);
    QPushButton *chip = chips_.at(i);
    const qint64 count = counts.forState(key);
    const bool selected = key == query_.state;
    chip->setText(unitStateLabel(key, bn) + QChar(u' ') + localizedInt(count, bn));
    chip->setChecked(selected);
    // A chip with nothing behind it cannot be pressed, but the selected one stays enabled at 0, so
    // the current state is not shown faded.
    chip->setEnabled(count != 0 || selected);
    const QString variant = selected ? QStringLiteral("filled") : QStringLiteral("outlined");
    if (chip->property("variant").toString() != variant) {
      chip->setProperty("variant", variant);
      // The theme's sheet picks the look by this property, read again only on a new polish.
      chip->style()->unpolish(chip);
      chip->style()->polish(chip);
      chip->update();
    }
    // An enabled chip should have no effect and a disabled one should have it, so unequal values
    // mean the look is already right. Enabled without effect is true != false and is skipped;
    // disabled without effect is false != false and goes on to get one.
    if (chip->isEnabled() != bool(chip->graphicsEffect())) continue;
    if (chip->isEnabled()) {
      // Qt deletes the effect when it is taken off, so there is nothing to free here.
      chip->setGraphicsEffect(nullptr);
    } else {
      auto *faded = new QGraphicsOpacityEffect(chip);
      faded->setOpacity(0.4);
      chip->setGraphicsEffect(faded);
    }
  }
  sourceLabel_->setText(trEnBn(bn, QStringLiteral("Source"), QStringLiteral("উৎস")));
  source_->setItemText(0, trEnBn(bn, QStringLiteral("New + used"), QStringLiteral("নতুন + ব্যবহৃত")));
  source_->setItemText(1, trEnBn(bn, QStringLiteral("New stock"), QStringLiteral("নতুন স্টক")));
  source_->setItemText(2, trEnBn(bn, QStringLiteral("Used / trade-in"), QStringLiteral("ব্যবহৃত / ট্রেড-ইন")));
  // The inverse of the activated handler: none is entry 0, false is entry 1 and true is entry 2.
  source_->setCurrentIndex(!query_.usedOnly ? 0 : (*query_.usedOnly ? 2 : 1));
  conditionLabel_->setText(trEnBn(bn, QStringLiteral("Condition"), QStringLiteral("অবস্থা")));
  condition_->setItemText(0, trEnBn(bn, QStringLiteral("Any grade"), QStringLiteral("যেকোনো গ্রেড")));
  int conditionIndex = 0;
  for (int i = 0; i < int(std::size(kConditionCodes)); ++i) {
    const QString key = QString::fromLatin1(kConditionCodes[i]);
    // A code without a label is shown as it is, so its entry does not become blank.
    condition_->setItemText(i + 1, unitConditionLabel(key, bn).value_or(key));
    if (query_.condition == key) conditionIndex = i + 1;
  }
  condition_->setCurrentIndex(conditionIndex);

  // The notice is made anew each time, since it may change between failure and empty. Hiding it
  // takes it off the screen at once, while the deletion waits for the event loop.
  if (notice_) {
    notice_->hide();
    notice_->deleteLater();
    notice_ = nullptr;
  }
  const auto showTiles = [&](qsizetype shown) {
    // Hides the tiles from index shown onwards and keeps them for a later, fuller page: with 8
    // tiles and 5 units, tiles 5 to 7 are hidden, and with 0 all are.
    for (qsizetype i = shown; i < tiles_.size(); ++i) tiles_.at(i)->hide();
  };
  // Has to come before the test for an empty page, because a failed read leaves the page empty too
  // and would otherwise be reported as having no units.
  if (failure) {
    showTiles(0);
    pager_->hide();
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = *failure;
    setup.tone = EmptyTone::danger;
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    QPointer<ProductUnitsSection> self(this);
    setup.action = [self] {
      // Queued, so that the rebuild, which does away with this notice and its button, runs after
      // the button's click has been fully handled. The pointer is tested again then, as the
      // section may have gone in the meantime.
      if (self) QMetaObject::invokeMethod(self, [self] { if (self) self->rebuild(); }, Qt::QueuedConnection);
    };
    auto *failed = new EmptyState(std::move(setup), this);
    failed->setObjectName(QStringLiteral("product-units-section-failed"));
    if (failed->actionButton()) failed->actionButton()->setObjectName(QStringLiteral("product-units-section-retry"));
    notice_ = failed;
    column_->addWidget(failed);
    return;
  }
  if (loaded.units.isEmpty()) {
    showTiles(0);
    pager_->hide();
    const bool narrowed = query_.state != QLatin1String("in_stock") || query_.usedOnly || query_.condition;
    // The count alone is not enough, as it is taken under the source and condition filters: a
    // grade that no unit has gives 0 although units exist, and narrowed then still picks the
    // filter text. The hint to add stock is left for a count of 0 with the state at in_stock and
    // no other filter.
    const bool filteredEmpty = counts.all > 0 ? true : narrowed;
    const QString text = filteredEmpty
                             ? trEnBn(bn, QStringLiteral("No devices match these filters."), QStringLiteral("এই ফিল্টারে কোনো ডিভাইস নেই।"))
                             : trEnBn(bn, QStringLiteral("No units yet — use Add stock (IMEI/serial) to receive devices"),
                                      QStringLiteral("এখনও কোনো ইউনিট নেই — ডিভাইস গ্রহণ করতে \"স্টক যোগ করুন (IMEI/সিরিয়াল)\" ব্যবহার করুন।"));
    auto *box = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, this);
    auto *boxLine = new QVBoxLayout(box);
    boxLine->setContentsMargins(16, 16, 16, 16);
    QLabel *empty = unitsText(text, kitTextTheme().bodyMedium, ColorToken::fgMuted, box);
    empty->setObjectName(QStringLiteral("product-units-section-empty"));
    empty->setWordWrap(true);
    boxLine->addWidget(empty);
    notice_ = box;
    column_->addWidget(box);
    return;
  }
  // Rights are read at each retell() and not watched, so a change of rights shows at the next one.
  const bool canViewCosts = container_.read(canProvider(QStringLiteral("reports.view")));
  const bool canManage = container_.read(canProvider(QStringLiteral("inventory.manage")));
  const int pagerIndex = column_->indexOf(pager_);
  for (qsizetype i = 0; i < loaded.units.size(); ++i) {
    if (i == tiles_.size()) {
      tiles_.append(makeTile());
      column_->insertWidget(pagerIndex + int(i), tiles_.last());
    }
    const ProductUnit &unit = loaded.units.at(i);
    // Editing needs three things at once: the right to manage inventory, a unit still in stock
    // (drafts included, as they share that status) and a caller that supplied the edit hook.
    tiles_.at(i)->showUnit(unit, bn, canViewCosts, canManage && unit.status == QLatin1String("in_stock") && bool(hooks_.openEdit));
    tiles_.at(i)->show();
  }
  showTiles(loaded.units.size());
  // The count of the chosen state was read under the same filters as the units, so it is the total
  // over the pages and not just of this one.
  const qint64 total = counts.forState(query_.state);
  // Rounds up without counting a full page twice. If kPageSize were 20, totals of 20 and 21 would
  // give 19 / 20 + 1 = 1 and 20 / 20 + 1 = 2 pages; a total of 0 still counts as one page, so the
  // pager does not read "1 of 0".
  const int pages = total <= 0 ? 1 : int((total - 1) / ProductUnitRepository::kPageSize + 1);
  previous_->setText(trEnBn(bn, QStringLiteral("Previous page"), QStringLiteral("আগের পৃষ্ঠা")));
  previous_->setEnabled(query_.page > 1);
  next_->setText(trEnBn(bn, QStringLiteral("Next page"), QStringLiteral("পরের পৃষ্ঠা")));
  next_->setEnabled(query_.page < pages);
  where_->setText(bn ? QStringLiteral("পৃষ্ঠা %1 / %2 · %3টি ডিভাইস")
                           .arg(localizedInt(query_.page, true), localizedInt(pages, true), localizedInt(total, true))
                     : QStringLiteral("Page %1 of %2 · %3 devices").arg(query_.page).arg(pages).arg(total));
  pager_->show();
}

RegisterUnitTile *ProductUnitsSection::makeTile() {
  QPointer<ProductUnitsSection> self(this);
  RegisterUnitTile::OnUnit onTap;
  // Without the hook the handler stays empty, and the tile takes that as the sign not to act as a
  // button.
  if (hooks_.openDetail) {
    onTap = [self](const ProductUnit &unit) {
      if (self) self->hooks_.openDetail(self, unit, self->product_, self->refreshCallback());
    };
  }
  RegisterUnitTile::OnUnit onEdit = [self](const ProductUnit &unit) {
    // The hook is tested again here, although retell() hides the button without it, because
    // calling an empty std::function throws.
    if (!self || !self->hooks_.openEdit) return;
    // The edit hook takes a unit together with facts about its product; the unit does not carry
    // them, so they are filled in from the section's product_.
    UsedStockUnit row;
    row.unit = unit;
    row.productName = self->product_.name;
    row.productVariantLabel = self->product_.variantLabel;
    row.productListed = self->product_.listed;
    row.productStatus = self->product_.status;
    self->hooks_.openEdit(self, row, self->refreshCallback());
  };
  return new RegisterUnitTile(container_, std::move(onTap), std::move(onEdit), this);
}

}  // namespace tavro
