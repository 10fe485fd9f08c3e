/*
 * Builds the form for one opening-stock row, filled from an existing row or from a product's
 * values, and hands the result to the opening stock controller. The constructor writes quantity
 * and money into the fields as text; save reads that text back, replaces or drops what it cannot
 * read, and calls updateRow or addRow. The expiry is kept apart from the fields as a calendar day,
 * changed by pickExpiry and drawn by refreshExpiry. The modal function at the end only waits for
 * the sheet to close and returns no result, so the outcome has to be read from the controller.
 */
#include "tavrolinde_mobile/src/screens/inventory/opening_stock_row_sheet_p.h"

#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/expiry_rules.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

// Commas are dropped wherever they stand, so "1,250.50" goes on as "1250.50". Trimming comes after
// that, which also removes spaces that a leading or trailing comma had kept inside.
std::optional<qint64> openingStockAmountPaisa(const QString &text) {
  QString plain = text;
  plain.remove(QLatin1Char(','));
  return stockEntryExactPaisa(plain.trimmed());
}

// The sign is split off first because integer division would lose it: -5 / 100 is 0. As written,
// -5 gives "-0.05" and 1205 gives "12.05", with the remainder padded to two digits.
QString openingStockPaisaText(qint64 paisa) {
  const QString sign = paisa < 0 ? QStringLiteral("-") : QString();
  const qint64 magnitude = paisa < 0 ? -paisa : paisa;
  return sign + QStringLiteral("%1.%2").arg(magnitude / 100).arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

OpeningStockRowSheet::OpeningStockRowSheet(ProviderContainer &container, OpeningStockRowSheetValues values, std::function<void()> onClose,
                                           QWidget *parent)
    : QWidget(parent), container_(container), values_(std::move(values)), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("opening-stock-row-sheet"));
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  // Refers to the member, since the parameter has been moved from. An engaged row means editing;
  // an empty one means a new row.
  const std::optional<OpeningStockRow> &row = values_.existing;
  // Also the fallback in save when the MRP text cannot be read, so it keeps its opening value
  // while the field is edited.
  initialMrp_ = row ? row->mrpPaisa : values_.prefillMrpPaisa;
  if (row && row->expiryDate()) expiry_ = dhakaCalendarDay(*row->expiryDate());

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 16);
  column->setSpacing(10);
  const QString title = row ? row->name
                            : (values_.prefillName && !values_.prefillName->isEmpty() ? *values_.prefillName
                                                                                      : trEnBn(bn, QStringLiteral("New row"), QStringLiteral("নতুন সারি")));
  QLabel *heading = peripheryLabel(title, ColorToken::fg, this, 700, 3);
  heading->setObjectName(QStringLiteral("opening-stock-row-sheet-title"));
  column->addWidget(heading);
  // When editing, only the row's own value is used, even if it is missing; the prefill serves new
  // rows alone. A missing value becomes an empty string, which removeAll takes out below so that
  // the join leaves no doubled separator.
  const auto pick = [&](const std::optional<QString> OpeningStockRow::*field, const std::optional<QString> &prefill) {
    const std::optional<QString> value = row ? (*row).*field : prefill;
    return value.value_or(QString()).trimmed();
  };
  QStringList facts;
  if (!container_.read(isNonViraroziProvider)) {
    facts << pick(&OpeningStockRow::strength, values_.strength) << pick(&OpeningStockRow::dosageForm, values_.dosageForm);
  }
  facts << pick(&OpeningStockRow::manufacturer, values_.manufacturer);
  facts.removeAll(QString());
  if (!facts.isEmpty()) column->addWidget(peripheryLabel(facts.join(QStringLiteral(" · ")), ColorToken::fgMuted, this));

  qty_ = stockEntryInput(QStringLiteral("opening-stock-qty"), this);
  installTextInputFilter(qty_, digitsInputRule(7));
  qty_->setInputMethodHints(Qt::ImhDigitsOnly);
  // A new row starts at 1, the same number quantity() falls back to for an empty field or 0.
  qty_->setText(QString::number(row ? row->qty : 1));
  column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Quantity *"), QStringLiteral("পরিমাণ *")), qty_, this));
  batch_ = stockEntryInput(QStringLiteral("opening-stock-batch-no"), this);
  batch_->setInputMethodHints(Qt::ImhPreferUppercase);
  batch_->setText(row ? row->batchNo.value_or(QString()) : QString());
  column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Batch no. (optional)"), QStringLiteral("ব্যাচ নং (ঐচ্ছিক)")), batch_, this));
  expiryButton_ = stockEntryDateButton(QStringLiteral("opening-stock-expiry"), this);
  const QPointer<OpeningStockRowSheet> self(this);
  // pickExpiry is a coroutine that goes on after this handler has returned, so its task is handed
  // to fireAndForget instead of being awaited.
  connect(expiryButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickExpiry(), QStringLiteral("opening-stock-expiry"));
  });
  column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Expiry date (optional)"), QStringLiteral("মেয়াদোত্তীর্ণের তারিখ (ঐচ্ছিক)")),
                                       expiryButton_, this));
  // The strip is a warning only: refreshExpiry shows or hides it, and save does not look at it.
  expired_ = stockEntryStrip(QStringLiteral("opening-stock-expired-warning"), ColorToken::warningStrong, ColorToken::warningSubtle, this);
  expired_->setText(trEnBn(bn, QStringLiteral("This batch is expired — sales will be blocked."),
                           QStringLiteral("এই ব্যাচের মেয়াদ শেষ — বিক্রি বন্ধ থাকবে।")));
  column->addWidget(expired_);

  const QString symbol = bn ? sessionCurrencySymbol(true) : sessionCurrencySymbol(false);
  const auto money = [this](const QString &key, const QString &text) {
    QLineEdit *field = stockEntryInput(key, this);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setText(text);
    return field;
  };
  mrp_ = money(QStringLiteral("opening-stock-mrp"), openingStockPaisaText(initialMrp_));
  cost_ = money(QStringLiteral("opening-stock-cost"), row && row->unitCostPaisa ? openingStockPaisaText(*row->unitCostPaisa) : QString());
  // A row without a selling price is offered the MRP, if that is at least 1 paisa: an MRP of 1250
  // puts "12.50" in the field, an MRP of 0 leaves it blank. The offer is ordinary text, so saving
  // without touching it stores it as the selling price, and a later edit of the MRP field does not
  // move it.
  std::optional<qint64> sell = row ? row->sellPricePaisa : std::nullopt;
  if (!sell && initialMrp_ >= 1) sell = initialMrp_;
  sell_ = money(QStringLiteral("opening-stock-sell"), sell ? openingStockPaisaText(*sell) : QString());
  auto *prices = new QHBoxLayout;
  prices->setSpacing(10);
  prices->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("MRP (%1)"), QStringLiteral("এমআরপি (%1)")).arg(symbol), mrp_, this,
                                       trEnBn(bn, QStringLiteral("Printed on the pack/invoice"), QStringLiteral("প্যাক/চালানে ছাপা"))),
                    1, Qt::AlignTop);
  prices->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Cost (%1)"), QStringLiteral("ক্রয়মূল্য (%1)")).arg(symbol), cost_, this), 1,
                    Qt::AlignTop);
  column->addLayout(prices);
  column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Selling price (%1)"), QStringLiteral("বিক্রয়মূল্য (%1)")).arg(symbol), sell_, this));

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
  cancel->setObjectName(QStringLiteral("opening-stock-row-cancel"));
  cancel->setProperty("variant", QStringLiteral("outlined"));
  // Leaves without touching the controller. onClose_ is called unchecked here and in save, so the
  // sheet needs a callable one.
  connect(cancel, &QPushButton::clicked, this, [this] { onClose_(); });
  auto *saveButton = new QPushButton(row ? trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ"))
                                         : trEnBn(bn, QStringLiteral("Add to list"), QStringLiteral("তালিকায় যোগ করুন")),
                                     this);
  saveButton->setObjectName(QStringLiteral("opening-stock-row-save"));
  saveButton->setProperty("variant", QStringLiteral("filled"));
  connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
  buttons->addWidget(cancel, 1);
  buttons->addWidget(saveButton, 1);
  column->addLayout(buttons);
  // Has to come after the date button and the strip exist, as it sets both.
  refreshExpiry();
  // Focus waits for the next turn of the event loop, when the constructor has finished and the
  // sheet can be placed in its modal.
  QTimer::singleShot(0, qty_, [field = QPointer<QLineEdit>(qty_)] {
    if (field) field->setFocus(Qt::OtherFocusReason);
  });
}

bool OpeningStockRowSheet::expiryIsPast() const {
  // Sellable through the whole Dhaka day of its date, as the staged list and the counter judge it.
  if (!expiry_) return false;
  // The clock counts microseconds and Qt wants milliseconds: 1500000 becomes 1500. Time comes from
  // clockProvider, so the warning follows the container's clock rather than the system's.
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(container_.read(clockProvider)->nowMicros() / 1000, Qt::UTC);
  return isExpiredExpiryDate(pickedExpiryInstant(*expiry_), now);
}

// To be called after each change of expiry_, since the button text and the warning do not follow
// it by themselves. Without a date the value stays empty and the hint to tap is passed along.
void OpeningStockRowSheet::refreshExpiry() {
  QString value;
  if (expiry_) {
    DhakaDateOptions options;
    options.locale = locale();
    options.pattern = QStringLiteral("yMMMd");
    value = formatDhakaDate(pickedExpiryInstant(*expiry_), options);
  }
  setStockEntryDateButton(expiryButton_, value, trEnBn(bn_, QStringLiteral("Tap to pick"), QStringLiteral("বাছাই করতে চাপুন")), ColorToken::fgMuted);
  expired_->setVisible(expiryIsPast());
}

QCoro::Task<void> OpeningStockRowSheet::pickExpiry() {
  QPointer<OpeningStockRowSheet> self(this);
  const std::optional<QDate> picked = co_await showExpiryPickerSheet(this, container_, expiry_);
  // The sheet may be closed while the picker is open, so self is tested before any member is
  // touched. A picker that gives no date leaves the earlier one as it was.
  if (!self || !picked) co_return;
  expiry_ = *picked;
  refreshExpiry();
}

qint64 OpeningStockRowSheet::quantity() const {
  bool ok = false;
  const qint64 qty = qty_->text().trimmed().toLongLong(&ok);
  return ok && qty > 0 ? qty : 1;
}

// Fields that cannot be read end differently: the MRP goes back to initialMrp_ and the quantity to
// 1, while cost and selling price become absent.
void OpeningStockRowSheet::save() {
  const std::optional<qint64> mrp = openingStockAmountPaisa(mrp_->text());
  const std::optional<qint64> cost = openingStockAmountPaisa(cost_->text());
  const std::optional<qint64> sell = openingStockAmountPaisa(sell_->text());
  const QString batchText = batch_->text().trimmed();
  const std::optional<QString> batch = batchText.isEmpty() ? std::nullopt : std::optional<QString>(batchText);
  // Stored in seconds, from the same instant that expiryIsPast judges, so the warning and the
  // saved row agree on the date.
  const std::optional<qint64> expiresAt = expiry_ ? std::optional<qint64>(pickedExpiryInstant(*expiry_).toSecsSinceEpoch()) : std::nullopt;
  OpeningStockController &controller = container_.notifier(openingStockControllerProvider);
  try {
    if (values_.existing) {
      OpeningStockEdit edit;
      edit.qty = quantity();
      edit.mrpPaisa = mrp.value_or(initialMrp_);
      edit.unitCostPaisa = cost;
      edit.sellPricePaisa = sell;
      edit.batchNo = batch;
      edit.expiresAt = expiresAt;
      // Each clear flag is true exactly when its value is absent, so the edit says that a field
      // was emptied and not merely left out. Quantity and MRP need no flag, as they have a value
      // in every case.
      edit.clearUnitCost = !cost;
      edit.clearSellPrice = !sell;
      edit.clearBatchNo = !batch;
      edit.clearExpiry = !expiresAt;
      controller.updateRow(values_.existing->clientRowId, edit);
    } else {
      OpeningStockController::NewRow row;
      // The "New row" heading is display text only; without a prefilled name the row is added with
      // an empty one.
      row.name = values_.prefillName.value_or(QString());
      row.qty = quantity();
      row.mrpPaisa = mrp.value_or(initialMrp_);
      row.catalogBrandId = values_.catalogBrandId;
      row.sku = values_.sku;
      row.barcode = values_.barcode;
      row.generic = values_.generic;
      row.manufacturer = values_.manufacturer;
      row.strength = values_.strength;
      row.dosageForm = values_.dosageForm;
      row.pack = values_.pack;
      row.baseUom = values_.baseUom;
      row.unitCostPaisa = cost;
      row.sellPricePaisa = sell;
      row.batchNo = batch;
      row.expiresAt = expiresAt;
      row.imageUrl = values_.imageUrl;
      controller.addRow(row);
    }
  } catch (const std::exception &failure) {
    // The row is staged; only its copy on the device failed, and the next change writes the draft again.
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("opening_stock.draft_write_failed"));
    // Shown on the parent where there is one, because this sheet closes right after.
    tellOpeningStockDraftNotSaved(parentWidget() ? parentWidget() : this, QString::fromUtf8(failure.what()));
  }
  // Reached after a failed write too. It stays last because closing may end the sheet's life, and
  // no member is used after it.
  onClose_();
}

void tellOpeningStockDraftNotSaved(QWidget *context, const QString &detail) {
  showAppSnackBarOn(context,
                    trEnBn(context, QStringLiteral("Not saved on this device (%1). The list stays while this page is open; a restart would lose this change."),
                           QStringLiteral("এই ডিভাইসে সংরক্ষণ হয়নি (%1)। পাতা খোলা থাকা পর্যন্ত তালিকা থাকবে; প্রোগ্রাম আবার চালু হলে এই পরিবর্তন থাকবে না।"))
                        .arg(detail),
                    QStringLiteral("opening-stock-draft-not-saved"));
}

QCoro::Task<void> showOpeningStockRowSheet(QWidget *context, ProviderContainer &container, OpeningStockRowSheetValues values) {
  // The builder holds its own copy of the values but only a reference to the container, which must
  // outlive the modal. Cancel and save both close the route with true, so that result does not
  // tell them apart.
  ModalContentBuilder<bool> build = [&container, values](ModalRoute<bool> &route) -> QWidget * {
    return new OpeningStockRowSheet(container, values, [&route] { route.close(true); }, route.context());
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  options.desktopMaxWidth = 520;
  co_await showAppModalSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
