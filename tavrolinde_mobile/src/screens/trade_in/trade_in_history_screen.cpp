/*
 * Shows the paged list of buybacks with a filter bar, a voucher reprint on each row and a CSV
 * export. The filters and loaded items live in tradeInListProvider: the bar hands a changed copy
 * of the filters to its notifier, and the watch on the provider brings the new state back through
 * showState, which updates both the bar and the list. The list asks for rows by index into shown_,
 * so shown_ must be set before showRows is called. Loading, picking and sharing run as coroutines,
 * and QPointers guard them because the page or a row may be gone when they resume.
 */
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_history_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/trade_in/buyback_voucher_dialog.h"
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_paged_list_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_mobile/src/widgets/tappable_row.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

// Shared by the date fields and the branch drop-down, which stand level in one row of the filter
// bar.
constexpr int kHistoryControlHeight = 44;
constexpr int kLongPressMs = 600;

// One picker serves every filter bar in the process. It is returned by reference so that
// setDatePicker can replace it; a replacement stays in force for bars made later too.
TradeInPayoutsFilterBar::DatePicker &historyDatePicker() {
  static TradeInPayoutsFilterBar::DatePicker picker = [](QWidget *context, QDate initial, QDate first, QDate last) {
    return showDatePickerPanel(context, initial, first, last);
  };
  return picker;
}

// Shifts the instant first and then reads it as UTC, so the device's own time zone plays no part.
// With Dhaka six hours ahead, 1704045600 (18:00 UTC on 2023-12-31) becomes 2024-01-01.
QDate historyDhakaDay(qint64 epochSeconds) { return QDateTime::fromSecsSinceEpoch(epochSeconds + kDhakaOffsetSeconds, Qt::UTC).date(); }

QString historyMoney(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(options);
}

QString historyDate(const QDateTime &instant, bool bn) {
  DhakaDateOptions options;
  options.locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
  return formatDhakaDate(instant, options);
}

QToolButton *historyIconButton(const QString &key, const QString &icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(icon, ColorToken::accent, button));
  button->setToolTip(tip);
  button->setAutoRaise(true);
  return button;
}

// One buyback: what was bought and paid, the reprint and, with an intake, the way into it.
QWidget *buybackRow(ProviderContainer &container, Router *router, const TradeInListItem &item, const std::optional<QString> &branchName,
                    bool bn, QWidget *parent) {
  // An empty intake id counts as none. This flag picks the row's class here and guards the cast to
  // TappableRow further down; both must go by the same flag, since casting a plain QWidget there
  // would be undefined behaviour.
  const bool opens = item.intakeId && !item.intakeId->isEmpty();
  QWidget *row = opens ? static_cast<QWidget *>(new TappableRow(parent)) : new QWidget(parent);
  row->setObjectName(QStringLiteral("buyback-row-") + item.id);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 10, 8, 10);
  layout->setSpacing(10);
  // The texts are painted by two blocks rather than held by a label each: making a label under the window's
  // style sheet was most of what a row cost, and a list makes a page of rows at a time.
  const QString name = item.displayName().isEmpty() ? trEnBn(bn, QStringLiteral("Unknown device"), QStringLiteral("অজানা ডিভাইস")) : item.displayName();
  const QFont strong = kitFont(kitTextTheme().bodyMedium, QFont::Bold);
  const QFont small = kitFont(kitTextTheme().bodySmall);
  auto *texts = new PaintedTextBlock(row);
  texts->setObjectName(QStringLiteral("buyback-row-texts"));
  // Mouse events pass through the text to the row beneath, so a tap on the name opens the intake
  // just as a tap beside it does.
  texts->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->setLineSpacing(2);
  texts->addLine(name, strong, ColorToken::fg);
  // A long name stops at two lines.
  texts->setLineMaxHeight(0, QFontMetrics(strong).lineSpacing() * 2 + 2);
  // A detail without a value adds no line, so rows differ in height: one with no codes, no known
  // grade and no date shows the name alone on this side.
  if (std::optional<QString> codes = tradeInHistoryCodeLine(item, bn)) texts->addLine(*codes, small, ColorToken::fgMuted);
  if (std::optional<QString> grade = tradeInHistoryConditionLabel(item.conditionGrade, bn)) texts->addLine(*grade, small, ColorToken::fgMuted);
  if (item.acquiredAt) texts->addLine(historyDate(*item.acquiredAt, bn), small, ColorToken::fgMuted);
  layout->addWidget(texts, 1);
  auto *payout = new PaintedTextBlock(row);
  payout->setObjectName(QStringLiteral("buyback-row-payout"));
  payout->setAttribute(Qt::WA_TransparentForMouseEvents);
  payout->setLineSpacing(2);
  payout->setLinesAlignment(Qt::AlignRight);
  // An amount is read whole: wrapped, the currency sign stood on a line above its figure.
  payout->addLine(historyMoney(item.payoutMinor, bn), strong, ColorToken::fg, false);
  payout->addLine(tradeInHistoryMethodLabel(item.payoutMethod, bn), small, ColorToken::fgMuted, false);
  layout->addWidget(payout, 0, Qt::AlignTop);

  // The reprint: its spinner stands in for the button while the voucher's content loads.
  auto *reprintSlot = new QWidget(row);
  // A row that opens lets the pointer through its children to itself; the reprint is a button of its own.
  reprintSlot->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  // The fixed size keeps the row's layout still while the button and the spinner change places.
  reprintSlot->setFixedSize(36, 36);
  auto *slotLayout = new QHBoxLayout(reprintSlot);
  slotLayout->setContentsMargins(0, 0, 0, 0);
  QToolButton *reprint = historyIconButton(QStringLiteral("buyback-row-reprint-") + item.id, QStringLiteral("printer"),
                                           trEnBn(bn, QStringLiteral("Reprint voucher"), QStringLiteral("ভাউচার পুনঃপ্রিন্ট")), reprintSlot);
  slotLayout->addWidget(reprint, 0, Qt::AlignCenter);
  layout->addWidget(reprintSlot);
  // The voucher may finish loading after the list has dropped this row, so setBusy holds guarded
  // pointers and does nothing once either widget is gone.
  const QPointer<QToolButton> button(reprint);
  const QPointer<QWidget> slot(reprintSlot);
  const QString busyKey = QStringLiteral("buyback-row-busy-") + item.id;
  // The spinner is made at the first reprint: most rows never show one.
  const auto setBusy = [button, slot, busyKey](bool busy) {
    if (!button || !slot) return;
    // The spinner is looked up by its name rather than kept in the lambda, which is copied into
    // the click handler and the coroutine; every copy thus finds the same one, and a second
    // reprint reuses it.
    auto *busyMark = slot->findChild<ButtonSpinner *>(busyKey, Qt::FindDirectChildrenOnly);
    if (!busyMark && busy) {
      busyMark = new ButtonSpinner(18, ColorToken::accent, slot);
      busyMark->setObjectName(busyKey);
      static_cast<QHBoxLayout *>(slot->layout())->addWidget(busyMark, 0, Qt::AlignCenter);
    }
    button->setVisible(!busy);
    button->setEnabled(!busy);
    if (busyMark) busyMark->setVisible(busy);
    // The click handler reads this property to tell whether a reprint is already running, so it
    // must change together with the button's visibility.
    button->setProperty("busy", busy);
  };
  ProviderContainer *shared = &container;
  // The item and branch name are copied into the handler, because shown_ may be replaced while the
  // row still stands. The container is held by plain pointer and must outlive the row.
  QObject::connect(reprint, &QToolButton::clicked, row, [shared, row, item, branchName, setBusy, button] {
    if (!button || button->property("busy").toBool()) return;
    setBusy(true);
    const QPointer<QWidget> view(row);
    // The coroutine lambda captures nothing and takes all it needs as parameters, which are copied
    // into the coroutine's frame. Captures would live in the temporary lambda object, which is
    // destroyed at the end of this statement, while the coroutine may still be suspended.
    fireAndForget([](ProviderContainer *container, QPointer<QWidget> view, TradeInListItem item, std::optional<QString> branchName,
                     std::function<void(bool)> setBusy) -> QCoro::Task<void> {
      // Named, not a temporary of the co_await: g++ 12 destroys such temporaries twice.
      std::function<void()> loaded = [setBusy] { setBusy(false); };
      co_await reprintPayoutVoucher(view, *container, branchName, std::move(item), std::move(loaded));
      // Ends the busy state also when the reprint returns without having called `loaded`. After
      // `loaded` has run, repeating it on an idle button changes nothing.
      setBusy(false);
    }(shared, view, item, branchName, setBusy),
                  QStringLiteral("trade_in.reprint_voucher"));
  });

  if (opens) {
    auto *chevron = new QLabel(row);
    chevron->setObjectName(QStringLiteral("buyback-row-chevron"));
    chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, chevron).pixmap(16, 16));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(chevron);
    const QPointer<Router> target(router);
    // The id is encoded so that a character such as "/" or "?" in it stays inside this one path
    // segment.
    const QString location = QStringLiteral("/home/trade-in/intakes/") + encodeUriComponent(*item.intakeId);
    QObject::connect(static_cast<TappableRow *>(row), &QAbstractButton::clicked, row, [target, location] { pushLater(target, location); });
  }
  return row;
}

}  // namespace

// A missing, an empty and an unlisted method all read "Unknown"; the raw code is not shown. A new
// payout method therefore needs its own line here before the rows can name it.
QString tradeInHistoryMethodLabel(const std::optional<QString> &method, bool bn) {
  const QString value = method.value_or(QString());
  if (value == QLatin1String("cash")) return trEnBn(bn, QStringLiteral("Cash"), QStringLiteral("নগদ"));
  if (value == QLatin1String("bkash")) return QStringLiteral("bKash");
  if (value == QLatin1String("nagad")) return QStringLiteral("Nagad");
  if (value == QLatin1String("bank_transfer")) return trEnBn(bn, QStringLiteral("Bank"), QStringLiteral("ব্যাংক"));
  return trEnBn(bn, QStringLiteral("Unknown"), QStringLiteral("অজানা"));
}

std::optional<QString> tradeInHistoryConditionLabel(const std::optional<QString> &grade, bool bn) {
  // The history's own words for the five grades; any other value gives no line.
  static const struct {
    const char *grade;
    const char *english;
    const char *bengali;
  } kGrades[] = {{"brand_new", "Brand new", "নতুন"},  {"like_new", "Like new", "প্রায় নতুন"}, {"grade_a", "Grade A", "গ্রেড এ"},
                 {"grade_b", "Grade B", "গ্রেড বি"}, {"grade_c", "Grade C", "গ্রেড সি"}};
  if (!grade) return std::nullopt;
  for (const auto &entry : kGrades) {
    // The table's words are UTF-8 bytes, so they go through fromUtf8; read as Latin-1, each
    // Bengali letter would turn into several wrong characters. The codes are plain ASCII, for
    // which QLatin1String is enough.
    if (*grade == QLatin1String(entry.grade)) return bn ? QString::fromUtf8(entry.bengali) : QString::fromUtf8(entry.english);
  }
  return std::nullopt;
}

// With both codes present the parts join into one line, such as "IMEI: 123  ·  Serial: AB9". With
// neither there is no line at all, and the row leaves it out.
std::optional<QString> tradeInHistoryCodeLine(const TradeInListItem &item, bool bn) {
  QStringList parts;
  if (item.imei) parts << QStringLiteral("IMEI: ") + *item.imei;
  if (item.serialNo) parts << trEnBn(bn, QStringLiteral("Serial"), QStringLiteral("সিরিয়াল")) + QStringLiteral(": ") + *item.serialNo;
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral("  ·  "));
}

// --- The date field --------------------------------------------------------------------------------------

TradeInDateField::TradeInDateField(const QString &key, const QString &label, QWidget *parent) : QAbstractButton(parent), label_(label) {
  setObjectName(key);
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(kHistoryControlHeight);
  setMinimumWidth(96);
  // Tells a tap from a hold: a press starts the timer and the release stops it. Let go after 200
  // ms, it has not fired and the click goes through; after 700 ms it has fired at 600, cleared the
  // value and marked the press as held.
  hold_ = new QTimer(this);
  hold_->setSingleShot(true);
  hold_->setInterval(kLongPressMs);
  connect(hold_, &QTimer::timeout, this, [this] {
    // Set even when there is no value to clear, so a long press on an empty field does not open
    // the picker on release.
    held_ = true;
    clearByLongPress();
  });
  connect(this, &QAbstractButton::clicked, this, [this] {
    // QAbstractButton still emits clicked when a held press is let go inside the field; without
    // this test, clearing a date would at once open the picker.
    if (held_) return;
    // Today is the day in Dhaka, taken from the UTC clock plus the offset, as for the stored
    // values.
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(kDhakaOffsetSeconds).date();
    emit picked(value_ ? historyDhakaDay(*value_) : today);
  });
}

void TradeInDateField::setLabel(const QString &label) {
  label_ = label;
  update();
}

// The field paints its own text, so the accessible name is set by hand to what paintEvent draws:
// the Dhaka day, or the label while there is no value.
void TradeInDateField::setValue(std::optional<qint64> epochSeconds) {
  value_ = epochSeconds;
  setAccessibleName(value_ ? historyDhakaDay(*value_).toString(QStringLiteral("yyyy-MM-dd")) : label_);
  update();
}

QSize TradeInDateField::sizeHint() const { return {140, kHistoryControlHeight}; }

// Reached from the hold timer and from a right click. The field keeps its value and only asks for
// the clearing; the date goes when the owner calls setValue with nothing. An empty field stays
// silent, which spares the filter bar a needless apply.
void TradeInDateField::clearByLongPress() {
  if (!value_) return;
  emit cleared();
}

void TradeInDateField::mousePressEvent(QMouseEvent *event) {
  // Reset at each press, or one long press would make the field swallow the next ordinary click.
  held_ = false;
  if (event->button() == Qt::RightButton) {
    clearByLongPress();
    event->accept();
    // Returning before the base class sees the press keeps a right click from starting the timer
    // or counting as a button press.
    return;
  }
  hold_->start();
  QAbstractButton::mousePressEvent(event);
}

void TradeInDateField::mouseReleaseEvent(QMouseEvent *event) {
  // Must stop before the base class handles the release: that call emits clicked, and a timer left
  // running would clear the date after a short tap.
  hold_->stop();
  QAbstractButton::mouseReleaseEvent(event);
}

void TradeInDateField::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Moving the edges in by half a pixel centres the one-pixel pen on whole pixels, so the border
  // is drawn sharp and is not cut off at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(colors.get(hasFocus() ? ColorToken::accent : ColorToken::border), 1));
  painter.setBrush(colors.get(ColorToken::surface));
  painter.drawRoundedRect(box, 8, 8);
  const QPixmap icon = themedIcon(QStringLiteral("calendar3"), ColorToken::fgMuted, this).pixmap(16, 16);
  painter.drawPixmap(10, (height() - 16) / 2, icon);
  painter.setFont(kitFont(kitTextTheme().bodyMedium));
  painter.setPen(colors.get(value_ ? ColorToken::fg : ColorToken::fgMuted));
  const QString text = value_ ? historyDhakaDay(*value_).toString(QStringLiteral("yyyy-MM-dd")) : label_;
  // Text begins at 34: the icon's left margin of 10, its width of 16 and a gap of 8. At the hinted
  // width of 140 this leaves 98 for the text, at the minimum of 96 only 54, hence the eliding.
  const QRect textBox = rect().adjusted(34, 0, -8, 0);
  painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, painter.fontMetrics().elidedText(text, Qt::ElideRight, textBox.width()));
}

// --- The filter bar --------------------------------------------------------------------------------------

void TradeInPayoutsFilterBar::setDatePicker(DatePicker picker) { historyDatePicker() = std::move(picker); }

// The bar does not change its own filters when a control is used. It passes a full new set to
// `apply`, and filters_ changes when the owner sends the accepted set back through setFilters, so
// the controls follow the provider's state.
TradeInPayoutsFilterBar::TradeInPayoutsFilterBar(TradeInHistoryFilters filters, Apply apply, QWidget *parent)
    : QWidget(parent), filters_(std::move(filters)), apply_(std::move(apply)) {
  setObjectName(QStringLiteral("payouts-filter-bar"));
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::borderSubtle, 0, this);
  outer->addWidget(panel);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 10, 16, 10);
  column->setSpacing(8);
  const auto searchRow = [panel, column](QLineEdit *field, QToolButton *go) {
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(field, 1);
    row->addWidget(go);
    column->addLayout(row);
  };
  qCtl_ = entrySearchField(QStringLiteral("payouts-search-input"),
                           trEnBn(bn, QStringLiteral("IMEI, serial, device, or seller name/phone"), QStringLiteral("IMEI, সিরিয়াল, ডিভাইস বা বিক্রেতার নাম/ফোন")),
                           panel);
  qCtl_->setText(filters_.q.value_or(QString()));
  QToolButton *qGo = historyIconButton(QStringLiteral("payouts-search-submit"), QStringLiteral("search"),
                                       trEnBn(bn, QStringLiteral("Search"), QStringLiteral("খুঁজুন")), panel);
  searchRow(qCtl_, qGo);
  nidCtl_ = entrySearchField(QStringLiteral("payouts-nid-input"),
                             trEnBn(bn, QStringLiteral("Search by NID (exact match)"), QStringLiteral("NID দিয়ে খুঁজুন (সঠিক মিল)")), panel);
  // These are hints for an on-screen keyboard and not a check: a paste or a hardware keyboard can
  // still enter other characters, and submitNid passes on the trimmed text as it is.
  nidCtl_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
  nidCtl_->setText(filters_.nid.value_or(QString()));
  QToolButton *nidGo = historyIconButton(QStringLiteral("payouts-nid-submit"), QStringLiteral("person-vcard"),
                                         trEnBn(bn, QStringLiteral("Search NID"), QStringLiteral("NID খুঁজুন")), panel);
  searchRow(nidCtl_, nidGo);
  connect(qCtl_, &QLineEdit::returnPressed, this, [this] { submitQ(); });
  connect(qGo, &QToolButton::clicked, this, [this] { submitQ(); });
  connect(nidCtl_, &QLineEdit::returnPressed, this, [this] { submitNid(); });
  connect(nidGo, &QToolButton::clicked, this, [this] { submitNid(); });

  auto *third = new QHBoxLayout;
  third->setSpacing(8);
  branch_ = new QComboBox(panel);
  branch_->setObjectName(QStringLiteral("payouts-branch-dropdown"));
  branch_->setFixedHeight(kHistoryControlHeight);
  branch_->setMinimumWidth(80);
  // Keeps a long branch name from widening the box and squeezing the two date fields beside it.
  branch_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(branch_, &QComboBox::activated, this, [this](int index) {
    if (filling_) return;
    const QString id = branch_->itemData(index).toString();
    TradeInHistoryFilters::Changes changes;
    // The "All branches" entry carries an empty id. Removing a filter goes through its clear flag,
    // as an unset value in Changes does not ask for a removal.
    if (id.isEmpty()) {
      changes.clearBranchId = true;
    } else {
      changes.branchId = id;
    }
    apply_(filters_.copyWith(changes));
  });
  from_ = new TradeInDateField(QStringLiteral("payouts-from"), trEnBn(bn, QStringLiteral("From"), QStringLiteral("থেকে")), panel);
  to_ = new TradeInDateField(QStringLiteral("payouts-to"), trEnBn(bn, QStringLiteral("To"), QStringLiteral("পর্যন্ত")), panel);
  // The day the field sends is ignored: pickDate works out its own starting day from the current
  // filters.
  connect(from_, &TradeInDateField::picked, this, [this](QDate) { fireAndForget(pickDate(false), QStringLiteral("trade_in.history_from")); });
  connect(to_, &TradeInDateField::picked, this, [this](QDate) { fireAndForget(pickDate(true), QStringLiteral("trade_in.history_to")); });
  connect(from_, &TradeInDateField::cleared, this, [this] {
    TradeInHistoryFilters::Changes changes;
    changes.clearFrom = true;
    apply_(filters_.copyWith(changes));
  });
  connect(to_, &TradeInDateField::cleared, this, [this] {
    TradeInHistoryFilters::Changes changes;
    changes.clearTo = true;
    apply_(filters_.copyWith(changes));
  });
  // The branch's caption stands above its drop-down; the days' fields, which show their own, stand level with it.
  third->addWidget(captionedFilterField(trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা")), branch_, panel), 3);
  third->addWidget(from_, 2, Qt::AlignBottom);
  third->addWidget(to_, 2, Qt::AlignBottom);
  column->addLayout(third);

  clear_ = new QPushButton(trEnBn(bn, QStringLiteral("Clear filters"), QStringLiteral("ফিল্টার মুছুন")), panel);
  clear_->setObjectName(QStringLiteral("payouts-filters-clear"));
  clear_->setProperty("variant", QStringLiteral("text"));
  connect(clear_, &QPushButton::clicked, this, [this] {
    // The two fields are emptied by hand because setFilters rewrites a field only when its filter
    // has changed; text typed but not submitted would otherwise stay behind.
    qCtl_->clear();
    nidCtl_->clear();
    apply_(TradeInHistoryFilters{});
  });
  auto *clearRow = new QHBoxLayout;
  clearRow->addStretch(1);
  clearRow->addWidget(clear_);
  column->addLayout(clearRow);
  // Gives the dates, the branch list and the clear button their first state, so it must come after
  // all the controls are made. The filters equal the old ones here, which leaves the two search
  // texts set above untouched.
  setFilters(filters_);
  // A language switched while the bar shows: its hints, tips and labels turn to it, the typed text kept.
  watchLocale(this, [this, qGo, nidGo] {
    // Updated before the rest, since refreshBranches reads bn_ for the words of its first entry.
    bn_ = isBengaliContext(this);
    qCtl_->setPlaceholderText(trEnBn(bn_, QStringLiteral("IMEI, serial, device, or seller name/phone"),
                                     QStringLiteral("IMEI, সিরিয়াল, ডিভাইস বা বিক্রেতার নাম/ফোন")));
    qGo->setToolTip(trEnBn(bn_, QStringLiteral("Search"), QStringLiteral("খুঁজুন")));
    nidCtl_->setPlaceholderText(trEnBn(bn_, QStringLiteral("Search by NID (exact match)"), QStringLiteral("NID দিয়ে খুঁজুন (সঠিক মিল)")));
    nidGo->setToolTip(trEnBn(bn_, QStringLiteral("Search NID"), QStringLiteral("NID খুঁজুন")));
    from_->setLabel(trEnBn(bn_, QStringLiteral("From"), QStringLiteral("থেকে")));
    to_->setLabel(trEnBn(bn_, QStringLiteral("To"), QStringLiteral("পর্যন্ত")));
    clear_->setText(trEnBn(bn_, QStringLiteral("Clear filters"), QStringLiteral("ফিল্টার মুছুন")));
    setFilterCaption(branch_, trEnBn(bn_, QStringLiteral("Branch"), QStringLiteral("শাখা")));
    refreshBranches();
  });
}

void TradeInPayoutsFilterBar::setFilters(const TradeInHistoryFilters &filters) {
  // Copied before the overwrite: the comparison below needs the old values, and the constructor
  // passes filters_ itself as the argument.
  const TradeInHistoryFilters previous = filters_;
  filters_ = filters;
  const auto follow = [](QLineEdit *field, const std::optional<QString> &before, const std::optional<QString> &now) {
    const QString wanted = now.value_or(QString());
    // A field follows its filter only when that filter changed. If someone is typing "3569" while
    // a state with the same `q` arrives, say after a next page, the text stays; when `q` goes from
    // "abc" to none, the field empties. Equal text is not set again, as setText would move the
    // cursor to the end.
    if (before != now && field->text() != wanted) field->setText(wanted);
  };
  follow(qCtl_, previous.q, filters_.q);
  follow(nidCtl_, previous.nid, filters_.nid);
  from_->setValue(filters_.fromEpochSeconds);
  to_->setValue(filters_.toEpochSeconds);
  clear_->setVisible(!filters_.isEmpty());
  refreshBranches();
}

void TradeInPayoutsFilterBar::setBranches(const QList<std::pair<QString, QString>> &branches) {
  branches_ = branches;
  refreshBranches();
}

// Rebuilds the whole list from branches_, so it can run in any order after new branches, new
// filters or a language change. filling_ is up meanwhile so that the drop-down's handler applies
// nothing while the entries change.
void TradeInPayoutsFilterBar::refreshBranches() {
  filling_ = true;
  branch_->clear();
  branch_->addItem(trEnBn(bn_, QStringLiteral("All branches"), QStringLiteral("সব শাখা")), QString());
  int selected = 0;
  for (const auto &[id, name] : branches_) {
    branch_->addItem(name, id);
    // The entry just added is the last one, so its index is count() - 1: with two branches and the
    // second one filtered, the count is 3 and the selection 2, after "All branches" at 0.
    if (filters_.branchId && *filters_.branchId == id) selected = branch_->count() - 1;
  }
  // A branch no longer listed still filters; the box then shows "All branches".
  branch_->setCurrentIndex(selected);
  filling_ = false;
}

// Text search and NID search exclude each other: submitting one drops the other, while the branch
// and dates stay as they are. Submitting a blank field removes both.
void TradeInPayoutsFilterBar::submitQ() {
  const QString text = trimText(qCtl_->text());
  // Emptied directly, because an NID typed but not yet submitted is not in the filters and
  // setFilters would leave it standing.
  nidCtl_->clear();
  TradeInHistoryFilters::Changes changes;
  changes.clearNid = true;
  if (text.isEmpty()) {
    changes.clearQ = true;
  } else {
    changes.q = text;
  }
  apply_(filters_.copyWith(changes));
}

// The counterpart of submitQ with the roles swapped: after a search for "abc", submitting "123"
// here leaves `nid` as "123" and no `q`.
void TradeInPayoutsFilterBar::submitNid() {
  const QString text = trimText(nidCtl_->text());
  qCtl_->clear();
  TradeInHistoryFilters::Changes changes;
  changes.clearQ = true;
  if (text.isEmpty()) {
    changes.clearNid = true;
  } else {
    changes.nid = text;
  }
  apply_(filters_.copyWith(changes));
}

QCoro::Task<void> TradeInPayoutsFilterBar::pickDate(bool endOfDay) {
  // Taken before the wait, since the bar may be destroyed while the date panel is open.
  const QPointer<TradeInPayoutsFilterBar> self(this);
  const std::optional<qint64> current = endOfDay ? filters_.toEpochSeconds : filters_.fromEpochSeconds;
  const QDate today = QDateTime::currentDateTimeUtc().addSecs(kDhakaOffsetSeconds).date();
  const QDate initial = current ? historyDhakaDay(*current) : today;
  // The range follows the current Dhaka year: on 2025-06-10 it runs from 2023-01-01 to 2026-01-01.
  const QDate first(today.year() - 2, 1, 1);
  const QDate last(today.year() + 1, 1, 1);
  const std::optional<QDate> picked = co_await historyDatePicker()(this, initial, first, last);
  // Closing the panel without a choice leaves the filter as it was; it does not clear it.
  if (!self || !picked) co_return;
  TradeInHistoryFilters::Changes changes;
  if (endOfDay) {
    changes.toEpochSeconds = dhakaDayBoundEpochSeconds(*picked, true);
  } else {
    changes.fromEpochSeconds = dhakaDayBoundEpochSeconds(*picked, false);
  }
  // filters_ is read only now, after the wait, so a filter that changed while the panel was open
  // is kept.
  apply_(filters_.copyWith(changes));
}

// --- The screen ------------------------------------------------------------------------------------------

TradeInHistoryScreen::TradeInHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : TabbedListPage(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("trade-in-history-screen"));
  const bool bn = bengali();
  const QPointer<TradeInHistoryScreen> self(this);
  // The button and its spinner share one holder, so showAccess can hide the pair through the
  // button's parent without touching which of the two an export has on view.
  auto *exportHolder = new QWidget(this);
  auto *exportLayout = new QHBoxLayout(exportHolder);
  exportLayout->setContentsMargins(0, 0, 0, 0);
  export_ = new QToolButton(exportHolder);
  export_->setObjectName(QStringLiteral("payouts-export-csv"));
  export_->setIcon(themedIcon(QStringLiteral("download"), ColorToken::fg, export_));
  export_->setToolTip(trEnBn(bn, QStringLiteral("Export CSV"), QStringLiteral("CSV রপ্তানি")));
  export_->setAutoRaise(true);
  exportSpinner_ = new ButtonSpinner(18, ColorToken::accent, exportHolder);
  exportSpinner_->setObjectName(QStringLiteral("payouts-export-spinner"));
  exportSpinner_->hide();
  exportLayout->addWidget(export_);
  exportLayout->addWidget(exportSpinner_);
  connect(export_, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->exportCsv(), QStringLiteral("trade_in.export_csv"));
  });
  TabbedListPage::Frame frame;
  frame.actions = {exportHolder};
  frame.backKey = QStringLiteral("payouts-back");
  frame.router = router;
  frame.backFallback = [this] { return container_.read(landingRouteProvider); };
  buildFrame(std::move(frame));
  setTitle(trEnBn(bn, QStringLiteral("Buyback history"), QStringLiteral("বাইব্যাক ইতিহাস")));

  filterBar_ = new TradeInPayoutsFilterBar(container_.read(tradeInListProvider).filters, [self](TradeInHistoryFilters filters) {
    if (self) fireAndForget(self->container_.notifier(tradeInListProvider).applyFilters(std::move(filters)), QStringLiteral("trade_in.history_filters"));
  }, content());
  contentColumn()->addWidget(filterBar_);

  // The list knows only a number of rows. It gets each widget from makeRow by index, and the last
  // callback asks the provider for the next page.
  list_ = new TradeInPagedList(QStringLiteral("payouts"), ColorToken::borderSubtle, kLoadMoreDistance,
                               [this](int index, QWidget *parent) { return makeRow(index, parent); }, [self] {
                                 if (self) fireAndForget(self->container_.notifier(tradeInListProvider).loadMore(), QStringLiteral("trade_in.history_more"));
                               }, content());
  contentColumn()->addWidget(list_, 1);

  // The watches are set up after the bar and the list are built, because their callbacks use both.
  watch(this, container_, tradeInListProvider, [self](const TradeInHistoryState &state) {
    if (self) self->showState(state);
  });
  watch(this, container_, isGadgetProvider, [self](const bool &) {
    if (self) self->showAccess();
  });
  watch(this, container_, branchesListProvider(BranchesQuery{}), [self](const AsyncValue<BranchesSnapshot> &value) {
    if (!self) return;
    // Emptied first, so the name of a branch since removed or made inactive does not linger. While
    // the value is loading or has failed, the drop-down offers just "All branches".
    self->branchNames_.clear();
    QList<std::pair<QString, QString>> listed;
    if (value.hasValue()) {
      for (const Branch &branch : value.value().branches) {
        // Leaving inactive branches out here also means that a row made for one of them passes no
        // branch name to its reprint.
        if (!branch.isActive) continue;
        self->branchNames_.insert(branch.id, branch.name);
        listed.append({branch.id, branch.name});
      }
    }
    self->filterBar_->setBranches(listed);
  });
  // Kept loaded so a reprint finds the shop header ready.
  watch(this, container_, siteConfigProvider, [](const AsyncValue<SiteConfig> &) {});
  // Puts the first load off until control is back in the event loop, when the constructor has
  // finished; the page may already be gone by then, hence the check.
  QTimer::singleShot(0, this, [self] {
    if (self) self->refreshList();
  });
}

// A language switched while the page is open: its title, tips and rows (or its empty, error or gadget-only
// panel) turn to it, the filters and the rows loaded kept, nothing asked of the server again.
void TradeInHistoryScreen::languageChanged() {
  const bool bn = bengali();
  setTitle(trEnBn(bn, QStringLiteral("Buyback history"), QStringLiteral("বাইব্যাক ইতিহাস")));
  export_->setToolTip(trEnBn(bn, QStringLiteral("Export CSV"), QStringLiteral("CSV রপ্তানি")));
  // A gadget shop has no notice on view, so only the other case needs its panel built again in the
  // new language.
  if (!container_.read(isGadgetProvider)) showAccess();
  const TradeInHistoryState &state = container_.read(tradeInListProvider);
  if (state.items.isEmpty()) {
    showState(state);
  } else {
    // Goes past showState on purpose: there the unchanged items would count as an extension, and
    // the rows already made would stay in the old language. Passing false makes the list build
    // them anew.
    shown_ = state.items;
    list_->showRows(int(shown_.size()), false, state.isLoadingMore);
  }
}

void TradeInHistoryScreen::refreshList() { fireAndForget(container_.notifier(tradeInListProvider).refresh(), QStringLiteral("trade_in.history_refresh")); }

void TradeInHistoryScreen::showAccess() {
  const bool bn = bengali();
  const bool gadget = container_.read(isGadgetProvider);
  // Hides the holder rather than the button, so the spinner goes with it.
  export_->parentWidget()->setVisible(gadget);
  if (gadget) return showNotice(false);
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("phone");
  setup.title = trEnBn(bn, QStringLiteral("Gadget shops only"), QStringLiteral("শুধুমাত্র গ্যাজেট দোকানের জন্য"));
  setup.message = trEnBn(bn, QStringLiteral("Buyback / trade-in is only available for gadget & electronics shops."),
                         QStringLiteral("বাইব্যাক / ট্রেড-ইন শুধুমাত্র গ্যাজেট ও ইলেকট্রনিক্স দোকানের জন্য।"));
  // A new panel is made on each call, as its words are fixed in the language of that moment.
  auto *holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("payouts-gadget-only"));
  auto *column = new QVBoxLayout(holder);
  column->addStretch(1);
  column->addWidget(new EmptyState(setup, holder));
  // With one share of the free height above and two below, the panel sits above the middle of the
  // page.
  column->addStretch(2);
  setNotice(holder);
  showNotice(true);
}

// Runs for each change of the provider's state and chooses between one panel (loading, error or
// empty) and the rows. The filter bar is updated in either case.
void TradeInHistoryScreen::showState(const TradeInHistoryState &state) {
  const bool bn = bengali();
  filterBar_->setFilters(state.filters);
  if (state.items.isEmpty()) {
    // With shown_ empty, the next list that arrives counts as an extension of nothing, and all its
    // rows are made as new ones.
    shown_.clear();
    const QPointer<TradeInHistoryScreen> self(this);
    auto *holder = new QWidget(list_->content());
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 48, 16, 16);
    // A failed first page leaves the list not started: its error shows, not a spinner that never ends.
    if (state.isLoading || (!state.started && !state.error)) {
      // Loading is tested before the error, so a retry shows the spinner even if the state still
      // carries the earlier message.
      holder->setObjectName(QStringLiteral("payouts-loading"));
      column->addWidget(new ButtonSpinner(28, ColorToken::accent, holder), 0, Qt::AlignHCenter);
    } else if (state.error) {
      holder->setObjectName(QStringLiteral("payouts-error"));
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("exclamation-triangle");
      setup.tone = EmptyTone::danger;
      setup.title = trEnBn(bn, QStringLiteral("Could not load history"), QStringLiteral("লোড করা যায়নি"));
      setup.message = *state.error;
      setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
      setup.action = [self] {
        if (self) self->refreshList();
      };
      column->addWidget(new EmptyState(setup, holder));
    } else {
      holder->setObjectName(QStringLiteral("payouts-empty"));
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("cash-coin");
      setup.title = trEnBn(bn, QStringLiteral("No buybacks yet"), QStringLiteral("এখনো কোনো বাইব্যাক নেই"));
      // An empty result under a filter must not read as if no buyback had been recorded.
      setup.message = state.filters.isEmpty()
                          ? trEnBn(bn, QStringLiteral("Recorded trade-in / buyback intakes will appear here."),
                                   QStringLiteral("রেকর্ড করা ট্রেড-ইন / বাইব্যাক এখানে দেখা যাবে।"))
                          : trEnBn(bn, QStringLiteral("No results for these filters."), QStringLiteral("এই ফিল্টারে কোনো ফলাফল নেই।"));
      column->addWidget(new EmptyState(setup, holder));
    }
    list_->showPanel(holder);
    return;
  }
  // Rows already made stay when the new list begins with them: a next page only adds its own.
  const bool extends = state.items.size() >= shown_.size() && std::equal(shown_.cbegin(), shown_.cend(), state.items.cbegin());
  // Replaced only after the comparison, which needs the old rows, and before showRows, whose rows
  // are read from it. Going from a, b, c to a, b, c, d keeps three rows and adds one; a, x, c
  // rebuilds them all. The size test comes first because std::equal reads as many new items as
  // there are old ones.
  shown_ = state.items;
  list_->showRows(int(shown_.size()), extends, state.isLoadingMore);
}

int TradeInHistoryScreen::madeRowCount() const { return list_->madeRows(); }

QWidget *TradeInHistoryScreen::makeRow(int index, QWidget *parent) {
  // The index must lie within shown_. The reference is good only for this call, and buybackRow
  // copies what its handlers need later.
  const TradeInListItem &item = shown_.at(index);
  std::optional<QString> branchName;
  if (item.branchId) {
    // An id not in the map leaves the name unset. The row keeps the name it was made with, so a
    // branch list that arrives later does not alter rows already built.
    if (const auto found = branchNames_.constFind(*item.branchId); found != branchNames_.constEnd()) branchName = *found;
  }
  return buybackRow(container_, router_, item, branchName, bengali(), parent);
}

void TradeInHistoryScreen::refreshExportButton() {
  export_->setVisible(!exporting_);
  export_->setEnabled(!exporting_);
  exportSpinner_->setVisible(exporting_);
}

QCoro::Task<void> TradeInHistoryScreen::exportCsv() {
  if (exporting_) co_return;
  // Raised before the first wait, so a second click while the bytes load ends at the check above
  // and only one export runs at a time.
  exporting_ = true;
  refreshExportButton();
  const QPointer<TradeInHistoryScreen> self(this);
  // Fixed at the start: a failure message comes in the language the export was begun in.
  const bool bn = bengali();
  Result<QByteArray, QString> bytes = co_await container_.notifier(tradeInListProvider).exportCsvBytes();
  // Comes before any member is touched, since the page may have closed during the wait.
  if (!self) co_return;
  // Lowered before the result is looked at, so the button returns after a failure as well. It is
  // back before the share step too, which the spinner does not cover.
  exporting_ = false;
  refreshExportButton();
  const auto failed = [self, bn] {
    if (self) {
      showAppSnackBarVia(AppSnackBarMessenger::of(self->window()), ViraroziColors::of(self),
                         trEnBn(bn, QStringLiteral("Could not export CSV"), QStringLiteral("CSV রপ্তানি করা যায়নি")));
    }
  };
  if (!bytes.isOk()) {
    failed();
    co_return;
  }
  // The file name takes its day from the app's clock in the device's time zone, as in
  // "buyback-payouts-20250610.csv".
  const QDate today = QDateTime::fromMSecsSinceEpoch(container_.read(clockProvider)->nowMillis()).date();
  const QString name = QStringLiteral("buyback-payouts-") + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
  // This copy of the shared pointer keeps the dialogs alive while the share is awaited.
  std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  // Only ShareWriteFailed turns into a message here; any other exception leaves the coroutine and
  // goes to fireAndForget.
  try {
    if (dialogs) (void)co_await shareDataFileChecked(*dialogs, bytes.value(), name);
  } catch (const ShareWriteFailed &) {
    // The page may have closed during the second wait, which is why `failed` checks its pointer
    // again before it looks for the window.
    failed();
  }
}

}  // namespace tavro
