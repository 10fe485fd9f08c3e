/*
 * Shows the used-stock units of one filter as a searchable list with ticking, editing, bulk
 * actions and CSV sharing. watchList() subscribes to the current filter's provider and keeps the
 * last value in loaded_; new data, search text, ticks and a language switch lead to rebuildList(),
 * which lays the page out again from those fields. The matching units go into matched_, from which
 * appendRow() makes rows as the lazy filler asks for them. Rows whose content is unchanged move
 * from shownRows_ to spareRows_ and back instead of being made again. When the gadget flag is off,
 * only a notice is built and the list members stay unset.
 */
#include "tavrolinde_mobile/src/screens/inventory/used_stock_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/edit_unit_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/unit_photo_zoom.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_bulk_bar_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_mobile/src/widgets/unit_labels.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tavro {

namespace {

QLabel *usedText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight = std::nullopt) {
  return plainTextLabel(text, style, tone, parent, weight);
}

// A status not listed here is returned as it came, so the pill still shows something for it.
QString usedStatusLabel(const QString &status, bool bn) {
  if (status == QLatin1String("in_stock")) return trEnBn(bn, QStringLiteral("In stock"), QStringLiteral("স্টকে আছে"));
  if (status == QLatin1String("sold")) return trEnBn(bn, QStringLiteral("Sold"), QStringLiteral("বিক্রিত"));
  if (status == QLatin1String("rma_out")) return trEnBn(bn, QStringLiteral("RMA out"), QStringLiteral("আরএমএ আউট"));
  if (status == QLatin1String("returned")) return trEnBn(bn, QStringLiteral("Returned"), QStringLiteral("ফেরত"));
  if (status == QLatin1String("written_off")) return trEnBn(bn, QStringLiteral("Written off"), QStringLiteral("বাতিল"));
  return status;
}

// Only in-stock and sold units stand out; the other statuses, unknown ones included, share the
// muted tone.
ColorToken usedStatusTone(const QString &status) {
  if (status == QLatin1String("in_stock")) return ColorToken::success;
  if (status == QLatin1String("sold")) return ColorToken::info;
  return ColorToken::fgMuted;
}


// A row that opens the edit sheet when clicked outside its controls.
class UsedStockRowFrame final : public QFrame {
 public:
  // An empty onTap leaves a plain frame: it is not announced as a button, keeps the normal cursor
  // and ignores clicks. buildRow() passes one for units that may not be edited.
  UsedStockRowFrame(std::function<void()> onTap, QWidget *parent) : QFrame(parent), onTap_(std::move(onTap)) {
    if (onTap_) {
      // A row that opens its edit sheet is a button to a screen reader, named by the unit it shows.
      announceAsButton(this, [this] {
        if (onTap_) onTap_();
      });
      setCursor(Qt::PointingHandCursor);
    }
  }

 protected:
  // Acts on release and only inside the frame, so a press dragged off the row opens nothing. The
  // row's check box and tool buttons take their own left clicks, which therefore do not reach this
  // handler.
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && onTap_ && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

// The names end up in the chips' object names, which setFilter() compares, and in the name of the
// shared CSV file, so changing one changes both.
QString usedStockFilterName(UsedStockFilter filter) {
  switch (filter) {
    case UsedStockFilter::inStock: return QStringLiteral("inStock");
    case UsedStockFilter::draft: return QStringLiteral("draft");
    case UsedStockFilter::sold: return QStringLiteral("sold");
    case UsedStockFilter::all: return QStringLiteral("all");
  }
  // Reached only by a value outside the enumerators; without a default case in the switch, the
  // compiler can still warn when a new filter is left out.
  return QStringLiteral("all");
}

// Writes one line per unit in the order given. The cells must stay in the order of the header's
// columns, as nothing ties a value to its column but its position.
QString buildUsedStockCsv(const QList<UsedStockUnit> &units) {
  const QVariantList header{QStringLiteral("model"),     QStringLiteral("variant"),     QStringLiteral("imei"),
                            QStringLiteral("serial"),    QStringLiteral("condition"),   QStringLiteral("battery_pct"),
                            QStringLiteral("price_paisa"), QStringLiteral("status"),    QStringLiteral("received_at")};
  QList<QVariantList> rows;
  rows.reserve(units.size());
  // Turns an optional of whatever type into a cell; an absent value becomes a null QVariant, so a
  // missing battery reading is not written as 0.
  const auto cell = [](const auto &value) -> QVariant { return value ? QVariant(*value) : QVariant(); };
  for (const UsedStockUnit &row : units) {
    const ProductUnit &u = row.unit;
    // The unit's own variant label wins over its product's. The test is for presence, so a label
    // that is set but empty still wins.
    const std::optional<QString> variant = u.variantLabel ? u.variantLabel : row.productVariantLabel;
    // The price goes out as the raw minor-unit number, unlike the formatted one in the list:
    // 1250000 stays 1250000, not 12,500 taka. The status is likewise the stored code, not its
    // label, and the received time is turned to UTC.
    rows.append({row.displayName().value_or(QString()), cell(variant), cell(u.imei), cell(u.serialNo), cell(u.conditionGrade),
                 cell(u.batteryHealthPct), cell(u.sellingPriceMinor), u.status,
                 u.receivedAt ? QVariant(u.receivedAt->toUTC()) : QVariant()});
  }
  return csvDocument(header, rows);
}

// Expects the search already trimmed and in lower case, because only the fields are lowered here:
// "blue" finds "Midnight Blue", while "Blue" would not. It matches any part of a field, and an
// empty search matches every unit.
bool usedStockMatches(const UsedStockUnit &row, const QString &search) {
  if (search.isEmpty()) return true;
  const auto has = [&search](const std::optional<QString> &value) { return value && value->toLower().contains(search); };
  const ProductUnit &u = row.unit;
  return has(row.displayName()) || has(row.productName) || has(row.productVariantLabel) || has(u.variantLabel) || has(u.color) ||
         has(u.storage) || has(u.serialNo) || has(u.imei);
}

UsedStockScreen::UsedStockScreen(ProviderContainer &container, Router *router, std::optional<QString> q, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("used-stock-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  // Read once: it decides here which of the two pages is built, and keyPressEvent() relies on the
  // same value afterwards.
  gadget_ = container_.read(isGadgetProvider);
  search_ = q.value_or(QString()).trimmed();
  const bool bn = bn_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  TwoLanguageTexts words(bn);
  QList<QWidget *> actions;
  if (gadget_) {
    auto *refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("used-stock-refresh"));
    refresh->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fgMuted, refresh));
    words.say([refresh](const QString &text) { refresh->setToolTip(text); }, "Refresh", "রিফ্রেশ");
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, [this] { fireAndForget(this->refresh(), QStringLiteral("used-stock-refresh")); });
    auto *share = new QToolButton(this);
    share->setObjectName(QStringLiteral("used-stock-share"));
    share->setIcon(themedIcon(QStringLiteral("upload"), ColorToken::fgMuted, share));
    words.say([share](const QString &text) { share->setToolTip(text); }, "Share as CSV", "CSV শেয়ার করুন");
    share->setAutoRaise(true);
    connect(share, &QToolButton::clicked, this, [this] { fireAndForget(shareCsv(), QStringLiteral("used-stock-share")); });
    actions = {refresh, share};
  }
  auto *header = new BusinessPageHeader(QString(), QString(), actions, nullptr, this);
  words.say([header](const QString &text) { header->titleLabel()->setText(text); }, "Used / preowned stock", "ব্যবহৃত / প্রি-ওউনড স্টক");
  outer->addWidget(header);
  if (!gadget_) {
    // Reads bn_ when called, not when defined, so the language handler below has to update bn_
    // before it asks for a new panel.
    const auto notice = [this] {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("phone");
      setup.title = trEnBn(bn_, QStringLiteral("Gadget feature"), QStringLiteral("গ্যাজেট বৈশিষ্ট্য"));
      setup.message = trEnBn(bn_, QStringLiteral("Used / refurbished serialized stock is available for electronics shops."),
                             QStringLiteral("ব্যবহৃত / রিফারবিশড সিরিয়ালযুক্ত স্টক ইলেকট্রনিক্স দোকানের জন্য।"));
      auto *panel = new EmptyState(std::move(setup), this);
      panel->setObjectName(QStringLiteral("used-stock-not-gadget"));
      return panel;
    };
    QWidget *shown = notice();
    outer->addWidget(shown, 1);
    // A language switched while the notice shows: it is told again in it.
    watchLocale(this, [this, words, notice, shown]() mutable {
      bn_ = isBengaliContext(this);
      words.tellAgain(bn_);
      QWidget *again = notice();
      // replaceWidget() hands back the old layout item, which the caller owns, hence the delete.
      // The old panel itself is not destroyed by it and stays a child of the screen, so it is
      // hidden and deleted separately.
      delete layout()->replaceWidget(shown, again);
      shown->hide();
      shown->deleteLater();
      shown = again;
    });
    return;
  }
  auto *body = new QWidget(this);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 8, 16, 8);
  column->setSpacing(8);
  // The field gets the starting search before textChanged is connected, so setting it does not
  // cause a rebuild while the list's widgets do not exist yet.
  searchField_ = new QLineEdit(search_, body);
  searchField_->setObjectName(QStringLiteral("used-stock-search"));
  words.hint(searchField_, "Search model, IMEI or colour", "মডেল, IMEI বা রং খুঁজুন");
  searchField_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, searchField_), QLineEdit::LeadingPosition);
  searchField_->setClearButtonEnabled(true);
  // Keeps the text exactly as typed; rebuildList() and shareCsv() trim and lower their own copy,
  // so the field is never rewritten under the user's cursor.
  connect(searchField_, &QLineEdit::textChanged, this, [this](const QString &text) {
    search_ = text;
    rebuildList();
  });
  column->addWidget(searchField_);
  chips_ = new QWidget(body);
  auto *chipLine = new QHBoxLayout(chips_);
  chipLine->setContentsMargins(0, 0, 0, 0);
  chipLine->setSpacing(6);
  const std::pair<UsedStockFilter, std::pair<const char *, const char *>> chips[] = {
      {UsedStockFilter::inStock, {"In stock", "স্টকে আছে"}},
      {UsedStockFilter::draft, {"Draft", "খসড়া"}},
      {UsedStockFilter::sold, {"Sold", "বিক্রিত"}},
      {UsedStockFilter::all, {"All", "সব"}}};
  for (const auto &[value, label] : chips) {
    const UsedStockFilter chosen = value;
    auto *chip = new FilterChip(QString(), value == filter_, [this, chosen] { setFilter(chosen); }, chips_);
    words.text(chip, label.first, label.second);
    // setFilter() finds the chip to mark as chosen by this name, so both places must build it the
    // same way.
    chip->setObjectName(QStringLiteral("used-stock-filter-") + usedStockFilterName(value));
    chipLine->addWidget(chip);
  }
  chipLine->addStretch(1);
  column->addWidget(chips_);
  auto *scroll = new QScrollArea(body);
  scroll_ = scroll;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows_ = new LazyRowFiller(scroll);
  // Left to the scroll view, the list would be filled in the toolkit's own light grey in either theme: it
  // paints the page's ground itself.
  listHost_ = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  listHost_->setObjectName(QStringLiteral("used-stock-list"));
  listColumn_ = new QVBoxLayout(listHost_);
  listColumn_->setContentsMargins(0, 0, 0, 0);
  listColumn_->setSpacing(0);
  scroll->setWidget(listHost_);
  column->addWidget(scroll, 1);
  outer->addWidget(body, 1);
  // Has to come after the layout is complete, because it rebuilds the list at once and that uses
  // the list's host, its column and the row filler.
  watchList();
  // The photos' tenant id is known only once the token is read.
  watch(this, container_, activeViraroziIdProvider, [this](const AsyncValue<std::optional<QString>> &tenant) {
    // The picture address is not among the things appendRow() compares, so without forgetting the
    // rows the old ones would be put back with their old pictures. Before any units are loaded
    // there are no rows to renew.
    if (tenant.hasValue() && tenant.value() && loaded_) {
      forgetRows();  // the photos' addresses name the tenant
      rebuildList();
    }
  });
  // A language switched while the list is open: its words and rows turn to it with the search, the filter,
  // the units ticked and the place scrolled to kept, nothing asked of the server again.
  watchLocale(this, [this, words] {
    bn_ = isBengaliContext(this);
    words.tellAgain(bn_);
    if (bar_) {
      // Made again below in the new language, for the same units.
      bar_->hide();
      bar_->deleteLater();
      bar_.clear();
    }
    // Taken before the rebuild, which empties the column and would lose the position, and put back
    // once the new rows are in place.
    const int place = scrollPlaceOf(scroll_);
    forgetRows();
    rebuildList();
    restoreScrollPlace(scroll_, place);
  });
}

void UsedStockScreen::watchList() {
  // The old subscription goes first, so that a late answer for the previous filter cannot
  // overwrite loaded_ after the switch.
  delete listWatch_;
  loading_ = true;
  failed_ = false;
  // Dropping the old value keeps the previous filter's units from being listed under the new chip
  // while its own are loading.
  loaded_.reset();
  listWatch_ = watch(this, container_, usedStockUnitsProvider(filter_), [this](const AsyncValue<QList<UsedStockUnit>> &value) {
    // Loading counts only while there is no value: during a refresh that still carries the earlier
    // units, the list stays up instead of giving way to the loading text.
    loading_ = value.isLoading() && !value.hasValue();
    failed_ = value.hasError();
    // An error that still carries a value keeps the units on show; one without a value clears
    // them, which is what lets rebuildList() show the failure panel.
    if (value.hasValue()) loaded_ = value.value();
    else if (failed_) loaded_.reset();
    rebuildList();
  });
  // Draws the state as it stands right after subscribing; until a value has come, that is the
  // loading text.
  rebuildList();
}

// The ticks are dropped with the filter, since the bulk bar sends the ids in selection_ and those
// could belong to units the new list does not show. Choosing the chip that is already active also
// clears them and subscribes again.
void UsedStockScreen::setFilter(UsedStockFilter filter) {
  filter_ = filter;
  selection_.clear();
  for (FilterChip *chip : chips_->findChildren<FilterChip *>()) {
    chip->setSelectedChip(chip->objectName() == QStringLiteral("used-stock-filter-") + usedStockFilterName(filter));
  }
  watchList();
}

// Does not check the unit's status itself; it relies on buildRow() giving a check box only to
// in-stock units the user may manage.
void UsedStockScreen::toggleSelect(const QString &unitId) {
  if (selection_.contains(unitId)) selection_.removeAll(unitId);
  else selection_.append(unitId);
  rebuildList();
}

void UsedStockScreen::clearSelection() {
  if (selection_.isEmpty()) return;
  selection_.clear();
  rebuildList();
}

// Makes the provider load again and finishes when that load does, so callers can wait for it. It
// changes no field of its own: the new units or the error reach the list through the subscription
// made in watchList().
QCoro::Task<void> UsedStockScreen::refresh() {
  QPointer<UsedStockScreen> self(this);
  // Copied so that the invalidated provider and the awaited one are the same.
  const UsedStockFilter filter = filter_;
  container_.invalidate(usedStockUnitsProvider(filter));
  try {
    co_await container_.future(usedStockUnitsProvider(filter));
  } catch (...) {
    // The list shows the failure itself.
  }
  (void)self;
}

void UsedStockScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5 && gadget_) {
    fireAndForget(refresh(), QStringLiteral("used-stock-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

void UsedStockScreen::say(const QString &text) { showAppSnackBarOn(this, text); }

// Only raises a flag; the next rebuildList() then makes every row anew. Needed when something
// appendRow() does not compare has changed, such as the language or the tenant, and it has no
// visible effect until that rebuild.
void UsedStockScreen::forgetRows() { rowsStale_ = true; }

void UsedStockScreen::rebuildList() {
  // The column is missing on the notice page.
  if (!listColumn_) return;
  // The rows the last rebuild did not put back go now; those of this list wait, hidden, to be put back by the
  // rows made below when their unit still matches, as it does for most of them from one keystroke to the
  // next (every row made again cost a keystroke a frame and more).
  for (const MadeRow &made : std::as_const(spareRows_)) made.widget->deleteLater();
  spareRows_.clear();
  // With the flag raised the shown rows are not kept as spares, so the loop below deletes them
  // with the other widgets. The exchange also lowers the flag, which makes the effect last for one
  // rebuild.
  if (!std::exchange(rowsStale_, false)) spareRows_ = std::exchange(shownRows_, {});
  shownRows_.clear();
  for (QWidget *rule : std::as_const(spareRules_)) rule->deleteLater();
  // The separator lines carry no text and are all alike, so they are reused in any position, even
  // when the rows are forgotten.
  spareRules_ = std::exchange(shownRules_, {});
  QSet<QWidget *> kept(spareRules_.cbegin(), spareRules_.cend());
  for (const MadeRow &made : std::as_const(spareRows_)) kept.insert(made.widget);
  // takeAt() gives up the layout item but leaves the widget alive under its parent, so each widget
  // needs its own fate: the bar is left alone, spare rows and rules are only hidden, and the rest,
  // such as the select-all box or an empty panel, is deleted.
  while (QLayoutItem *item = listColumn_->takeAt(0)) {
    if (item->widget() && item->widget() == bar_.data()) {
      delete item;
      continue;
    }
    if (QWidget *widget = item->widget()) {
      widget->hide();
      if (!kept.contains(widget)) widget->deleteLater();
    }
    delete item;
  }
  // Covers the early returns below: while the list is loading or has failed, the bar stays alive
  // but out of sight.
  if (bar_) bar_->hide();
  const bool bn = bn_;
  if (loading_ && !loaded_) {
    auto *spinner = usedText(trEnBn(bn, QStringLiteral("Loading…"), QStringLiteral("লোড হচ্ছে…")), kitTextTheme().bodyMedium, ColorToken::fgMuted, listHost_);
    spinner->setObjectName(QStringLiteral("used-stock-loading"));
    spinner->setContentsMargins(0, 160, 0, 0);
    listColumn_->addWidget(spinner, 0, Qt::AlignHCenter);
    listColumn_->addStretch(1);
    return;
  }
  if (failed_ && !loaded_) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Couldn't load used stock"), QStringLiteral("ব্যবহৃত স্টক লোড করা যায়নি"));
    setup.message = trEnBn(bn, QStringLiteral("Pull to refresh or try again."), QStringLiteral("টেনে রিফ্রেশ করুন বা আবার চেষ্টা করুন।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    setup.action = [this] { fireAndForget(refresh(), QStringLiteral("used-stock-refresh")); };
    setup.tone = EmptyTone::danger;
    auto *failed = new EmptyState(std::move(setup), listHost_);
    failed->setObjectName(QStringLiteral("used-stock-failed"));
    listColumn_->addWidget(failed);
    listColumn_->addStretch(1);
    return;
  }
  const QList<UsedStockUnit> all = loaded_.value_or(QList<UsedStockUnit>());
  // Read at each rebuild rather than watched, so a changed permission shows with the next rebuild.
  const bool canManage = container_.read(canProvider(QStringLiteral("inventory.manage")));
  // Gathered from all loaded units, not from the search matches. With 12 in stock and a search
  // that shows 3, the box below says 12 and ticks 12.
  QStringList inStock;
  for (const UsedStockUnit &row : all) {
    if (row.unit.status == QLatin1String("in_stock")) inStock.append(row.unit.id);
  }
  // Starts false for an empty list, which the loop alone would count as fully selected. With units
  // A and B in stock and only A ticked, it ends false, so a click ticks both.
  bool allSelected = !inStock.isEmpty();
  for (const QString &id : inStock) allSelected = allSelected && selection_.contains(id);
  if (canManage && !inStock.isEmpty()) {
    auto *box = new QCheckBox(bn ? QStringLiteral("সব ইন-স্টক ইউনিট নির্বাচন (%1টি)").arg(localizedInt(inStock.size(), true))
                                 : QStringLiteral("Select all in-stock units (%1)").arg(inStock.size()),
                              listHost_);
    box->setObjectName(QStringLiteral("used-stock-select-all"));
    box->setChecked(allSelected);
    // The captured values hold for this box's whole life, because each rebuild makes a new one.
    // The rebuild is queued so that the box finishes handling its click before it is taken out of
    // the layout.
    connect(box, &QCheckBox::clicked, this, [this, allSelected, inStock] {
      if (allSelected) {
        QMetaObject::invokeMethod(this, [this] { clearSelection(); }, Qt::QueuedConnection);
        return;
      }
      selection_ = inStock;
      QMetaObject::invokeMethod(this, [this] { rebuildList(); }, Qt::QueuedConnection);
    });
    listColumn_->addWidget(box);
  }
  // A bar that already exists is put back with its count updated, not made again, so whatever it
  // is doing goes on undisturbed.
  if (canManage && !selection_.isEmpty() && bar_) {
    bar_->refreshCount();
    listColumn_->addWidget(bar_);
    bar_->show();
  } else if (canManage && !selection_.isEmpty()) {
    QPointer<UsedStockScreen> self(this);
    // The callbacks hold a guarded pointer because a bulk action may end after the screen has
    // closed; they then report an empty selection and do nothing. The selection is handed over as
    // a copy, so later ticks do not alter it.
    auto *bar = new UsedStockBulkBar(
        container_, [self]() { return self ? QStringList(self->selection_) : QStringList(); },
        [self] {
          // The bar stays until the rebuild's deferred deletion, so it may call this from its own handler.
          if (self) self->clearSelection();
        },
        [self]() -> QCoro::Task<void> {
          if (self) co_await self->refresh();
        },
        listHost_);
    bar_ = bar;
    listColumn_->addWidget(bar);
  } else if (bar_) {
    bar_->hide();
    bar_->deleteLater();
    bar_.clear();
  }
  // Brought into the form usedStockMatches() expects: "  Blue " becomes "blue".
  const QString needle = search_.trimmed().toLower();
  // A member, not a local, because appendRow() reads it by index long after this method has
  // returned, as the view scrolls. The same goes for canManage_.
  matched_.clear();
  for (const UsedStockUnit &row : all) {
    if (usedStockMatches(row, needle)) matched_.append(row);
  }
  canManage_ = canManage;
  const qsizetype shown = matched_.size();
  if (shown == 0) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("phone");
    setup.title = trEnBn(bn, QStringLiteral("No used stock"), QStringLiteral("কোনো ব্যবহৃত স্টক নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Devices you take in will show up here."), QStringLiteral("আপনি যে ডিভাইস গ্রহণ করবেন তা এখানে দেখা যাবে।"));
    // Taking in a device is offered only when nothing was searched for; a search without hits gets
    // the same panel without the button.
    if (needle.isEmpty()) {
      setup.actionLabel = trEnBn(bn, QStringLiteral("Take in a device"), QStringLiteral("ডিভাইস গ্রহণ করুন"));
      QPointer<Router> to = router_;
      setup.action = [to] {
        if (to) to->push(QStringLiteral("/home/inventory/serialized-intake"));
      };
    }
    auto *empty = new EmptyState(std::move(setup), listHost_);
    empty->setObjectName(QStringLiteral("used-stock-empty"));
    if (empty->actionButton()) empty->actionButton()->setObjectName(QStringLiteral("used-stock-take-in"));
    listColumn_->addWidget(empty);
  }
  // Must be the last item before rows are added, since appendRow() inserts in front of whatever
  // stands last.
  listColumn_->addStretch(1);
  // A keystroke makes only the rows the view shows, and a margin below; the rest come as it scrolls.
  rows_->reset(int(matched_.size()), [this](int i) { return appendRow(i); });
}

// Must be called in rising order of index, because each row goes in at the end. With only the
// select-all box above, row 0 lands at position 1; row 1 then adds its rule at 2 and itself at 3,
// with the stretch pushed to 4.
QWidget *UsedStockScreen::appendRow(int index) {
  // The rows go before the closing stretch, a rule between two.
  if (index > 0) {
    QWidget *rule = spareRules_.isEmpty() ? nullptr : spareRules_.takeLast();
    if (!rule) {
      auto *line = new QFrame(listHost_);
      line->setFrameShape(QFrame::HLine);
      line->setFixedHeight(1);
      rule = line;
    }
    listColumn_->insertWidget(listColumn_->count() - 1, rule);
    rule->show();
    shownRules_.append(rule);
  }
  const UsedStockUnit &unit = matched_.at(index);
  // Records everything a kept row is judged by: the unit's data, its tick and the permission.
  // Ticking one unit therefore remakes that row alone, while the others are put back as they were.
  MadeRow made{nullptr, unit, selection_.contains(unit.unit.id), canManage_};
  const auto spare = spareRows_.constFind(unit.unit.id);
  if (spare != spareRows_.constEnd() && spare->unit == made.unit && spare->selected == made.selected && spare->canManage == made.canManage) {
    made.widget = spare->widget;
    // Taken off the spares, or the next rebuild would delete a row that is on show. A spare that
    // no longer matches stays there, hidden, until that rebuild removes it.
    spareRows_.erase(spare);
  } else {
    made.widget = buildRow(unit, canManage_, listHost_);
  }
  listColumn_->insertWidget(listColumn_->count() - 1, made.widget);
  made.widget->show();
  shownRows_.insert(unit.unit.id, made);
  return made.widget;
}

// Only an in-stock unit that the user may manage gets the check box, the pencil and a clickable
// frame; for the others openEdit stays empty.
QWidget *UsedStockScreen::buildRow(const UsedStockUnit &row, bool canManage, QWidget *parent) {
  const bool bn = bn_;
  const ProductUnit &u = row.unit;
  const bool selectable = canManage && u.status == QLatin1String("in_stock");
  QPointer<UsedStockScreen> self(this);
  std::function<void()> openEdit;
  if (selectable) {
    // Captures the unit by value: the reference points into matched_, which the next rebuild
    // refills while this row may live on.
    openEdit = [self, row] {
      if (self) {
        fireAndForget(showEditUnitSheet(self, self->container_, row, [self]() -> QCoro::Task<void> {
                        if (self) co_await self->refresh();
                      }),
                      QStringLiteral("used-stock-edit"));
      }
    };
  }
  auto *frame = new UsedStockRowFrame(openEdit, parent);
  frame->setObjectName(QStringLiteral("used-stock-row-") + u.id);
  auto *line = new QHBoxLayout(frame);
  line->setContentsMargins(4, 8, 4, 8);
  line->setSpacing(10);
  if (selectable) {
    auto *box = new QCheckBox(frame);
    box->setObjectName(QStringLiteral("used-stock-select-") + u.id);
    box->setChecked(selection_.contains(u.id));
    const QString id = u.id;
    // Queued for the same reason as the select-all box: the rebuild replaces this very row, and
    // the click should be over by then.
    connect(box, &QCheckBox::clicked, this, [this, id] {
      QMetaObject::invokeMethod(this, [this, id] { toggleSelect(id); }, Qt::QueuedConnection);
    });
    line->addWidget(box);
  }
  ProductThumb::Setup thumb;
  thumb.side = 44;
  thumb.glyph = QStringLiteral("phone");
  thumb.imageUrl = unitPictureUrl(container_, u);
  auto *picture = new ProductThumb(container_, thumb, frame);
  picture->setObjectName(QStringLiteral("used-stock-photo-") + u.id);
  picture->setProperty("photoUrl", thumb.imageUrl.value_or(QString()));
  // A transparent button laid over the whole 44-pixel thumbnail, so that a click on the photo
  // opens the zoom and not the row's edit sheet. Its size has to follow thumb.side.
  if (thumb.imageUrl) {
    auto *open = new QToolButton(picture);
    open->setObjectName(QStringLiteral("used-stock-photo-open-") + u.id);
    open->setGeometry(0, 0, 44, 44);
    open->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    const QString url = *thumb.imageUrl;
    connect(open, &QToolButton::clicked, this, [this, url] {
      fireAndForget(showUnitPhotoZoom(this, container_, {url, {}}), QStringLiteral("used-stock-photo"));
    });
  }
  line->addWidget(picture, 0, Qt::AlignTop);
  auto *middle = new QVBoxLayout;
  middle->setSpacing(2);
  QLabel *name = usedText(row.displayName().value_or(trEnBn(bn, QStringLiteral("Unknown device"), QStringLiteral("অজানা ডিভাইস"))),
                          kitTextTheme().bodyMedium, ColorToken::fg, frame, QFont::DemiBold);
  name->setWordWrap(true);
  // Room for two wrapped lines and 2 pixels of slack, for example 42 pixels at a line spacing of
  // 20; a longer name is cut off.
  name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
  middle->addWidget(name);
  if (const QString imei = u.imei.value_or(QString()).trimmed(); !imei.isEmpty()) {
    middle->addWidget(usedText(trEnBn(bn, QStringLiteral("IMEI"), QStringLiteral("আইএমইআই")) + QStringLiteral(": ") + imei, kitTextTheme().bodySmall,
                               ColorToken::fgMuted, frame));
  }
  if (const QString serial = u.serialNo.value_or(QString()).trimmed(); !serial.isEmpty()) {
    middle->addWidget(usedText(trEnBn(bn, QStringLiteral("Serial"), QStringLiteral("সিরিয়াল")) + QStringLiteral(": ") + serial,
                               kitTextTheme().bodySmall, ColorToken::fgMuted, frame));
  }
  // Collects only the parts that are known, so the dot appears between two of them and never
  // beside a missing one; with neither, the line is left out.
  QStringList grade;
  if (const std::optional<QString> condition = unitGradeOptionLabel(u.conditionGrade, bn)) grade.append(*condition);
  if (u.batteryHealthPct) grade.append(trEnBn(bn, QStringLiteral("Battery "), QStringLiteral("ব্যাটারি ")) + localizedInt(*u.batteryHealthPct, bn) + QChar(u'%'));
  if (!grade.isEmpty()) middle->addWidget(usedText(grade.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, frame));
  if (u.receivedAt) {
    DhakaDateOptions options;
    options.locale = QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en"));
    middle->addWidget(usedText(trEnBn(bn, QStringLiteral("Received "), QStringLiteral("গৃহীত ")) + formatDhakaDate(*u.receivedAt, options),
                               kitTextTheme().bodySmall, ColorToken::fgMuted, frame));
  }
  line->addLayout(middle, 1);
  auto *right = new QVBoxLayout;
  right->setSpacing(4);
  if (u.sellingPriceMinor) {
    MoneyFormatOptions options;
    options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
    QLabel *price = usedText(Money(*u.sellingPriceMinor).format(options), kitTextTheme().bodyMedium, ColorToken::fg, frame, QFont::Bold);
    price->setAlignment(Qt::AlignRight);
    right->addWidget(price);
  }
  auto *status = new TokenPill(frame);
  status->setObjectName(QStringLiteral("used-stock-status-") + u.id);
  status->setLook({QString(), usedStatusTone(u.status), ColorToken::surfaceSunken});
  status->setText(usedStatusLabel(u.status, bn));
  right->addWidget(status, 0, Qt::AlignRight);
  line->addLayout(right);
  if (selectable) {
    auto *edit = new QToolButton(frame);
    edit->setObjectName(QStringLiteral("used-stock-edit-") + u.id);
    edit->setIcon(themedIcon(QStringLiteral("pencil"), ColorToken::fg, frame));
    edit->setToolTip(trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")));
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, openEdit);
    line->addWidget(edit);
  }
  return frame;
}

// Exports the loaded units that pass the current filter and search, whether or not their rows have
// been made yet; ticks play no part. Everything the file needs is gathered before the wait, so
// later changes on the screen do not affect it.
QCoro::Task<void> UsedStockScreen::shareCsv() {
  QPointer<UsedStockScreen> self(this);
  const bool bn = bn_;
  const QString needle = search_.trimmed().toLower();
  QList<UsedStockUnit> rows;
  for (const UsedStockUnit &row : loaded_.value_or(QList<UsedStockUnit>())) {
    if (usedStockMatches(row, needle)) rows.append(row);
  }
  if (rows.isEmpty()) {
    say(trEnBn(bn, QStringLiteral("Nothing to export"), QStringLiteral("রপ্তানির কিছু নেই")));
    co_return;
  }
  const QByteArray bytes = csvBytes(buildUsedStockCsv(rows));
  // The shared pointer lives in the task, which keeps the dialogs alive while the call below works
  // on a reference to them.
  std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  const QString fileName = QStringLiteral("used-stock-") + usedStockFilterName(filter_) + QStringLiteral(".csv");
  const std::optional<QString> subject = trEnBn(bn, QStringLiteral("Used stock (CSV)"), QStringLiteral("ইউজড স্টক (CSV)"));
  // Two flags tell three endings apart: a file that could not be written, sharing that was
  // cancelled, and success, which shows no message. Other exceptions are not caught here and leave
  // the task.
  bool shared = false;
  bool failed = false;
  try {
    shared = co_await shareDataFileChecked(*dialogs, bytes, fileName, subject);
  } catch (const ShareWriteFailed &) {
    failed = true;
  }
  // The screen may have been closed while the share dialog was open, and say() needs it.
  if (!self) co_return;
  if (failed) say(trEnBn(bn, QStringLiteral("Share failed — try again"), QStringLiteral("শেয়ার ব্যর্থ — আবার চেষ্টা করুন")));
  else if (!shared) say(trEnBn(bn, QStringLiteral("Sharing cancelled"), QStringLiteral("শেয়ার বাতিল হয়েছে")));
}

}  // namespace tavro
