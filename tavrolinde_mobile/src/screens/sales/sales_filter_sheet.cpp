/*
 * Lets the user edit a draft of the sales filter and passes it on only when Apply is pressed. The
 * constructor copies the incoming filter into the draft fields, the controls change those fields,
 * and restyle brings the widgets back in line with them. Dates are held as Dhaka calendar days and
 * turned into epoch-second bounds on Apply, the upper one being the midnight that ends the last
 * day. openSalesFilterSheet puts the sheet in a modal route, which Apply closes with the chosen
 * filter.
 */
#include "tavrolinde_mobile/src/screens/sales/sales_filter_sheet_p.h"

#include "tavrolinde_mobile/src/screens/sales/sale_action_page.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace tavro {

namespace {

// A fixed day length is enough because days are reckoned with one constant Dhaka offset, so no day
// is shortened or lengthened by a clock change.
constexpr qint64 kSalesDaySeconds = 24 * 3600;

// One picker is shared by all sheets in the process. It is returned by reference so that
// setDatePicker can replace it, and the replacement stays for sheets opened later.
SalesFilterSheet::DatePicker &salesDatePicker() {
  static SalesFilterSheet::DatePicker picker = [](QWidget *context, QDate initial, QDate first, QDate last) {
    return showDatePickerPanel(context, initial, first, last);
  };
  return picker;
}

// Shifts the instant by the Dhaka offset and then reads the date as UTC, which leaves the device's
// own time zone out. 18:00 UTC on 4 March becomes midnight and so gives 5 March.
QDate salesDayOfSeconds(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds + kDhakaOffsetSeconds, Qt::UTC).date(); }

QLabel *filterLabel(const QString &text, QWidget *parent) {
  auto *label = saleActionText(text, kitTextTheme().labelLarge, ColorToken::fgMuted, parent, QFont::DemiBold);
  label->setContentsMargins(0, 8, 0, 8);
  return label;
}

}  // namespace

// A date button whose long label is cut with an ellipsis to its width.
class SalesDateButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;
  // The whole text is kept in full_, since the button's own text may be cut; each fit starts from
  // full_, so a wider button gets its words back. The tooltip shows the text uncut.
  void setFullText(const QString &text) {
    full_ = text;
    setToolTip(text);
    relabel();
  }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QPushButton::resizeEvent(event);
    relabel();
  }

 private:
  // A button 160 wide with a 16 wide icon leaves 112 for the text. Before layout the width can be
  // tiny, and the floor of 24 keeps the result from going negative.
  void relabel() { setText(fitText(fontMetrics(), full_, std::max(24, width() - iconSize().width() - 32))); }
  QString full_;
};

QDate salesFilterStartDay(qint64 fromSeconds) { return salesDayOfSeconds(fromSeconds); }
// The upper bound is the midnight after the last day, so one day is taken off first: a bound of 6
// March 00:00 in Dhaka shows as 5 March. It expects bounds as salesFilterEndBound makes them.
QDate salesFilterEndDay(qint64 toSeconds) { return salesDayOfSeconds(toSeconds - kSalesDaySeconds); }

// Undoes salesFilterStartDay: 5 March 2024 is 1709596800 at midnight UTC, less 21600 for Dhaka
// gives 1709575200, which is 18:00 UTC on 4 March.
qint64 salesFilterStartBound(QDate day) {
  return QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - kDhakaOffsetSeconds;
}
// Adding a whole day keeps sales made late on the chosen day in range; the same day as start and
// end spans 86400 seconds.
qint64 salesFilterEndBound(QDate day) { return salesFilterStartBound(day) + kSalesDaySeconds; }

// Lists the cashiers found in the given sales, one entry per id. The first sale seen with an id
// supplies its name, and the id stands in where that sale has none.
QList<QPair<QString, QString>> salesFilterCashiers(const QList<Sale> &sales) {
  QList<QPair<QString, QString>> entries;
  QSet<QString> seen;
  for (const Sale &sale : sales) {
    // An empty id must not get in, because the dropdown uses the empty string for "All cashiers".
    if (!sale.cashierUserId || sale.cashierUserId->isEmpty() || seen.contains(*sale.cashierUserId)) continue;
    seen.insert(*sale.cashierUserId);
    entries.append({*sale.cashierUserId, sale.cashierName.value_or(*sale.cashierUserId)});
  }
  // Letter case is ignored, and cashiers whose names then match keep the order in which their
  // sales came.
  std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
    return a.second.toLower() < b.second.toLower();
  });
  return entries;
}

void SalesFilterSheet::setDatePicker(DatePicker picker) { salesDatePicker() = std::move(picker); }

// Fills the draft first, then builds the controls, and ends with restyle. filter_ is kept for its
// search text, which has no control here.
SalesFilterSheet::SalesFilterSheet(SalesFilter filter, QList<Sale> loadedSales, const Clock &clock,
                                   std::function<void(SalesFilter)> onApply, QWidget *parent)
    : QWidget(parent), filter_(std::move(filter)), clock_(clock), onApply_(std::move(onApply)) {
  setObjectName(QStringLiteral("sales-filter-sheet"));
  status_ = filter_.status;
  payment_ = filter_.paymentMethod;
  cashierId_ = filter_.cashierUserId;
  // An empty id is taken as no cashier, in line with the data of the "All cashiers" entry.
  if (cashierId_ && cashierId_->isEmpty()) cashierId_.reset();
  if (filter_.from) from_ = salesFilterStartDay(*filter_.from);
  if (filter_.to) to_ = salesFilterEndDay(*filter_.to);
  const bool bn = isBengaliContext(parent ? parent : this);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 8, 20, 16);
  outer->setSpacing(8);
  auto *head = new QHBoxLayout;
  head->addWidget(saleActionText(trEnBn(bn, QStringLiteral("Filters"), QStringLiteral("ফিল্টার")), kitTextTheme().titleLarge,
                                 ColorToken::fg, this, QFont::Bold));
  head->addStretch(1);
  auto *reset = new QPushButton(trEnBn(bn, QStringLiteral("Reset"), QStringLiteral("রিসেট")), this);
  reset->setObjectName(QStringLiteral("sales-filter-reset-button"));
  reset->setProperty("variant", QStringLiteral("text"));
  // Clears the draft only; the caller hears nothing until Apply is pressed.
  connect(reset, &QPushButton::clicked, this, [this] { resetLocal(); });
  head->addWidget(reset);
  outer->addLayout(head);

  // Only the choices scroll; the heading with Reset and the Apply button sit outside the area and
  // stay in view on a short screen.
  auto *area = new QScrollArea(this);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setObjectName(QStringLiteral("sales-filter-scroll"));
  auto *middle = new QWidget(area);
  middle->setObjectName(QStringLiteral("sales-filter-body"));
  area->setStyleSheet(QStringLiteral("#sales-filter-scroll, #sales-filter-body { background: transparent; }"));
  area->viewport()->setAutoFillBackground(false);
  auto *column = new QVBoxLayout(middle);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  column->addWidget(filterLabel(trEnBn(bn, QStringLiteral("Status"), QStringLiteral("অবস্থা")), middle));
  auto *statusRow = new QHBoxLayout;
  statusRow->setSpacing(8);
  // name goes into the chip's object name and is not shown; en and bn are the visible labels.
  const struct {
    SaleStatus status;
    const char *name;
    const char *en;
    const char *bn;
  } statuses[] = {{SaleStatus::completed, "completed", "Completed", "সম্পন্ন"},
                  {SaleStatus::voided, "voided", "Voided", "বাতিল"},
                  {SaleStatus::refunded, "refunded", "Refunded", "ফেরত"},
                  {SaleStatus::pending, "pending", "Pending", "অপেক্ষমাণ"}};
  for (const auto &entry : statuses) {
    const SaleStatus value = entry.status;
    // The chip starts unselected and gets its real state from restyle. value is captured by copy
    // because the table is gone once the constructor returns.
    auto *chip = new FilterChip(trEnBn(bn, QString::fromUtf8(entry.en), QString::fromUtf8(entry.bn)), false, [this, value] {
      // At most one status is chosen: pressing Voided while Completed is set moves the choice, and
      // pressing Voided again clears it.
      status_ = status_ == value ? std::nullopt : std::optional<SaleStatus>(value);
      restyle();
    }, middle);
    chip->setObjectName(QStringLiteral("sales-status-") + QString::fromLatin1(entry.name));
    statusRow->addWidget(chip);
    statusChips_.append({chip, value});
  }
  statusRow->addStretch(1);
  column->addLayout(statusRow);

  column->addWidget(filterLabel(trEnBn(bn, QStringLiteral("Payment method"), QStringLiteral("পেমেন্ট পদ্ধতি")), middle));
  auto *paymentRow = new QHBoxLayout;
  paymentRow->setSpacing(8);
  const struct {
    PaymentProvider provider;
    const char *name;
    const char *en;
    const char *bn;
  } payments[] = {{PaymentProvider::cash, "cash", "Cash", "নগদ"},
                  {PaymentProvider::bkash, "bkash", "bKash", "bKash"},
                  {PaymentProvider::nagad, "nagad", "Nagad", "Nagad"},
                  {PaymentProvider::card, "card", "Card", "কার্ড"}};
  for (const auto &entry : payments) {
    const PaymentProvider value = entry.provider;
    auto *chip = new FilterChip(trEnBn(bn, QString::fromUtf8(entry.en), QString::fromUtf8(entry.bn)), false, [this, value] {
      // Works like the status chips. A method given in the filter that has no chip here lights
      // none, yet stays in the draft until a chip or Reset changes it.
      payment_ = payment_ == value ? std::nullopt : std::optional<PaymentProvider>(value);
      restyle();
    }, middle);
    chip->setObjectName(QStringLiteral("sales-payment-") + QString::fromLatin1(entry.name));
    paymentRow->addWidget(chip);
    paymentChips_.append({chip, value});
  }
  paymentRow->addStretch(1);
  column->addLayout(paymentRow);

  column->addWidget(filterLabel(trEnBn(bn, QStringLiteral("Cashier"), QStringLiteral("ক্যাশিয়ার")), middle));
  cashiers_ = new QComboBox(middle);
  cashiers_->setObjectName(QStringLiteral("sales-cashier-dropdown"));
  cashiers_->setMinimumHeight(44);
  // Must stay the first entry, as restyle selects index 0 when no cashier is set.
  cashiers_->addItem(trEnBn(bn, QStringLiteral("All cashiers"), QStringLiteral("সকল ক্যাশিয়ার")), QString());
  for (const auto &[id, text] : salesFilterCashiers(loadedSales)) cashiers_->addItem(text, id);
  // A cashier chosen earlier with no sale loaded now keeps an entry of its own id, so Apply keeps it.
  if (cashierId_ && cashiers_->findData(*cashierId_) < 0) cashiers_->addItem(*cashierId_, *cashierId_);
  // activated is sent only for a choice made by the user, so the index set in restyle does not
  // come back through here.
  connect(cashiers_, &QComboBox::activated, this, [this](int index) {
    const QString id = cashiers_->itemData(index).toString();
    cashierId_ = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
  });
  column->addWidget(cashiers_);

  column->addWidget(filterLabel(trEnBn(bn, QStringLiteral("Custom date range"), QStringLiteral("কাস্টম তারিখ পরিসর")), middle));
  auto *dates = new QHBoxLayout;
  dates->setSpacing(10);
  const auto dateButton = [&](const char *key) {
    auto *button = new SalesDateButton(middle);
    button->setObjectName(QString::fromLatin1(key));
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setIcon(themedIcon(QStringLiteral("calendar3"), ColorToken::fgMuted, middle));
    button->setMinimumHeight(48);
    button->setMinimumWidth(1);
    // The label's length has no say in the width: the two buttons share the row equally, and
    // setting a cut text during a resize cannot make the button ask for a new width.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    dates->addWidget(button, 1);
    return button;
  };
  fromButton_ = dateButton("sales-from-date");
  toButton_ = dateButton("sales-to-date");
  connect(fromButton_, &QPushButton::clicked, this, [this] { fireAndForget(pickDate(true), QStringLiteral("sales-filter-date")); });
  connect(toButton_, &QPushButton::clicked, this, [this] { fireAndForget(pickDate(false), QStringLiteral("sales-filter-date")); });
  column->addLayout(dates);
  column->addStretch(1);
  area->setWidget(middle);
  outer->addWidget(area, 1);

  auto *apply = saleActionConfirmButton(trEnBn(bn, QStringLiteral("Apply filters"), QStringLiteral("প্রয়োগ করুন")),
                                        "sales-filter-apply-button", ColorToken::accent, this);
  // Starts from an empty filter, so each part left unset in the draft is unset in the result too.
  connect(apply, &QPushButton::clicked, this, [this] {
    SalesFilter result;
    if (from_) result.from = salesFilterStartBound(*from_);
    if (to_) result.to = salesFilterEndBound(*to_);
    result.status = status_;
    result.cashierUserId = cashierId_;
    result.paymentMethod = payment_;
    // Carried over from the incoming filter; without this line, Apply would drop the user's
    // search.
    result.searchText = filter_.searchText;
    if (onApply_) onApply_(result);
  });
  outer->addWidget(apply);
  setMinimumHeight(520);
  // Has to come last, since it touches the chips, the dropdown and both date buttons.
  restyle();
}

QString SalesFilterSheet::dateLabel(const std::optional<QDate> &day) const {
  const bool bn = isBengaliContext(this);
  if (!day) return trEnBn(bn, QStringLiteral("Any"), QStringLiteral("যেকোনো"));
  DhakaDateOptions options;
  options.locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English);
  options.pattern = QStringLiteral("yMMMd");
  // Noon in Dhaka, well inside the day.
  return formatDhakaDate(QDateTime(*day, QTime(6, 0), Qt::UTC), options);
}

// Serves both buttons: start picks which end of the range is read and written. The draft changes
// only after a day has been picked.
QCoro::Task<void> SalesFilterSheet::pickDate(bool start) {
  // The sheet may be destroyed while the picker is open, so self is tested after the wait, before
  // a member is touched.
  QPointer<SalesFilterSheet> self(this);
  // Microseconds are divided down to milliseconds, and today is taken in Dhaka, so it can differ
  // from the device's date around midnight.
  const QDate today = dhakaCalendarDay(QDateTime::fromMSecsSinceEpoch(clock_.nowMicros() / 1000, Qt::UTC));
  const std::optional<QDate> current = start ? from_ : to_;
  // Goes back to 1 January three years earlier: on 5 March 2024 the range runs from 1 January 2021
  // to that day.
  const QDate first(today.year() - 3, 1, 1);
  QCoro::Task<std::optional<QDate>> picking = salesDatePicker()(this, current.value_or(today), first, today);
  const std::optional<QDate> picked = co_await std::move(picking);
  // A picker closed without a day leaves the earlier date as it was; only Reset takes a date away.
  if (!self || !picked) co_return;
  (start ? from_ : to_) = *picked;
  restyle();
}

// filter_ is left alone, so Reset followed by Apply gives a filter that holds just the search
// text.
void SalesFilterSheet::resetLocal() {
  status_.reset();
  payment_.reset();
  cashierId_.reset();
  from_.reset();
  to_.reset();
  restyle();
}

// Data goes one way here, from the draft to the widgets, so whatever changes the draft in code
// must call this afterwards.
void SalesFilterSheet::restyle() {
  const bool bn = isBengaliContext(this);
  // An empty status_ equals no value, so all chips go off after Reset.
  for (const auto &[chip, value] : statusChips_) chip->setSelectedChip(status_ == value);
  for (const auto &[chip, value] : paymentChips_) chip->setSelectedChip(payment_ == value);
  const int index = cashierId_ ? cashiers_->findData(*cashierId_) : 0;
  // findData gives -1 for an id it cannot find, and the floor of 0 then shows "All cashiers" in
  // place of a blank box.
  cashiers_->setCurrentIndex(std::max(0, index));
  const auto setDate = [&](SalesDateButton *button, const QString &label, const std::optional<QDate> &day) {
    button->setFullText(label + QStringLiteral(": ") + dateLabel(day));
  };
  setDate(fromButton_, trEnBn(bn, QStringLiteral("From"), QStringLiteral("থেকে")), from_);
  setDate(toButton_, trEnBn(bn, QStringLiteral("To"), QStringLiteral("পর্যন্ত")), to_);
}

// The filter and sales are captured by copy because the sheet may be built after this call
// returns. clock is held by reference and must outlive the sheet.
QCoro::Task<std::optional<SalesFilter>> openSalesFilterSheet(QWidget *context, SalesFilter filter, QList<Sale> loadedSales,
                                                             const Clock &clock) {
  return showAppModalSheet<SalesFilter>(context, [filter, loadedSales, &clock](ModalRoute<SalesFilter> &route) -> QWidget * {
    return new SalesFilterSheet(filter, loadedSales, clock, [&route](SalesFilter chosen) { route.close(std::move(chosen)); },
                                route.context());
  });
}

}  // namespace tavro
