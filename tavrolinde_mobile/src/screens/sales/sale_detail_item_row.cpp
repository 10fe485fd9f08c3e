/*
 * Lays out one sold line in two columns, what was sold at the left and the money at the right. The
 * widget is filled entirely in its constructor from a Setup and keeps no state, so a change means
 * building a new row. Optional facts add a label only when they are present, while the warranty
 * label, once asked for, appears either way.
 */
#include "tavrolinde_mobile/src/screens/sales/sale_detail_item_row_p.h"

#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_page.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_widgets.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

QString saleItemQuantityText(const SaleItem &item, bool bengali, bool isPharmacy) {
  // A whole-pack line counts the unit it was sold in ("6 strips"), not the pieces its product is kept in.
  const QString unit = !item.isLoose && item.soldUom ? *item.soldUom : item.uom;
  QString word = saleLineUomLabel(unit, bengali, isPharmacy);
  const double qty = item.quantity;
  // Only English changes the word with the count, and only for whole, unmeasured quantities: 6
  // goes to unitWordForCount, while 1.5 keeps the plain word. The isfinite test has to come first,
  // because infinity equals its own floor and converting it to qint64 is undefined.
  if (!bengali && std::isfinite(qty) && std::floor(qty) == qty && !saleItemIsMeasured(item)) word = unitWordForCount(qint64(qty), word, false);
  return toBengaliDigits(QString::number(qty, 'g', 12), bengali) + QLatin1Char(' ') + word;
}

SaleDetailItemRow::SaleDetailItemRow(const Setup &setup, QWidget *parent) : QWidget(parent) {
  const SaleItem &item = setup.item;
  const bool bn = setup.bengali;
  setObjectName(QStringLiteral("sale-detail-item-") + item.id);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(12);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  const QString name = item.variantLabel ? item.name + QStringLiteral(" · ") + *item.variantLabel : item.name;
  auto *nameLabel = saleActionText(name, kitTextTheme().bodyMedium, ColorToken::fg, this, QFont::DemiBold);
  nameLabel->setObjectName(QStringLiteral("sale-detail-item-name"));
  nameLabel->setWordWrap(true);
  // Caps the wrapped name at two lines plus 2 pixels of slack: with a line spacing of 20, the
  // limit is 42. Anything longer is cut off, so one name cannot stretch the list.
  nameLabel->setMaximumHeight(nameLabel->fontMetrics().lineSpacing() * 2 + 2);
  left->addWidget(nameLabel);
  const QString quantity = trEnBn(bn, QStringLiteral("Qty "), QStringLiteral("পরিমাণ ")) + saleItemQuantityText(item, bn, setup.isPharmacy);
  auto *quantityLabel = saleActionText(quantity, kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  quantityLabel->setObjectName(QStringLiteral("sale-detail-item-qty"));
  left->addWidget(quantityLabel);
  if (const std::optional<QString> identity = saleLineIdentityLabel(item, bn)) {
    auto *identityLabel = saleActionText(*identity, kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    identityLabel->setObjectName(QStringLiteral("sale-detail-item-identity"));
    left->addWidget(identityLabel);
  }
  if (setup.showsWarranty) {
    // Without a window the row says so in muted text instead of leaving the label out, so a line
    // with no cover differs from a sale where warranties are not shown at all.
    const std::optional<QString> window = warrantyWindowText(item.warrantyDays, setup.saleCreatedAt, bn);
    QLabel *warranty = nullptr;
    if (window) {
      warranty = saleActionText(trEnBn(bn, QStringLiteral("Warranty"), QStringLiteral("ওয়ারেন্টি")) + QStringLiteral(": ") + *window,
                                kitTextTheme().bodySmall, ColorToken::fg, this, QFont::DemiBold);
    } else {
      warranty = saleActionText(trEnBn(bn, QStringLiteral("No warranty"), QStringLiteral("ওয়ারেন্টি নেই")), kitTextTheme().bodySmall,
                                ColorToken::fgMuted, this);
    }
    warranty->setObjectName(QStringLiteral("sale-detail-item-warranty"));
    left->addWidget(warranty);
  }
  // The stretch gives the spare width to the text, which leaves the money column as narrow as its
  // amounts.
  row->addLayout(left, 1);

  auto *right = new QVBoxLayout;
  right->setSpacing(2);
  // The list amount appears only beside a real discount; otherwise it would sit struck through
  // above the total for no reason.
  if (deriveLineDiscountMinor(item) > 0) {
    auto *grossLabel = saleActionText(salesMoneyText(saleItemListMinor(item), setup.numberLocale), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    grossLabel->setObjectName(QStringLiteral("sale-detail-item-gross"));
    // font() gives no way to change the label's font in place, so a copy is altered and set back,
    // which keeps the size and weight already chosen.
    QFont font = grossLabel->font();
    font.setStrikeOut(true);
    grossLabel->setFont(font);
    grossLabel->setAlignment(Qt::AlignRight);
    right->addWidget(grossLabel);
  }
  auto *total = saleActionText(salesMoneyText(item.lineTotalMinor, setup.numberLocale), kitTextTheme().bodyMedium, ColorToken::fg,
                               this, QFont::DemiBold);
  total->setObjectName(QStringLiteral("sale-detail-item-total"));
  total->setAlignment(Qt::AlignRight);
  right->addWidget(total);
  // Takes up the height left over, so the amounts stay at the top when the left column is taller.
  right->addStretch(1);
  row->addLayout(right);
}

}  // namespace tavro
