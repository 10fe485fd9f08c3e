/*
 * Builds one warning pill for each inventory problem that has a count above zero, then puts the
 * pills in a wrapping row inside a tinted box. The constructor calls build() once, and that single
 * pass reads the low-stock count from the products, the duplicate count from the inputs and the
 * hidden-online count from the container. Each finding becomes a spec, and alertPill() turns the
 * specs into widgets. With no specs the strip hides itself and never creates the box or the row,
 * so a null row_ stands for "nothing to report" elsewhere in the class.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_alerts_strip_p.h"

#include "tavrolinde_mobile/src/screens/inventory/pack_price_convert.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card.h"
#include "tavrolinde_mobile/src/widgets/wrap_row.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// What one pill needs before any widget exists. The keys become object names, and pillKeys()
// reports the row key back.
struct AlertPillSpec {
  const char *rowKey;
  const char *buttonKey;
  const char *icon;
  QString message;
  QString button;
  std::function<void()> action;
};

QWidget *alertPill(const AlertPillSpec &spec, QWidget *parent) {
  auto *pill = new QWidget(parent);
  pill->setObjectName(QString::fromLatin1(spec.rowKey));
  auto *row = new QHBoxLayout(pill);
  row->setContentsMargins(4, 0, 0, 0);
  row->setSpacing(6);
  auto *icon = new QLabel(pill);
  icon->setPixmap(themedPixmap(QString::fromLatin1(spec.icon), ColorToken::warning, 16, pill));
  row->addWidget(icon, 0, Qt::AlignVCenter);
  auto *message = new QLabel(spec.message, pill);
  message->setTextFormat(Qt::PlainText);
  message->setFont(kitFont(kitTextTheme().labelMedium, 600));
  bindTextColor(message, ColorToken::warning);
  row->addWidget(message, 0, Qt::AlignVCenter);
  auto *button = new QPushButton(spec.button, pill);
  button->setObjectName(QString::fromLatin1(spec.buttonKey));
  button->setCursor(Qt::PointingHandCursor);
  bindStyleSheet(button, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: none; border-radius: 6px; padding: 2px 8px;"
                          " min-height: 0; font-weight: 600; } QPushButton:hover { background: %2; }")
        .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::accentSubtle));
  });
  // The action is copied into the handler because the spec lives in a local list of build() and is
  // gone by the time of a click. The callbacks in the inputs may be left unset, and calling an
  // empty std::function would throw, hence the test.
  QObject::connect(button, &QPushButton::clicked, pill, [action = spec.action] {
    if (action) action();
  });
  row->addWidget(button, 0, Qt::AlignVCenter);
  return pill;
}

}  // namespace

InventoryAlertsStrip::InventoryAlertsStrip(ProviderContainer &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)), host_(parent) {
  setObjectName(QStringLiteral("inventory-alerts-strip"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  build();
}

// Reads the keys back from the object names that alertPill() set, so the result follows the
// widgets themselves; without a row the list is empty.
QStringList InventoryAlertsStrip::pillKeys() const {
  QStringList keys;
  if (!row_) return keys;
  for (QWidget *pill : row_->items()) keys.append(pill->objectName());
  return keys;
}

void InventoryAlertsStrip::build() {
  const bool bn = isBengaliContext(parentWidget() ? parentWidget() : this);
  const auto n = [bn](qint64 value) {
    const QString text = QString::number(value);
    return bn ? toBnDigits(text) : text;
  };
  const int low = lowStockNudgeCount(inputs_.products);
  const AsyncValue<qint64> hiddenValue = container_.read(hiddenOnlineCountProvider);
  // A count that is still loading or has failed is taken as 0, so the hidden-online pill stays
  // away until a usable number is there. A value that comes together with an error is not used
  // either.
  const qint64 hidden = hiddenValue.hasValue() && !hiddenValue.hasError() ? hiddenValue.value() : 0;

  QList<AlertPillSpec> pills;
  // The pill is left out while the list is filtered to low stock, and at 0. With 3 such products
  // and the filter on "all" it reads "3 need reorder".
  if (inputs_.filter != InventoryFilter::lowStock && low > 0) {
    pills.append({"inventory-lowstock-banner", "inventory-lowstock-reorder", "cart3",
                  bn ? n(low) + QStringLiteral("টি রিঅর্ডার প্রয়োজন") : n(low) + QStringLiteral(" need reorder"),
                  trEnBn(bn, QStringLiteral("Reorder"), QStringLiteral("রিঅর্ডার")), inputs_.onReorder});
  }
  if (inputs_.filter != InventoryFilter::duplicates && inputs_.duplicateCount > 0) {
    pills.append({"inventory-duplicate-banner", "inventory-duplicate-review", "layers",
                  bn ? n(inputs_.duplicateCount) + QStringLiteral("টি ডুপ্লিকেট") : n(inputs_.duplicateCount) + QStringLiteral(" duplicates"),
                  trEnBn(bn, QStringLiteral("Review"), QStringLiteral("পর্যালোচনা")), inputs_.onReview});
  }
  if (!inputs_.hiddenOnlineFilter && hidden > 0) {
    ProviderContainer *container = &container_;
    // The owner asks, not the strip: the strip is replaced at every rebuild, even while the question is open.
    QPointer<QWidget> asker(host_);
    // The count is captured as it was when the pill was built, so the question is asked with the
    // same number the pill shows.
    pills.append({"inventory-hidden-online-banner", "inventory-hidden-online-convert", "eye-slash",
                  bn ? n(hidden) + QStringLiteral("টি অনলাইনে লুকানো") : n(hidden) + QStringLiteral(" hidden online"),
                  trEnBn(bn, QStringLiteral("Fix all"), QStringLiteral("ঠিক করুন")), [asker, container, hidden, bn] {
                    if (!asker) return;
                    fireAndForget(confirmAndConvertPackPrices(asker, *container, hidden, bn), QStringLiteral("inventory-convert-pack-prices"));
                  }});
  }

  // Returning here leaves box_ and row_ null, which pillKeys() relies on.
  if (pills.isEmpty()) {
    hide();  // nothing to report: no height at all
    return;
  }
  box_ = new QWidget(this);
  box_->setObjectName(QStringLiteral("inventory-alerts-box"));
  box_->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(box_, [](const ViraroziColors &colors) {
    return QStringLiteral("#inventory-alerts-box { background: %1; border: 1px solid %2; border-radius: 10px; }")
        .arg(cssColor(colors, ColorToken::warningSubtle), cssColor(colors, ColorToken::warning));
  });
  auto *inner = new QVBoxLayout(box_);
  inner->setContentsMargins(8, 4, 8, 4);
  row_ = new WrapRow(box_, 12, true);
  // The pills are added in the order of the checks above: reorder, duplicates, hidden online.
  // pillKeys() returns them in that order.
  for (const AlertPillSpec &spec : pills) row_->add(alertPill(spec, row_));
  inner->addWidget(row_);
  layout()->addWidget(box_);
}

}  // namespace tavro
