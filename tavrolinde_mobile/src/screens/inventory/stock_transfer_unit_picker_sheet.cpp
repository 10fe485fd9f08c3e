/*
 * Lets the user choose one device out of a list handed in by the caller. The modal function builds
 * the sheet and waits; a tap on a row goes through the callback to the route, which closes with
 * that unit and so ends the wait. Searching works on the units already in memory: a change of the
 * text filters them again and rebuilds the rows from the result. The full list stays untouched
 * beside the filtered one, so clearing the search brings everything back.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_unit_picker_sheet_p.h"

#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts_p.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

bool transferableUnitMatches(const TransferableUnit &unit, const QString &query) {
  // Both sides are lowercased, so " Pixel " becomes "pixel" and finds "Pixel 8". A query of spaces
  // alone trims to nothing and matches every unit.
  const QString needle = query.trimmed().toLower();
  if (needle.isEmpty()) return true;
  // Either IMEI of a dual-SIM handset finds it.
  return unit.identityLabel().toLower().contains(needle) || unit.imei2.value_or(QString()).toLower().contains(needle) ||
         unit.productName.toLower().contains(needle) || unit.detailLabel().toLower().contains(needle);
}

// The frame, search field and scroll area are built once here; the rows come from setQuery(),
// which needs list_ and listColumn_ in place, so its first call stands last.
StockTransferUnitPickerSheet::StockTransferUnitPickerSheet(QList<TransferableUnit> units,
                                                           std::function<void(const TransferableUnit &)> onPick, QWidget *parent)
    : QWidget(parent), units_(std::move(units)), onPick_(std::move(onPick)) {
  setObjectName(QStringLiteral("stock-transfer-unit-picker"));
  const bool bn = isBengaliContext(parent);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);
  column->addWidget(stockOpText(trEnBn(bn, QStringLiteral("Pick a device"), QStringLiteral("একটি ডিভাইস বাছুন")), kitTextTheme().titleMedium, ColorToken::fg, this, QFont::DemiBold));
  auto *search = new QLineEdit(this);
  search->setObjectName(QStringLiteral("stock-transfer-unit-search"));
  search->setPlaceholderText(trEnBn(bn, QStringLiteral("Search by IMEI, serial or model"), QStringLiteral("IMEI, সিরিয়াল বা মডেল দিয়ে খুঁজুন")));
  search->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, search), QLineEdit::LeadingPosition);
  column->addWidget(search);
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMinimumHeight(320);
  list_ = new QWidget(scroll);
  listColumn_ = new QVBoxLayout(list_);
  listColumn_->setContentsMargins(0, 0, 0, 0);
  listColumn_->setSpacing(0);
  scroll->setWidget(list_);
  // The rows lie on the sheet's own ground in either theme (setWidget turns the list's filling on).
  list_->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  column->addWidget(scroll, 1);
  connect(search, &QLineEdit::textChanged, this, [this](const QString &text) { setQuery(text); });
  setQuery(QString());
}

void StockTransferUnitPickerSheet::setQuery(const QString &query) {
  const bool bn = isBengaliContext(this);
  shown_.clear();
  for (const TransferableUnit &unit : std::as_const(units_)) {
    if (transferableUnitMatches(unit, query)) shown_.append(unit);
  }
  // takeAt() hands over the layout item but leaves its widget alive under list_. The widget is
  // hidden at once because deleteLater() waits for the event loop, and old rows would otherwise
  // show among the new ones. The closing stretch has no widget, so just its item is deleted.
  while (QLayoutItem *item = listColumn_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  if (shown_.isEmpty()) {
    QLabel *none = stockOpText(trEnBn(bn, QStringLiteral("No matching device."), QStringLiteral("মিলে যাওয়া কোনো ডিভাইস নেই।")), kitTextTheme().bodyMedium, ColorToken::fgMuted, list_);
    none->setObjectName(QStringLiteral("stock-transfer-unit-none"));
    none->setAlignment(Qt::AlignCenter);
    listColumn_->addWidget(none);
  }
  for (qsizetype i = 0; i < shown_.size(); ++i) {
    // The row's callback keeps its own copy of the unit, since shown_ is cleared by the next
    // search.
    const TransferableUnit unit = shown_.at(i);
    if (i > 0) {
      auto *divider = new QFrame(list_);
      divider->setFrameShape(QFrame::HLine);
      listColumn_->addWidget(divider);
    }
    auto *row = new StockOpCard([this, unit] {
      if (onPick_) onPick_(unit);
    }, list_);
    row->setTones(ColorToken::surface, std::nullopt);
    row->setObjectName(QStringLiteral("stock-transfer-unit-") + unit.unitId);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 8, 8, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(stockOpText(unit.identityLabel(), kitTextTheme().bodyLarge, ColorToken::fg, row, QFont::DemiBold));
    QStringList detail{unit.productName, unit.detailLabel()};
    // Drops empty parts before joining, so a unit without detail reads "Pixel 8" and not "Pixel 8
    // · ".
    detail.removeAll(QString());
    texts->addWidget(stockOpText(detail.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, row));
    line->addLayout(texts, 1);
    auto *chevron = new QLabel(row);
    chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, row).pixmap(16, 16));
    line->addWidget(chevron);
    listColumn_->addWidget(row);
  }
  // Takes up the spare height so that a short list stays at the top; the next search removes it
  // with the rows.
  listColumn_->addStretch(1);
}

QCoro::Task<std::optional<TransferableUnit>> showStockTransferUnitPicker(QWidget *context, QList<TransferableUnit> units) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 520;
  // The builder owns a copy of the units, while the tap callback holds the route by reference: the
  // route has to outlive the sheet.
  ModalContentBuilder<TransferableUnit> build = [units](ModalRoute<TransferableUnit> &route) -> QWidget * {
    return new StockTransferUnitPickerSheet(units, [&route](const TransferableUnit &unit) { route.close(unit); }, route.context());
  };
  co_return co_await showAppModalSheet<TransferableUnit>(context, std::move(build), options);
}

}  // namespace tavro
