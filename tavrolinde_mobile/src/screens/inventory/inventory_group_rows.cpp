/*
 * Folds the products of a gadget shop that share a variant group into one header row and keeps the
 * header widgets alive between list rebuilds. InventoryGroupRows::arrange() takes the shown
 * products, has buildInventoryListRows() total and order them, and returns places that hold either
 * a header widget or the index of a product. A header draws itself from its row in apply(), which
 * runs on construction, on a changed row and on a language switch. Its buttons open the sheet for
 * adding variants, the serializing sheet or the bulk stock page, and a click elsewhere on it opens
 * the group's first product.
 */
#include "tavrolinde_mobile/src/screens/inventory/inventory_group_rows_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/bulk_serialize_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_variants_sheet.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace {

// A missing or blank group id becomes an empty key, which the callers treat as "no group".
// Trimming makes " g1" and "g1" the same group.
QString groupRowKeyOf(const inventory::Product &product) { return trimText(product.variantGroupId.value_or(QString())); }

}  // namespace

// Works in two passes, since a header's totals must be complete before it is emitted. With A in
// g1, B in no group, C in g1 and D alone in g2, the result is the g1 header in A's place, then B,
// then D as a plain product.
QList<InventoryListRow> buildInventoryListRows(const QList<inventory::Product> &products, bool gadget) {
  QList<InventoryListRow> rows;
  if (!gadget) {
    for (const inventory::Product &product : products) rows.append(product);
    return rows;
  }
  QHash<QString, InventoryGroupHeaderRow> groups;
  for (const inventory::Product &product : products) {
    const QString key = groupRowKeyOf(product);
    if (key.isEmpty()) continue;
    auto found = groups.find(key);
    if (found == groups.end()) {
      InventoryGroupHeaderRow row;
      row.groupId = key;
      // The first product in list order gives the group its names, manufacturer and click target,
      // so a different sort order can change them.
      row.firstProductId = product.id;
      row.name = product.name;
      row.nameBn = product.nameBn;
      row.manufacturer = trimmedNonBlank(product.manufacturer);
      found = groups.insert(key, row);
    }
    // Taken after the insert above, so both a new and a known group are updated in place in the
    // hash rather than through a copy.
    InventoryGroupHeaderRow &row = found.value();
    ++row.variantCount;
    // One serialized variant is enough to mark the whole group, and that decides what the header's
    // Add stock button opens.
    row.anySerialized = row.anySerialized || product.inventoryMode.value_or(QString()) == QLatin1String("serialized");
    row.stock += product.stockOnHand;
    const QString image = trimText(product.imageUrl.value_or(QString()));
    // Keeps the first image that is not blank, which need not be the first product's.
    if (!image.isEmpty() && !row.image) row.image = image;
  }
  QSet<QString> shown;
  for (const inventory::Product &product : products) {
    const QString key = groupRowKeyOf(product);
    // A group with one shown member is not folded: its product falls through to the plain append
    // below.
    if (!key.isEmpty() && groups.value(key).variantCount > 1) {
      if (!shown.contains(key)) {
        shown.insert(key);
        rows.append(groups.value(key));
      }
      // Reached for every member of a folded group, so later members add no row of their own.
      continue;
    }
    rows.append(product);
  }
  return rows;
}

// A Bengali name made of spaces counts as missing, and the main name is shown instead.
QString inventoryGroupShownName(const InventoryGroupHeaderRow &row, bool bengali) {
  const QString bn = trimText(row.nameBn.value_or(QString()));
  return bengali && !bn.isEmpty() ? bn : row.name;
}

InventoryVariantGroupHeader::InventoryVariantGroupHeader(ProviderContainer &container, Router *router,
                                                         InventoryGroupHeaderRow row, QWidget *parent)
    : TonePanel(ColorToken::surfaceSunken, ColorToken::borderSubtle, 12, parent), container_(container), router_(router),
      row_(std::move(row)) {
  // A screen reader hears a button named by the group, that opens its first product as a click does.
  announceAsButton(this, [this] {
    if (router_) router_->push(QStringLiteral("/home/inventory/products/") + row_.firstProductId);
  });
  setObjectName(QStringLiteral("inventory-variant-group-") + row_.groupId);
  setCursor(Qt::PointingHandCursor);
  auto *line = new QHBoxLayout(this);
  line->setContentsMargins(12, 10, 8, 10);
  line->setSpacing(12);
  line->addSpacing(40);  // the thumbnail's place; it is made in apply()
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  name_ = new QLabel(this);
  name_->setObjectName(QStringLiteral("inventory-group-name"));
  name_->setTextFormat(Qt::PlainText);
  name_->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  // The label's text no longer sets a minimum width, so a long name cannot push the buttons out of
  // the row. fitName() shortens the text to the width the layout gives.
  name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bindTextColor(name_, ColorToken::fg);
  texts->addWidget(name_);
  counts_ = new QLabel(this);
  counts_->setObjectName(QStringLiteral("inventory-group-counts"));
  counts_->setTextFormat(Qt::PlainText);
  counts_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(counts_, ColorToken::fgMuted);
  texts->addWidget(counts_);
  line->addLayout(texts, 1);

  addVariants_ = new QToolButton(this);
  addVariants_->setObjectName(QStringLiteral("inventory-group-add-variants-") + row_.groupId);
  addVariants_->setAutoRaise(true);
  addVariants_->setIcon(themedIcon(QStringLiteral("layers"), ColorToken::accent, this));
  addVariants_->setIconSize(QSize(20, 20));
  const QPointer<InventoryVariantGroupHeader> self(this);
  // The shown name is read when a button is pressed: it follows a live language switch.
  connect(addVariants_, &QToolButton::clicked, this, [self] {
    if (!self) return;
    // The row and the name are passed as values, so the running sheet keeps what was pressed even
    // if setRow() changes this header meanwhile.
    fireAndForget(openAddVariantsToGroup(self, self->container_, self->row_, self->shownName_),
                  QStringLiteral("inventory-group-add-variants"));
  });
  line->addWidget(addVariants_);

  addStock_ = new QPushButton(themedIcon(QStringLiteral("box-seam"), ColorToken::accent, this), QString(), this);
  addStock_->setObjectName(QStringLiteral("inventory-group-add-stock-") + row_.groupId);
  addStock_->setProperty("variant", QStringLiteral("text"));
  bindTextColor(addStock_, ColorToken::accent);
  connect(addStock_, &QPushButton::clicked, this, [self] {
    if (!self) return;
    // Serialized groups go to the sheet that takes units, which needs no router. Other groups go
    // to a page, so without a router the press does nothing.
    if (self->row_.anySerialized) {
      fireAndForget(showBulkVariantSerializeSheet(self, self->container_, self->shownName_, self->row_.groupId),
                    QStringLiteral("inventory-group-serialize"));
    } else if (self->router_) {
      self->router_->push(QStringLiteral("/home/inventory/variant-bulk-stock/") +
                          QString::fromLatin1(QUrl::toPercentEncoding(self->row_.groupId)));
    }
  });
  line->addWidget(addStock_);
  // Must stay last: apply() writes to the labels and buttons created above.
  apply();
}

void InventoryVariantGroupHeader::setRow(InventoryGroupHeaderRow row) {
  // An unchanged row costs nothing here, which matters because arrange() calls this for every kept
  // header on each rebuild.
  if (row == row_) return;
  row_ = std::move(row);
  apply();
}

void InventoryVariantGroupHeader::apply() {
  const bool bn = isBengaliContext(this);
  // The thumbnail is made anew only on the first call or when the image differs, so a change of
  // stock or language leaves the picture in place.
  if (!thumb_ || thumbImage_ != row_.image) {
    auto *line = static_cast<QHBoxLayout *>(layout());
    auto *thumb = new ProductThumb(container_, {.imageUrl = row_.image, .side = 40, .glyph = std::nullopt}, this);
    thumb->setObjectName(QStringLiteral("inventory-group-thumb"));
    if (thumb_) {
      line->replaceWidget(thumb_, thumb);
      thumb_->deleteLater();
    } else {
      // takeAt() hands the spacer over without deleting it, so it is freed here before the
      // thumbnail takes index 0.
      delete line->takeAt(0);  // the place held for it
      line->insertWidget(0, thumb, 0, Qt::AlignVCenter);
    }
    thumb_ = thumb;
    thumbImage_ = row_.image;
  }
  // Set before fitName() runs below, which shortens this text; resizes and the button handlers
  // also read it later.
  shownName_ = inventoryGroupShownName(row_, bn);
  setPlainToolTip(addVariants_, trEnBn(bn, QStringLiteral("Add variants"), QStringLiteral("ভ্যারিয়েন্ট যোগ")));
  addStock_->setText(trEnBn(bn, QStringLiteral("Add stock"), QStringLiteral("সব স্টক")));
  name_->setToolTip(plainToolTipText(shownName_));
  fitName();
  const QString count = QString::number(row_.variantCount);
  const QString stock = QString::number(row_.stock);
  counts_->setText(bn ? toBnDigits(count) + QStringLiteral("টি ভ্যারিয়েন্ট · ") + toBnDigits(stock) + QStringLiteral(" স্টক")
                      : count + QStringLiteral(" variants · ") + stock + QStringLiteral(" in stock"));
}

void InventoryVariantGroupHeader::fitName() {
  // Before the first layout the label may have next to no width, so at least 160 is assumed: a
  // width of 20 is fitted as 160, one of 300 as 300. Starting from the full shownName_ lets a
  // shortened name grow back when the row widens.
  name_->setText(fitText(name_->fontMetrics(), shownName_, std::max(name_->width(), 160)));
}

void InventoryVariantGroupHeader::changeEvent(QEvent *event) {
  TonePanel::changeEvent(event);
  // Rows are kept by group id when the list rebuilds, so each follows a live language switch itself.
  if (event->type() == QEvent::LocaleChange) apply();
}

void InventoryVariantGroupHeader::resizeEvent(QResizeEvent *event) {
  TonePanel::resizeEvent(event);
  fitName();
}

void InventoryVariantGroupHeader::mouseReleaseEvent(QMouseEvent *event) {
  TonePanel::mouseReleaseEvent(event);
  // The release has to land inside the header, so dragging off it cancels the click. Presses on
  // the two buttons are handled by the buttons and do not open the product.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && router_) {
    router_->push(QStringLiteral("/home/inventory/products/") + row_.firstProductId);
  }
}

QCoro::Task<void> openAddVariantsToGroup(QWidget *context, ProviderContainer &container, InventoryGroupHeaderRow row,
                                         QString shownName) {
  // Read before the await, because the context widget may be gone when the sheet closes.
  const bool bn = isBengaliContext(context);
  const QPointer<QWidget> where(context);
  OwnerGadgetVariantBase base;
  base.name = shownName;
  base.nameBn = row.nameBn;
  base.manufacturer = row.manufacturer;
  GadgetDefineVariantsOptions options;
  options.existingGroupId = row.groupId;
  const std::optional<int> made =
      co_await showGadgetDefineVariantsSheet(context, base, container.read(productActionsControllerProvider), std::move(options));
  // Nothing made, whether the sheet gave no number or gave zero, ends without a reload or a
  // message.
  if (!made || *made <= 0) co_return;
  // Comes before the check of the widget: the new variants exist even if the page was closed, so
  // the inventory has to be reloaded either way.
  container.invalidate(inventoryProvider);
  if (!where) co_return;
  const QString count = QString::number(*made);
  showAppSnackBarOn(where,
                    bn ? count + QStringLiteral(" টি ভ্যারিয়েন্ট যোগ হয়েছে") : count + QStringLiteral(" variants added"));
}

InventoryGroupRows::InventoryGroupRows(QWidget *tab, ProviderContainer &container, Router *router)
    : QObject(tab), container_(container), router_(router) {
  setObjectName(QStringLiteral("inventory-group-rows"));
}

// Keeps one instance per tab, found among its children, so the headers survive from one list build
// to the next. The container and router count on the first call alone; later calls return the
// existing object whatever they pass.
InventoryGroupRows *InventoryGroupRows::of(QWidget *tab, ProviderContainer &container, Router *router) {
  for (QObject *child : tab->children()) {
    if (auto *rows = dynamic_cast<InventoryGroupRows *>(child)) return rows;
  }
  return new InventoryGroupRows(tab, container, router);
}

// Each place is either a header with index -1 or a null header with an index into `shown`. Headers
// are matched by group id, so a group still shown keeps its widget and just gets the new row.
QList<InventoryListPlace> InventoryGroupRows::arrange(const QList<inventory::Product> &shown, bool gadget, QWidget *column) {
  QHash<QString, InventoryVariantGroupHeader *> kept;
  QList<InventoryListPlace> places;
  places.reserve(shown.size());
  if (!gadget) {
    // Every product is its own row, in its place: nothing to fold, and no copy of thousands of products into
    // rows at every filter change.
    for (qsizetype i = 0; i < shown.size(); ++i) places.append({nullptr, i});
  } else {
    QHash<QString, qsizetype> indexOf;
    indexOf.reserve(shown.size());
    // The folded rows carry product copies without a position, so the position is found again by
    // id. This relies on ids being unique within `shown`.
    for (qsizetype i = 0; i < shown.size(); ++i) indexOf.insert(shown[i].id, i);
    for (const InventoryListRow &row : buildInventoryListRows(shown, true)) {
      if (const auto *product = std::get_if<InventoryProductRow>(&row)) {
        places.append({nullptr, indexOf.value(product->id, -1)});
        continue;
      }
      const InventoryGroupHeaderRow &group = std::get<InventoryGroupHeaderRow>(row);
      // take() removes the header from headers_ as it is reused, so whatever remains there after
      // the loop belongs to groups no longer shown.
      InventoryVariantGroupHeader *header = headers_.take(group.groupId);
      if (header) {
        header->setRow(group);
      } else {
        header = new InventoryVariantGroupHeader(container_, router_, group, column);
      }
      kept.insert(group.groupId, header);
      places.append({header, -1});
    }
  }
  // For a shop that is not a gadget shop nothing was taken out, so all earlier headers are retired
  // here. They are hidden at once because deleteLater() waits for the event loop, which also lets
  // a header finish handling the click that led here.
  for (InventoryVariantGroupHeader *gone : std::as_const(headers_)) {
    gone->hide();
    gone->deleteLater();
  }
  headers_ = kept;
  return places;
}

}  // namespace tavro
