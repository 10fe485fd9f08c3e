/*
 * Reads a count typed for one batch, hands it to a callback after a pause in typing, and draws the
 * recorded state of the line. An edit goes from onEdited through the debouncer to recordNow, which
 * parses whatever the field holds at that moment with typedCount. The callback returns nothing to
 * the tile: the labels change only when setItem brings the line in again, so they show recorded
 * values while the field may already hold a newer one. Both ways of reading a count, whole units
 * or a weight, hang on item_.weighedUnit.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_take_line_tile_p.h"

#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/debouncer.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Either sign counts as a point, since the field's validator lets both through.
bool stockTakeCountHasPoint(const QString &text) { return text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(',')); }

// A quantity of the line as the tile writes it, in Western digits in either language, as the count is typed.
QString stockTakeQtyText(const StockTakeItem &item, qint64 qty) { return stockOpQtyText(qty, item.weighedUnit); }

// Only 0 to 9 matter, the digits the validator admits. A field holding just "." therefore has no
// digit and counts as emptied in setItem.
bool holdsDigit(const QString &text) {
  for (QChar c : text) {
    if (c >= u'0' && c <= u'9') return true;
  }
  return false;
}

}  // namespace

// The object names are built from the batch id here and setItem does not renew them, so a tile has
// to stay with the batch it was made for.
StockTakeLineTile::StockTakeLineTile(const StockTakeItem &item, bool enabled, bool showExpiry, TimerFactory &timers,
                                     RecordCount record, QWidget *parent)
    : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), item_(item), showExpiry_(showExpiry), record_(std::move(record)) {
  setObjectName(QStringLiteral("stock-take-line-") + item.batchId);
  debounce_ = std::make_unique<Debouncer>(std::chrono::milliseconds(kDebounceMs), timers,
                                          [](const QString &what) { reportError(what, QString(), QStringLiteral("stock-take-count")); });
  const bool bn = isBengaliContext(parent);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  auto *row = new QHBoxLayout;
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  name_ = stockOpText(QString(), kitTextTheme().titleSmall, ColorToken::fg, this, QFont::DemiBold);
  batch_ = stockOpText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  // No label of a tile wraps: a wrapping label makes the list ask every one of thousands of tiles for its
  // height at each width whenever one count changes. A long name is cut at the tile's edge, whole in its
  // tooltip.
  for (QLabel *label : {name_, batch_}) {
    label->setWordWrap(false);
    label->setMinimumWidth(0);
    // Ignored keeps the text's own width out of the layout, so a long product name cannot push the
    // tile wider or squeeze the quantities on the right.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  left->addWidget(name_);
  left->addWidget(batch_);
  row->addLayout(left, 1);
  auto *right = new QVBoxLayout;
  right->setSpacing(2);
  system_ = stockOpText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, this);
  system_->setAlignment(Qt::AlignRight);
  system_->setObjectName(QStringLiteral("stock-take-system-") + item.batchId);
  variance_ = stockOpText(QString(), kitTextTheme().labelLarge, ColorToken::success, this, QFont::Bold);
  variance_->setAlignment(Qt::AlignRight);
  variance_->setObjectName(QStringLiteral("stock-take-variance-") + item.batchId);
  system_->setWordWrap(false);
  variance_->setWordWrap(false);
  right->addWidget(system_);
  right->addWidget(variance_);
  row->addLayout(right);
  column->addLayout(row);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("stock-take-count-") + item.batchId);
  // The point is let in so that it can be refused in words: dropped silently, "48.5" would count 485.
  field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*([.,][0-9]*)?")), field_));
  // The extra character leaves room for a point beside seven digits, as in "1234.567".
  field_->setMaxLength(kMaxCountDigits + 1);
  field_->setInputMethodHints(Qt::ImhDigitsOnly);
  if (item.countedQty) field_->setText(countedText(*item.countedQty));
  field_->setEnabled(enabled);
  column->addWidget(field_);
  word_ = stockOpText(QString(), kitTextTheme().bodySmall, ColorToken::danger, this);
  word_->setObjectName(QStringLiteral("stock-take-count-word-") + item.batchId);
  word_->setWordWrap(true);
  word_->hide();
  column->addWidget(word_);
  // textEdited fires for the user's typing but not for setText, so filling the field from a
  // recorded count never schedules a new recording.
  connect(field_, &QLineEdit::textEdited, this, [this] { onEdited(); });
  // Both calls write into labels and the field, so they come after all of these are made.
  tellFixedTexts(bn);
  applyTexts(showExpiry);
  // A language switched while the take is open: the tile's words turn to it, the field keeps what was typed.
  watchLocale(this, [this] {
    // Reads showExpiry_ and not the constructor's argument, because setItem may have changed it
    // since.
    tellFixedTexts(isBengaliContext(this));
    applyTexts(showExpiry_);
  });
}

void StockTakeLineTile::tellFixedTexts(bool bn) {
  if (item_.weighedUnit) {
    const QString &unit = *item_.weighedUnit;
    field_->setPlaceholderText(trEnBn(bn, QStringLiteral("Counted weight (%1)"), QStringLiteral("গণিত ওজন (%1)")).arg(unit));
    word_->setText(stockOpWeightRule(unit, bn));
  } else {
    field_->setPlaceholderText(trEnBn(bn, QStringLiteral("Counted quantity"), QStringLiteral("গণিত পরিমাণ")));
    word_->setText(trEnBn(bn, QStringLiteral("This product is counted in whole units: remove the point and type a whole number."),
                          QStringLiteral("এই পণ্য পূর্ণ এককে গোনা হয়: দশমিক বিন্দু মুছে পুরো সংখ্যা লিখুন।")));
  }
  field_->setAccessibleName(field_->placeholderText());
}

StockTakeLineTile::~StockTakeLineTile() {
  // A count typed just before the tile went away is still recorded.
  try {
    // This has to run in the destructor's body: the field, item_ and record_ are still alive here,
    // and the base classes delete the child widgets only later. An exception leaving a destructor
    // would end the program, hence the catch.
    flushPending();
  } catch (const std::exception &error) {
    reportError(QString::fromUtf8(error.what()), QString(), QStringLiteral("stock-take-count"));
  }
}

void StockTakeLineTile::setItem(const StockTakeItem &item, bool enabled, bool showExpiry) {
  if (field_->isEnabled() != enabled) field_->setEnabled(enabled);
  // An emptied field shows the recorded count again; a digit the user typed stays.
  if (item.countedQty && !holdsDigit(field_->text())) field_->setText(countedText(*item.countedQty));
  // The enabled state and the field are dealt with above this return, because they can need a
  // change even when the line itself is the same.
  if (item == item_ && showExpiry == showExpiry_) return;
  item_ = item;
  showExpiry_ = showExpiry;
  applyTexts(showExpiry);
}

void StockTakeLineTile::applyTexts(bool showExpiry) {
  const bool bn = isBengaliContext(this);
  name_->setText(item_.productName.value_or(item_.productId));
  name_->setToolTip(name_->text());
  QString batch = trEnBn(bn, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + item_.batchNo.value_or(QStringLiteral("?"));
  if (showExpiry && item_.expiryDate) {
    DhakaDateOptions options;
    options.locale = bn ? QLocale(QStringLiteral("bn")) : locale();
    options.pattern = QStringLiteral("yMMMd");
    batch += trEnBn(bn, QStringLiteral(" · Exp "), QStringLiteral(" · মেয়াদ ")) + formatDhakaDate(*item_.expiryDate, options);
  }
  batch_->setText(batch);
  system_->setText(trEnBn(bn, QStringLiteral("System: "), QStringLiteral("সিস্টেম: ")) + stockTakeQtyText(item_, item_.systemQty));
  if (item_.countedQty && item_.variance) {
    const qint64 variance = *item_.variance;
    variance_->setText(trEnBn(bn, QStringLiteral("Variance: "), QStringLiteral("তারতম্য: ")) +
                       (variance > 0 ? QStringLiteral("+") : QString()) + stockTakeQtyText(item_, variance));
    // A surplus and a shortage are both shown as danger; only a variance of exactly zero is
    // success.
    bindLabelColor(variance_, variance == 0 ? ColorToken::success : ColorToken::danger);
    variance_->setProperty("tone", variance == 0 ? QStringLiteral("success") : QStringLiteral("danger"));
    variance_->show();
  } else {
    variance_->hide();
  }
}

QString StockTakeLineTile::countedText(qint64 counted) const { return stockOpQtyFieldText(counted, item_.weighedUnit); }

// For whole units "48" gives 48, while an empty field, "48." and "48,5" give none. A number too
// large for qint64 fails the conversion and gives none too.
std::optional<qint64> StockTakeLineTile::typedCount() const {
  const QString text = field_->text().trimmed();
  if (item_.weighedUnit) return weightMilliFromText(text, *item_.weighedUnit);
  // A count with a point is refused in words until it is a whole number; it is never read as another one.
  if (text.isEmpty() || stockTakeCountHasPoint(text)) return std::nullopt;
  bool ok = false;
  const qint64 counted = text.toLongLong(&ok);
  if (!ok || counted < 0) return std::nullopt;
  return counted;
}

void StockTakeLineTile::onEdited() {
  const QString text = field_->text().trimmed();
  // A weighed line is refused when its text does not parse as a weight, a whole-unit line as soon
  // as it holds a point. An empty field is not refused in either case.
  const bool refused = item_.weighedUnit ? !text.isEmpty() && !typedCount() : stockTakeCountHasPoint(text);
  // isVisibleTo asks about the label's own state relative to the tile, so the comparison also
  // holds while the tile itself is not on screen.
  if (word_->isVisibleTo(this) != refused) word_->setVisible(refused);
  // Scheduled for refused text as well, so a count still waiting is not recorded from text since
  // changed: "48" followed quickly by "48.5" records nothing.
  debounce_->call([this] { recordNow(); });
}

bool StockTakeLineTile::hasPending() const { return debounce_->isPending(); }

void StockTakeLineTile::flushPending() {
  // Without a waiting edit nothing is recorded, so flushing an untouched tile does not write its
  // old count again.
  if (debounce_->isPending()) debounce_->flushNow();
}

void StockTakeLineTile::recordNow() {
  const std::optional<qint64> counted = typedCount();
  // Text that reads as no count leaves the earlier recording as it was: clearing the field does
  // not erase a count, and setItem later puts the recorded one back.
  if (counted && record_) record_(item_.batchId, *counted);
}

}  // namespace tavro
