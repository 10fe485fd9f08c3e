#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_chips.h"

#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace tavro {

namespace {

ColorToken subtleTone(ColorToken tone) {
  switch (tone) {
    case ColorToken::warning: return ColorToken::warningSubtle;
    case ColorToken::danger: return ColorToken::dangerSubtle;
    case ColorToken::info: return ColorToken::infoSubtle;
    case ColorToken::success: return ColorToken::successSubtle;
    default: return ColorToken::surfaceSunken;
  }
}

QPushButton *countChip(const InventoryChipSpec &spec, bool selected, bool bengali, QWidget *parent) {
  auto *chip = new QPushButton(parent);
  chip->setObjectName(spec.key);
  chip->setEnabled(spec.filter.has_value());
  chip->setCursor(Qt::PointingHandCursor);
  chip->setAccessibleName(spec.label);
  auto *row = new QHBoxLayout(chip);
  row->setContentsMargins(12, 4, spec.count ? 6 : 12, 4);
  row->setSpacing(6);
  auto *label = new QLabel(spec.label, chip);
  label->setFont(kitFont(kitTextTheme().labelMedium));
  bindTextColor(label, selected ? ColorToken::accentStrong : ColorToken::fgMuted);
  row->addWidget(label);
  if (spec.count) {
    const QString n = QString::number(*spec.count);
    auto *badge = new QLabel(bengali ? toBnDigits(n) : n, chip);
    badge->setObjectName(spec.key + QStringLiteral("-count"));
    QFont bold = kitFont(kitTextTheme().labelSmall);
    bold.setBold(true);
    badge->setFont(bold);
    const ColorToken fg = spec.tone ? *spec.tone : (selected ? ColorToken::accentStrong : ColorToken::fgMuted);
    const ColorToken bg = spec.tone ? subtleTone(*spec.tone) : (selected ? ColorToken::accentSubtle : ColorToken::surfaceSunken);
    bindStyleSheet(badge, [fg, bg](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 0 6px; }")
          .arg(cssColor(colors, fg), cssColor(colors, bg));
    });
    row->addWidget(badge);
  }
  const QString key = spec.key;
  bindStyleSheet(chip, [key, selected](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 15px; min-height: 0; padding: 0; }")
        .arg(key, cssColor(colors, selected ? ColorToken::accentSubtle : ColorToken::surface),
             cssColor(colors, selected ? ColorToken::accent : ColorToken::border));
  });
  chip->setFixedHeight(30);
  chip->setMinimumWidth(row->sizeHint().width());
  return chip;
}

}  // namespace

QList<InventoryChipSpec> inventoryChipSpecs(const InventoryChipInputs &in) {
  const bool bn = in.bengali;
  const QList<inventory::Product> &products = in.snapshot->products;
  qint64 out = 0, serialized = 0;
  for (const inventory::Product &p : products) {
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
  if (in.isGadget && serialized > 0) {
    chips.append({QStringLiteral("inventory-filter-chip-serialized"), std::nullopt,
                  trEnBn(bn, QStringLiteral("Serialized"), QStringLiteral("সিরিয়ালকৃত")), serialized, ColorToken::info});
  }
  return chips;
}

InventoryFilterChips::InventoryFilterChips(const QList<InventoryChipSpec> &chips, InventoryFilter current,
                                           std::function<void(InventoryFilter)> apply, bool bengali, QWidget *parent)
    : QScrollArea(parent) {
  setObjectName(QStringLiteral("inventory-filter-chips"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  setFixedHeight(36);
  auto *strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("inventory-filter-chips-strip"));
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#inventory-filter-chips, #inventory-filter-chips-strip { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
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
  }
  row->addStretch(1);
  setWidget(strip);
}

}  // namespace tavro
