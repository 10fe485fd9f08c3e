/*
 * Turns the inventory's figures into a list of chip specs and shows them as a row of filter
 * buttons that scrolls sideways. inventoryChipSpecs() decides which chips exist and what they
 * count, the InventoryFilterChips constructor builds a button for each, and a click passes the
 * chip's filter to the given callback. When the figures change, update() writes them into the
 * existing chips if the set of chips is still the same, and otherwise returns false so that the
 * caller can build a new strip. Selection and badge colours are carried by widget properties that
 * the strip's single style sheet reads.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_chips_p.h"

#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <tuple>

namespace tavro {

namespace {

// Room for a chip of 30 pixels and the row's margins of 2 above and below, 34 in all, with a
// little to spare.
constexpr int kChipRowHeight = 36;

// The tone a count badge is drawn in, as the value of its "tone" property.
QString chipToneName(const std::optional<ColorToken> &tone) {
  // Even a badge without a tone gets a value, because the sheet's general badge rule matches only
  // labels that have the property.
  if (!tone) return QStringLiteral("plain");
  switch (*tone) {
    case ColorToken::warning: return QStringLiteral("warning");
    case ColorToken::danger: return QStringLiteral("danger");
    case ColorToken::info: return QStringLiteral("info");
    case ColorToken::success: return QStringLiteral("success");
    default: return QStringLiteral("plain");
  }
}

// Every chip and badge of the strip is styled by the strip's one style sheet, through the chips' "selected"
// and the badges' "tone" properties: a sheet per chip made each rebuild of the strip parse a dozen sheets.
QString chipStripStyle(const ViraroziColors &colors) {
  const auto c = [&](ColorToken token) { return cssColor(colors, token); };
  QString sheet = QStringLiteral(
                      "#inventory-filter-chips, #inventory-filter-chips-strip { background: %1; }"
                      " #inventory-filter-chips QPushButton { background: %2; border: 1px solid %3; border-radius: 15px; min-height: 0; padding: 0; }"
                      " #inventory-filter-chips QPushButton[selected=\"true\"] { background: %4; border: 1px solid %5; }"
                      " #inventory-filter-chips QLabel { color: %6; background: transparent; }"
                      " #inventory-filter-chips QPushButton[selected=\"true\"] QLabel { color: %7; }"
                      " #inventory-filter-chips QLabel[tone] { border-radius: 8px; padding: 0 6px; background: %8; }"
                      " #inventory-filter-chips QPushButton[selected=\"true\"] QLabel[tone=\"plain\"] { background: %4; }")
                      .arg(c(ColorToken::bg), c(ColorToken::surface), c(ColorToken::border), c(ColorToken::accentSubtle),
                           c(ColorToken::accent), c(ColorToken::fgMuted), c(ColorToken::accentStrong), c(ColorToken::surfaceSunken));
  // Each tone needs both selectors. The rule that colours the labels of a selected chip is more
  // specific than a plain badge rule, so without the second selector a badge would lose its own
  // text colour once its chip is selected.
  for (const auto &[name, fg, bg] : {std::tuple{"warning", ColorToken::warning, ColorToken::warningSubtle},
                                     std::tuple{"danger", ColorToken::danger, ColorToken::dangerSubtle},
                                     std::tuple{"info", ColorToken::info, ColorToken::infoSubtle},
                                     std::tuple{"success", ColorToken::success, ColorToken::successSubtle}}) {
    sheet += QStringLiteral(" #inventory-filter-chips QLabel[tone=\"%1\"], #inventory-filter-chips QPushButton[selected=\"true\"] QLabel[tone=\"%1\"]"
                            " { color: %2; background: %3; }")
                 .arg(QLatin1String(name), cssTextColor(colors, fg, bg), c(bg));
  }
  return sheet;
}

// Builds one chip as a button without text of its own, holding a label and, if the spec has a
// count, a badge. A count of 0 still gets a badge; only an absent count leaves it out.
QPushButton *countChip(const InventoryChipSpec &spec, bool selected, bool bengali, QWidget *parent) {
  auto *chip = new QPushButton(parent);
  chip->setObjectName(spec.key);
  chip->setProperty("selected", selected);
  // A chip without a filter has nothing to apply, so it is disabled and only reports its number.
  chip->setEnabled(spec.filter.has_value());
  chip->setCursor(Qt::PointingHandCursor);
  chip->setAccessibleName(spec.label);
  auto *row = new QHBoxLayout(chip);
  // With a badge the right margin is halved to 6, since the badge brings 6 pixels of padding of
  // its own.
  row->setContentsMargins(12, 4, spec.count ? 6 : 12, 4);
  row->setSpacing(6);
  auto *label = new QLabel(spec.label, chip);
  label->setFont(kitFont(kitTextTheme().labelMedium));
  row->addWidget(label);
  if (spec.count) {
    const QString n = QString::number(*spec.count);
    auto *badge = new QLabel(bengali ? toBnDigits(n) : n, chip);
    badge->setObjectName(spec.key + QStringLiteral("-count"));
    badge->setProperty("tone", chipToneName(spec.tone));
    QFont bold = kitFont(kitTextTheme().labelSmall);
    bold.setBold(true);
    badge->setFont(bold);
    row->addWidget(badge);
  }
  chip->setFixedHeight(30);
  // QPushButton works out its width from its own text, which is empty here, so the width the label
  // and badge need is set by hand.
  chip->setMinimumWidth(row->sizeHint().width());
  return chip;
}

}  // namespace

// Needs a snapshot, which is read without a test. The low, out-of-stock and serialized counts
// cover only the products in that snapshot, while "All" prefers the snapshot's total: with 50
// products held, 3 of them out of stock, and a total of 500, the chips read 500 and 3.
QList<InventoryChipSpec> inventoryChipSpecs(const InventoryChipInputs &in) {
  const bool bn = in.bengali;
  const QList<inventory::Product> &products = in.snapshot->products;
  qint64 out = 0, serialized = 0;
  for (const inventory::Product &p : products) {
    // A product whose stock is not tracked does not count as out of stock, even at 0.
    if (p.stockTracked && p.stockOnHand == 0) ++out;
    if (p.inventoryMode == QLatin1String("serialized")) ++serialized;
  }
  QList<InventoryChipSpec> chips;
  chips.append({QStringLiteral("inventory-filter-chip-all"), InventoryFilter::all, trEnBn(bn, QStringLiteral("All"), QStringLiteral("সব")),
                in.snapshot->total.value_or(products.size()), std::nullopt});
  chips.append({QStringLiteral("inventory-filter-chip-instock"), InventoryFilter::inStock,
                trEnBn(bn, QStringLiteral("In stock"), QStringLiteral("স্টকে আছে")), std::nullopt, std::nullopt});
  chips.append({QStringLiteral("inventory-filter-chip-lowstock"), InventoryFilter::lowStock,
                trEnBn(bn, QStringLiteral("Low stock"), QStringLiteral("স্টক কম")), lowStockNudgeCount(products), ColorToken::warning});
  chips.append({QStringLiteral("inventory-filter-chip-outofstock"), InventoryFilter::outOfStock,
                trEnBn(bn, QStringLiteral("Out of stock"), QStringLiteral("স্টক শেষ")), out, ColorToken::danger});
  // Chips that depend on a condition change the length of the list when the condition flips, which
  // makes update() refuse it.
  if (in.hasExpiry) {
    chips.append({QStringLiteral("inventory-filter-chip-expiringsoon"), InventoryFilter::expiringSoon,
                  trEnBn(bn, QStringLiteral("Expiring soon"), QStringLiteral("মেয়াদ শেষ হচ্ছে")), std::nullopt, std::nullopt});
    chips.append({QStringLiteral("inventory-filter-chip-expired"), InventoryFilter::expired,
                  trEnBn(bn, QStringLiteral("Expired"), QStringLiteral("মেয়াদোত্তীর্ণ")), std::nullopt, std::nullopt});
  }
  chips.append({QStringLiteral("inventory-filter-chip-recalled"), InventoryFilter::recalled,
                trEnBn(bn, QStringLiteral("Recalled"), QStringLiteral("রিকল")), std::nullopt, std::nullopt});
  if (in.hasDuplicates) {
    chips.append({QStringLiteral("inventory-filter-duplicates"), InventoryFilter::duplicates,
                  trEnBn(bn, QStringLiteral("Duplicates"), QStringLiteral("ডুপ্লিকেট")), std::nullopt, std::nullopt});
  }
  // This chip has no filter and exists for its number alone, so it is left out at 0.
  if (in.isGadget && serialized > 0) {
    chips.append({QStringLiteral("inventory-filter-chip-serialized"), std::nullopt,
                  trEnBn(bn, QStringLiteral("Serialized"), QStringLiteral("সিরিয়ালকৃত")), serialized, ColorToken::info});
  }
  return chips;
}

InventoryFilterChips::InventoryFilterChips(const QList<InventoryChipSpec> &chips, InventoryFilter current,
                                           std::function<void(InventoryFilter)> apply, bool bengali, QWidget *parent)
    : QScrollArea(parent), bengali_(bengali) {
  setObjectName(QStringLiteral("inventory-filter-chips"));
  setFrameShape(QFrame::NoFrame);
  // The row scrolls sideways on a narrow window: the bar shows whenever chips lie beyond the edge.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  auto *strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("inventory-filter-chips-strip"));
  bindStyleSheet(this, chipStripStyle);
  auto *row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(8);
  for (const InventoryChipSpec &spec : chips) {
    QPushButton *chip = countChip(spec, spec.filter && *spec.filter == current, bengali, strip);
    if (spec.filter) {
      const InventoryFilter filter = *spec.filter;
      connect(chip, &QPushButton::clicked, this, [apply, filter] { apply(filter); });
    }
    row->addWidget(chip);
    // The label is found as the first QLabel of the chip, so countChip() must create it before the
    // badge; the badge is found by its name. Both are kept so that update() can reach them without
    // searching again.
    shown_.append({spec, chip, chip->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly),
                   spec.count ? chip->findChild<QLabel *>(spec.key + QStringLiteral("-count"), Qt::FindDirectChildrenOnly) : nullptr});
  }
  row->addStretch(1);
  setWidget(strip);
  fitHeight();
}

void InventoryFilterChips::resizeEvent(QResizeEvent *event) {
  QScrollArea::resizeEvent(event);
  fitHeight();
}

// Adds room for the scroll bar only while the chips are wider than the view: a strip of 700 in a
// view of 500 gets 36 plus the bar, in a view of 800 just 36. Setting the height causes another
// resize, which comes back here, so the comparison ends the cycle. The minimum is compared too,
// because the height may match by chance before it has been fixed.
void InventoryFilterChips::fitHeight() {
  const bool scrolls = widget() && widget()->sizeHint().width() > width();
  const int height = kChipRowHeight + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
  if (this->height() != height || minimumHeight() != height) setFixedHeight(height);
}

// Works in two passes: all chips are compared before the first one is touched, so a false result
// means the strip is unchanged.
bool InventoryFilterChips::update(const QList<InventoryChipSpec> &chips, InventoryFilter current) {
  if (chips.size() != shown_.size()) return false;
  for (qsizetype i = 0; i < chips.size(); ++i) {
    const InventoryChipSpec &was = shown_[i].spec;
    const InventoryChipSpec &now = chips[i];
    // These parts are settled when a chip is built: the click handler holds the filter, the badge
    // holds the tone, and a badge exists only if there was a count. A changed number is fine, so
    // "Low stock" going from 3 to 0 is updated in place, while a count that appears or disappears
    // is not.
    if (now.key != was.key || now.filter != was.filter || now.tone != was.tone || now.count.has_value() != was.count.has_value()) return false;
  }
  for (qsizetype i = 0; i < chips.size(); ++i) {
    Shown &shown = shown_[i];
    const InventoryChipSpec &spec = chips[i];
    shown.label->setText(spec.label);
    shown.chip->setAccessibleName(spec.label);
    if (shown.badge) {
      const QString n = QString::number(*spec.count);
      shown.badge->setText(bengali_ ? toBnDigits(n) : n);
    }
    shown.spec = spec;
    // A longer number, such as 9 becoming 10, needs a wider chip.
    if (shown.chip->layout()) shown.chip->setMinimumWidth(shown.chip->layout()->sizeHint().width());
    const bool selected = spec.filter && *spec.filter == current;
    // Restyling is the costly step and is skipped when the selection is the same. It has to come
    // last in the loop, since the text and the stored spec must be updated for every chip.
    if (shown.chip->property("selected").toBool() == selected) continue;
    shown.chip->setProperty("selected", selected);
    // The strip's sheet styles the chip and its labels by the property: both are styled again.
    QList<QWidget *> parts = shown.chip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    parts.append(shown.chip);
    for (QWidget *part : std::as_const(parts)) {
      part->style()->unpolish(part);
      part->style()->polish(part);
      part->update();
    }
  }
  // New texts can push the row past the edge or back inside it, with no resize of the strip to
  // notice it.
  fitHeight();
  return true;
}

}  // namespace tavro
