/*
 * Shows the people a gadget shop has bought used devices from, with a name or phone search, an
 * exact ID search, and a sheet of one seller's devices. The filters, the retry and the end of the
 * list call the sellers notifier; its state comes back through a watch into showState(), which
 * puts either rows or a panel in the paged list. The list makes its rows late, by index into
 * shown_, so shown_ and the count given to the list must change together. A separate check of shop
 * type and role lays a notice over the page. A tap on a seller runs a coroutine that waits for the
 * sheet and then opens the chosen intake.
 */
#include "tavrolinde_mobile/src/screens/trade_in/used_device_sellers_screen_p.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_paged_list_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tappable_row.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

// The amount is in minor units, and Money places the decimals; the language picks only the locale
// it is written in.
QString sellersMoney(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(options);
}

// The day is the one in Dhaka, not in the device's own time zone, so an instant late in the UTC
// evening shows as the next day: 20:00 UTC is 02:00 there.
QString sellersDate(const QDateTime &instant, bool bn) {
  DhakaDateOptions options;
  options.locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
  return formatDhakaDate(instant, options);
}

// One unwrapped line of a row. The explicit minimum of 30 pixels replaces the text's own width as
// the least the layout may give it, so a long name is cut short instead of pushing the amount out
// of the row. Mouse events pass through the label, so a tap on the text reaches the row beneath.
QLabel *sellersLine(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                    std::optional<int> weight = std::nullopt) {
  QLabel *label = listRowText(text, style, tone, key, parent, weight);
  label->setWordWrap(false);
  label->setMinimumWidth(30);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// Also used for the title of the sheet, so a seller without a name is called the same in both
// places.
QString sellerDisplayName(const TradeInSellerRow &row, bool bn) {
  return row.trimmedName().value_or(trEnBn(bn, QStringLiteral("Walk-in seller"), QStringLiteral("ওয়াক-ইন বিক্রেতা")));
}

// One device bought from the seller.
QWidget *sellerIntakeRow(const TradeInListItem &item, bool bn, std::function<void()> onOpen, QWidget *parent) {
  // Only a device with an intake id has a page to open, so only that one becomes a tappable row;
  // the cast further down tells the two kinds apart.
  QWidget *row = item.intakeId ? static_cast<QWidget *>(new TappableRow(parent)) : new QWidget(parent);
  row->setObjectName(QStringLiteral("seller-intake-") + item.id);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 10, 12, 10);
  layout->setSpacing(10);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  const QString name = item.displayName().isEmpty() ? trEnBn(bn, QStringLiteral("Unknown device"), QStringLiteral("অজানা ডিভাইস")) : item.displayName();
  lines->addWidget(sellersLine(name, kitTextTheme().bodyMedium, ColorToken::fg, QString(), row, QFont::DemiBold));
  // The IMEI wins when a device has both numbers, and the serial stands in when it has none; with
  // neither, the line is left out. Both lines carry the same object name, since at most one of
  // them exists.
  if (item.imei) {
    lines->addWidget(sellersLine(QStringLiteral("IMEI: ") + *item.imei, kitTextTheme().bodySmall, ColorToken::fgMuted,
                                 QStringLiteral("seller-intake-code"), row));
  } else if (item.serialNo) {
    lines->addWidget(sellersLine(trEnBn(bn, QStringLiteral("Serial"), QStringLiteral("সিরিয়াল")) + QStringLiteral(": ") + *item.serialNo,
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("seller-intake-code"), row));
  }
  if (item.acquiredAt) lines->addWidget(sellersLine(sellersDate(*item.acquiredAt, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), row));
  layout->addLayout(lines, 1);
  layout->addWidget(sellersLine(sellersMoney(item.payoutMinor, bn), kitTextTheme().bodyMedium, ColorToken::fg, QString(), row, QFont::DemiBold));
  // Null for the plain widget, which therefore gets neither the chevron nor a click handler:
  // onOpen is dropped unused for a device without an intake id.
  if (auto *button = qobject_cast<QAbstractButton *>(row)) {
    auto *chevron = new QLabel(row);
    chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, chevron).pixmap(16, 16));
    layout->addWidget(chevron);
    QObject::connect(button, &QAbstractButton::clicked, row, std::move(onOpen));
  }
  return row;
}

// The sheet's body: the title, then the devices (or their loading, failure or absence).
class SellerIntakesSheet final : public PickSheetBody {
 public:
  // The sheet reports a choice through onOpen and does not close itself or navigate; openSeller()
  // does both.
  SellerIntakesSheet(ProviderContainer &container, const TradeInSellerRow &seller, bool asDialog, DraggableSheetController *scroll,
                     std::function<void(QString)> onOpen, QWidget *parent)
      : PickSheetBody(QStringLiteral("seller-intakes-sheet"), asDialog, parent), onOpen_(std::move(onOpen)) {
    bn_ = isBengaliContext(parent);
    column_ = makeColumn(scroll, 0);
    QLabel *title = entryText(trEnBn(bn_, QStringLiteral("Devices from "), QStringLiteral("ডিভাইস — ")) + sellerDisplayName(seller, bn_),
                              kitTextTheme().titleMedium, ColorToken::fg, QStringLiteral("seller-intakes-title"), this);
    title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    column_->addWidget(title);
    column_->addSpacing(8);
    // The stretch has to be the last item before the first value arrives: showValue() inserts the
    // body just above it.
    column_->addStretch(1);
    const QPointer<SellerIntakesSheet> self(this);
    // The devices are looked up by the seller's phone, which is why sellerRow() makes a row
    // tappable only when there is one.
    watch(this, container, sellerIntakesProvider(seller.trimmedPhone().value_or(QString())),
          [self](const AsyncValue<QList<TradeInListItem>> &value) {
            if (self) self->showValue(value);
          });
  }

 private:
  // Builds the whole body anew for each value. The old one goes by deleteLater(), not at once, so
  // a value that arrives while one of its rows is still handling a click does not delete that row
  // under its own handler.
  void showValue(const AsyncValue<QList<TradeInListItem>> &value) {
    if (body_) body_->deleteLater();
    body_ = new QWidget(this);
    auto *column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto centred = [this, column](const QString &text, const QString &key) {
      QLabel *label = entryText(text, kitTextTheme().bodyMedium, ColorToken::fgMuted, key, body_);
      label->setAlignment(Qt::AlignCenter);
      column->addSpacing(24);
      column->addWidget(label);
    };
    // The order of the tests decides what a mixed value shows. A settled error wins even over
    // devices loaded earlier. An error that is being retried falls through: to the spinner if
    // nothing was ever loaded, else to the devices already held.
    if (value.hasError() && !value.isLoading()) {
      centred(trEnBn(bn_, QStringLiteral("Could not load devices"), QStringLiteral("লোড করা যায়নি")), QStringLiteral("seller-intakes-error"));
    } else if (!value.hasValue()) {
      column->addSpacing(24);
      column->addWidget(new ButtonSpinner(24, ColorToken::accent, body_), 0, Qt::AlignHCenter);
    } else if (value.value().isEmpty()) {
      centred(trEnBn(bn_, QStringLiteral("No devices found"), QStringLiteral("কোনো ডিভাইস পাওয়া যায়নি")), QStringLiteral("seller-intakes-empty"));
    } else {
      // The rule goes before every row but the first, so three devices get two rules and none
      // hangs below the last.
      bool first = true;
      for (const TradeInListItem &item : value.value()) {
        if (!first) {
          auto *line = new TonePanel(ColorToken::borderSubtle, std::nullopt, 0, body_);
          line->setFixedHeight(1);
          column->addWidget(line);
        }
        first = false;
        const QString intakeId = item.intakeId.value_or(QString());
        column->addWidget(sellerIntakeRow(item, bn_, [this, intakeId] { onOpen_(intakeId); }, body_));
      }
    }
    // The index is that of the closing stretch, so the body lands under the title and the stretch
    // still takes the spare height. With just a title, a gap and the stretch, count() is 3 and the
    // body goes in at 2.
    column_->insertWidget(column_->count() - 1, body_);
  }

  bool bn_ = false;
  QVBoxLayout *column_ = nullptr;
  QWidget *body_ = nullptr;
  std::function<void(QString)> onOpen_;
};

}  // namespace

// An exact, case-sensitive match: "regional_manager" passes, while "Owner", "manager" or an empty
// role does not. showAccess() words its refusal after these three roles, so a change here needs
// one there.
bool canViewSellersRegistry(const QString &role) {
  return role == QLatin1String("owner") || role == QLatin1String("admin") || role == QLatin1String("regional_manager");
}

// Builds the frame, the filter panel and the list first and connects to the providers last,
// because the watch callbacks write to total_, clear_ and list_ and need them to exist.
UsedDeviceSellersScreen::UsedDeviceSellersScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : TabbedListPage(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("used-device-sellers-screen"));
  const bool bn = bengali();
  const QPointer<UsedDeviceSellersScreen> self(this);
  TabbedListPage::Frame frame;
  frame.backKey = QStringLiteral("sellers-back");
  frame.router = router;
  // Read when the fallback is asked for, not now, so a landing route that changes while the page
  // is open is followed.
  frame.backFallback = [this] { return container_.read(landingRouteProvider); };
  buildFrame(std::move(frame));
  setTitle(trEnBn(bn, QStringLiteral("Used-device sellers"), QStringLiteral("ব্যবহৃত ডিভাইস বিক্রেতা")));
  QWidget *content = this->content();
  QVBoxLayout *contentColumn = this->contentColumn();
  // The filter panel.
  auto *filters = new TonePanel(ColorToken::surface, ColorToken::borderSubtle, 0, content);
  filters->setObjectName(QStringLiteral("sellers-filter-panel"));
  auto *filterColumn = new QVBoxLayout(filters);
  filterColumn->setContentsMargins(16, 10, 16, 12);
  filterColumn->setSpacing(8);
  auto *totalRow = new QHBoxLayout;
  auto *people = new QLabel(filters);
  people->setPixmap(themedIcon(QStringLiteral("person-vcard"), ColorToken::fgMuted, people).pixmap(16, 16));
  totalRow->addWidget(people);
  total_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("sellers-total-count"), filters);
  totalRow->addWidget(total_, 1);
  clear_ = new QPushButton(trEnBn(bn, QStringLiteral("Clear"), QStringLiteral("মুছুন")), filters);
  clear_->setObjectName(QStringLiteral("sellers-clear"));
  clear_->setProperty("variant", QStringLiteral("text"));
  connect(clear_, &QPushButton::clicked, this, [self] {
    if (self) self->clearFilters();
  });
  totalRow->addWidget(clear_);
  filterColumn->addLayout(totalRow);
  // Lays a field and its search button in one line and returns the button, so that the caller can
  // connect it and languageChanged() can reword its tooltip.
  const auto searchRow = [filters, filterColumn](QLineEdit *field, const QString &buttonKey, const QString &tip) {
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(field, 1);
    auto *go = new QToolButton(filters);
    go->setObjectName(buttonKey);
    go->setIcon(themedIcon(QStringLiteral("search"), ColorToken::accent, go));
    go->setToolTip(tip);
    go->setAutoRaise(true);
    row->addWidget(go);
    filterColumn->addLayout(row);
    return go;
  };
  search_ = entrySearchField(QStringLiteral("sellers-search-input"),
                             trEnBn(bn, QStringLiteral("Seller name or phone"), QStringLiteral("বিক্রেতার নাম বা ফোন")), filters);
  searchGo_ = searchRow(search_, QStringLiteral("sellers-search-button"), trEnBn(bn, QStringLiteral("Search"), QStringLiteral("খুঁজুন")));
  nid_ = entrySearchField(QStringLiteral("sellers-nid-input"),
                          trEnBn(bn, QStringLiteral("Government-ID number (exact match)"), QStringLiteral("এনআইডি (সঠিক মিল)")), filters);
  // A hint to the on-screen keyboard, not a check: other characters can still be typed or pasted,
  // and submitNid() passes the text on as it stands.
  nid_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
  // An identity card in front tells the exact-ID search from the name search above it.
  if (!nid_->actions().isEmpty()) nid_->actions().first()->setIcon(themedIcon(QStringLiteral("person-vcard"), ColorToken::fgMuted, nid_));
  nidGo_ = searchRow(nid_, QStringLiteral("sellers-nid-button"),
                                 trEnBn(bn, QStringLiteral("Search by NID"), QStringLiteral("এনআইডি দিয়ে খুঁজুন")));
  // Enter and the button lead to the same submit method, here and for the ID field, so both ways
  // clear the other field and apply the filter alike.
  connect(search_, &QLineEdit::returnPressed, this, [self] {
    if (self) self->submitSearch();
  });
  connect(searchGo_, &QToolButton::clicked, this, [self] {
    if (self) self->submitSearch();
  });
  connect(nid_, &QLineEdit::returnPressed, this, [self] {
    if (self) self->submitNid();
  });
  connect(nidGo_, &QToolButton::clicked, this, [self] {
    if (self) self->submitNid();
  });
  contentColumn->addWidget(filters);

  // The list calls the first lambda whenever the view reaches a new row, possibly long after
  // showRows(), so shown_ must hold at least as many sellers as the count last given. The second
  // runs again on each scroll or range change while the view stays near the end, so loadMore() can
  // be called several times for one page.
  list_ = new TradeInPagedList(QStringLiteral("sellers"), ColorToken::border, kLoadMoreDistance,
                               [this](int index, QWidget *parent) { return sellerRow(shown_.at(index), parent); }, [self] {
                                 if (self) fireAndForget(self->container_.notifier(tradeInSellersProvider).loadMore(), QStringLiteral("trade-in.sellers-more"));
                               }, content);
  contentColumn->addWidget(list_, 1);

  // The list state lives while this screen does; a fresh one on every visit.
  watch(this, container_, tradeInSellersProvider, [self](const TradeInSellersState &state) {
    if (self) self->showState(state);
  });
  // Access depends on both the shop type and the user's role, and either may arrive or change
  // after the page opens, so both lead to the same check.
  watch(this, container_, isGadgetProvider, [self](const bool &) {
    if (self) self->showAccess();
  });
  watch(this, container_, currentUserProvider, [self](const std::optional<AuthUser> &) {
    if (self) self->showAccess();
  });
  // Waits for the next turn of the event loop, so the request starts once the constructor has
  // returned. With the screen as the timer's context, nothing runs if it is deleted before then.
  QTimer::singleShot(0, this, [self] {
    if (self) fireAndForget(self->container_.notifier(tradeInSellersProvider).refresh(), QStringLiteral("trade-in.sellers-refresh"));
  });
}

// A language switched while the page is open: its title, hints, tips and rows (or its panel) turn to it, the
// search as typed and the rows loaded kept, nothing asked of the server again.
void UsedDeviceSellersScreen::languageChanged() {
  // The texts set once in the constructor are repeated here one by one: a label or hint added
  // there must be added here too, or it keeps the old language.
  const bool now = bengali();
  setTitle(trEnBn(now, QStringLiteral("Used-device sellers"), QStringLiteral("ব্যবহৃত ডিভাইস বিক্রেতা")));
  clear_->setText(trEnBn(now, QStringLiteral("Clear"), QStringLiteral("মুছুন")));
  search_->setPlaceholderText(trEnBn(now, QStringLiteral("Seller name or phone"), QStringLiteral("বিক্রেতার নাম বা ফোন")));
  searchGo_->setToolTip(trEnBn(now, QStringLiteral("Search"), QStringLiteral("খুঁজুন")));
  nid_->setPlaceholderText(trEnBn(now, QStringLiteral("Government-ID number (exact match)"), QStringLiteral("এনআইডি (সঠিক মিল)")));
  nidGo_->setToolTip(trEnBn(now, QStringLiteral("Search by NID"), QStringLiteral("এনআইডি দিয়ে খুঁজুন")));
  // Rebuilds the notice, if one is due, since its words are fixed when it is made.
  showAccess();
  const TradeInSellersState state = container_.read(tradeInSellersProvider);
  shown_.clear();  // every row made again in the new language
  // Rows do not go through showState() here. With shown_ just emptied, its comparison would match
  // trivially, an empty list being the start of any list, and the rows already made would stay in
  // the old language. Passing false to showRows() has them all made again, and the total, which
  // showState() would have set, is set by hand.
  if (!state.items.isEmpty()) {
    total_->setText(trEnBn(now, QStringLiteral("Distinct sellers: "), QStringLiteral("মোট বিক্রেতা: ")) + localizedInt(state.totalCount, now));
    shown_ = state.items;
    list_->showRows(int(shown_.size()), false, state.isLoadingMore);
  } else {
    showState(state);
  }
}

// Asks for the list again through the same notifier call as the first load; the result arrives
// through the watch.
void UsedDeviceSellersScreen::refreshList() {
  fireAndForget(container_.notifier(tradeInSellersProvider).refresh(), QStringLiteral("trade-in.sellers-refresh"));
}

// Decides between the page and a notice over it from the current shop type and user. It may run at
// any time and any number of times, as it reads both afresh and keeps nothing from the last run.
void UsedDeviceSellersScreen::showAccess() {
  const bool bn = bengali();
  const bool gadget = container_.read(isGadgetProvider);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // No user counts as not allowed, so until one is known a gadget shop shows the "Not permitted"
  // notice.
  const bool allowed = gadget && user && canViewSellersRegistry(user->role);
  if (allowed) return showNotice(false);
  EmptyState::Setup setup;
  // The shop type is tested before the role: an owner of another kind of shop reads that the
  // registry is for gadget shops, not that a permission is lacking.
  if (!gadget) {
    setup.icon = QStringLiteral("phone");
    setup.title = trEnBn(bn, QStringLiteral("Gadget shops only"), QStringLiteral("শুধুমাত্র গ্যাজেট দোকানের জন্য"));
    setup.message = trEnBn(bn, QStringLiteral("The used-device sellers registry is only available for gadget & electronics shops."),
                           QStringLiteral("ব্যবহৃত ডিভাইস বিক্রেতা তালিকা শুধুমাত্র গ্যাজেট ও ইলেকট্রনিক্স দোকানের জন্য।"));
  } else {
    setup.icon = QStringLiteral("shield-lock");
    setup.title = trEnBn(bn, QStringLiteral("Not permitted"), QStringLiteral("অনুমতি নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Only owner, admin, or regional manager can view this registry."),
                           QStringLiteral("শুধুমাত্র মালিক, অ্যাডমিন বা আঞ্চলিক ম্যানেজার এই তালিকা দেখতে পারবেন।"));
  }
  auto *holder = new QWidget(this);
  holder->setObjectName(gadget ? QStringLiteral("sellers-not-permitted") : QStringLiteral("sellers-gadget-only"));
  auto *column = new QVBoxLayout(holder);
  // The spare height is shared 1 to 2, which sets the notice above the middle: of 300 spare
  // pixels, 100 go above it and 200 below.
  column->addStretch(1);
  column->addWidget(new EmptyState(setup, holder));
  column->addStretch(2);
  setNotice(holder);
  showNotice(true);
}

// Turns one state of the notifier into what the list shows. The total and the Clear button follow
// every state; below them it is either a panel, when no seller is held, or rows.
void UsedDeviceSellersScreen::showState(const TradeInSellersState &state) {
  const bool bn = bengali();
  total_->setText(trEnBn(bn, QStringLiteral("Distinct sellers: "), QStringLiteral("মোট বিক্রেতা: ")) + localizedInt(state.totalCount, bn));
  clear_->setVisible(state.hasActiveFilter());
  const QPointer<UsedDeviceSellersScreen> self(this);
  // The holder is made inside list_->content(), as showPanel() requires, and is handed over to the
  // list, which deletes it when the next panel or the rows replace it.
  const auto panel = [this](EmptyState::Setup setup, const QString &key) {
    auto *holder = new QWidget(list_->content());
    holder->setObjectName(key);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 48, 16, 16);
    column->addWidget(new EmptyState(std::move(setup), holder));
    list_->showPanel(holder);
  };
  // Loading and error are looked at only while no seller is held. Once there are rows they stay on
  // view during a reload or after a failed one, and a further page shows as the footer's spinner.
  if (state.items.isEmpty()) {
    shown_.clear();  // the rows of an earlier filter go with the panel's arrival
    // Loading comes before the error, so a retry shows the spinner even if the state still carries
    // the last failure.
    if (state.isLoading) {
      auto *holder = new QWidget(list_->content());
      holder->setObjectName(QStringLiteral("sellers-loading"));
      auto *column = new QVBoxLayout(holder);
      column->setContentsMargins(0, 64, 0, 0);
      column->addWidget(new ButtonSpinner(28, ColorToken::accent, holder), 0, Qt::AlignHCenter);
      list_->showPanel(holder);
    } else if (state.error) {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("exclamation-triangle");
      setup.tone = EmptyTone::danger;
      setup.title = trEnBn(bn, QStringLiteral("Could not load sellers"), QStringLiteral("লোড করা যায়নি"));
      setup.message = *state.error;
      setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
      // The panel keeps this callback, so it holds the guarded pointer and not the screen itself.
      setup.action = [self] {
        if (self) fireAndForget(self->container_.notifier(tradeInSellersProvider).refresh(), QStringLiteral("trade-in.sellers-retry"));
      };
      panel(setup, QStringLiteral("sellers-error"));
    } else {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("person-vcard");
      // An empty result means two things: with a filter on, nothing matched; without one, the shop
      // has no sellers yet.
      if (state.hasActiveFilter()) {
        setup.title = trEnBn(bn, QStringLiteral("No matching sellers"), QStringLiteral("কোনো মিল পাওয়া যায়নি"));
        setup.message = trEnBn(bn, QStringLiteral("Try a different name, phone, or government ID."), QStringLiteral("অন্য নাম, ফোন বা এনআইডি দিয়ে খুঁজুন।"));
      } else {
        setup.title = trEnBn(bn, QStringLiteral("No sellers yet"), QStringLiteral("এখনো কোনো বিক্রেতা নেই"));
        setup.message = trEnBn(bn, QStringLiteral("People you buy used devices from will appear here."),
                               QStringLiteral("যাদের কাছ থেকে আপনি ব্যবহৃত ডিভাইস কিনবেন তারা এখানে দেখা যাবে।"));
      }
      panel(setup, QStringLiteral("sellers-empty"));
    }
    return;
  }
  // The rows already made stay when the new list begins with them; only the new ones are made.
  const bool extends = state.items.size() >= shown_.size() && std::equal(shown_.cbegin(), shown_.cend(), state.items.cbegin());
  // Set before showRows(), because the list may call back for rows at once and sellerRow() is
  // given shown_.at(index).
  shown_ = state.items;
  list_->showRows(int(shown_.size()), extends, state.isLoadingMore);
}

// Counts the row widgets that exist, which can be fewer than the sellers held while the end of the
// list has not been reached.
int UsedDeviceSellersScreen::madeRowCount() const { return list_->madeRows(); }

QWidget *UsedDeviceSellersScreen::sellerRow(const TradeInSellerRow &seller, QWidget *parent) {
  const bool bn = bengali();
  // The sheet finds a seller's devices by phone, so a seller without one gets a plain row with no
  // chevron and no tap.
  const bool tappable = seller.trimmedPhone().has_value();
  QWidget *row = tappable ? static_cast<QWidget *>(new TappableRow(parent)) : new QWidget(parent);
  row->setObjectName(QStringLiteral("seller-row-") + seller.sellerKey);
  if (tappable) row->setMinimumHeight(48);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 10, 12, 10);
  layout->setSpacing(10);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  left->addWidget(sellersLine(sellerDisplayName(seller, bn), kitTextTheme().bodyMedium, ColorToken::fg, QString(), row, QFont::Bold));
  left->addWidget(sellersLine(seller.trimmedPhone().value_or(trEnBn(bn, QStringLiteral("No phone on file"), QStringLiteral("ফোন নেই"))),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), row));
  auto *devices = new QHBoxLayout;
  devices->setSpacing(4);
  auto *deviceIcon = new QLabel(row);
  deviceIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The callback draws the icon again when the colours change; a pixmap set once would keep the
  // tint of the old theme.
  ViraroziColors::watch(deviceIcon, [deviceIcon](const ViraroziColors &) {
    deviceIcon->setPixmap(themedPixmap(QStringLiteral("phone"), ColorToken::fgMuted, 12, deviceIcon));
  });
  devices->addWidget(deviceIcon);
  devices->addWidget(sellersLine(trEnBn(bn, QStringLiteral("Devices"), QStringLiteral("ডিভাইস")) + QStringLiteral(": ") + localizedInt(seller.intakeCount, bn),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), row),
                     1);
  left->addLayout(devices);
  layout->addLayout(left, 1);
  auto *right = new QVBoxLayout;
  right->setSpacing(2);
  QLabel *amount = sellersLine(sellersMoney(seller.totalPayoutMinor, bn), kitTextTheme().bodyMedium, ColorToken::fg, QString(), row, QFont::DemiBold);
  amount->setAlignment(Qt::AlignRight);
  right->addWidget(amount);
  QLabel *paid = sellersLine(trEnBn(bn, QStringLiteral("paid out"), QStringLiteral("পরিশোধ")), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), row);
  paid->setAlignment(Qt::AlignRight);
  right->addWidget(paid);
  if (seller.lastIntakeAt) {
    QLabel *date = sellersLine(sellersDate(*seller.lastIntakeAt, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), row);
    date->setAlignment(Qt::AlignRight);
    right->addWidget(date);
  }
  layout->addLayout(right);
  if (auto *button = qobject_cast<QAbstractButton *>(row)) {
    auto *chevron = new QLabel(row);
    chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, chevron).pixmap(16, 16));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(chevron);
    const QPointer<UsedDeviceSellersScreen> self(this);
    // The seller is captured by value: shown_ may be replaced by a later state while this row
    // still exists, and a reference into it would dangle.
    connect(button, &QAbstractButton::clicked, this, [self, seller] {
      if (self) fireAndForget(self->openSeller(seller), QStringLiteral("trade-in.seller-sheet"));
    });
  }
  return row;
}

// The row is taken by value so that the coroutine holds its own copy: a reference would outlive
// the caller's object once the first co_await suspends.
QCoro::Task<void> UsedDeviceSellersScreen::openSeller(TradeInSellerRow row) {
  const QPointer<UsedDeviceSellersScreen> self(this);
  ProviderContainer &container = container_;
  // Captures the container and a copy of the row but not the screen, so building the sheet does
  // not depend on the screen's members.
  DraggableContentBuilder<QString> build = [&container, row](ModalRoute<QString> &route, DraggableSheetController *scroll) -> QWidget * {
    // No scroll controller means the content is shown as a dialog, and the sheet is told so.
    // Picking a device closes the route with its intake id, which becomes the result awaited
    // below.
    return new SellerIntakesSheet(container, row, scroll == nullptr, scroll, [&route](QString intakeId) { route.close(std::move(intakeId)); },
                                  route.context());
  };
  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = 0.55;
  options.minChildSize = 0.35;
  options.maxChildSize = 0.9;
  const std::optional<QString> intakeId = co_await showAdaptiveDraggableSheet<QString>(this, std::move(build), options);
  // The screen may have been deleted while the sheet was open, so self is tested before router_ is
  // touched. A sheet closed without a choice, or with an empty id, goes nowhere. Encoding keeps
  // the id in one path segment: "a/b" becomes "a%2Fb" and still fits the ":id" of the detail
  // route.
  if (self && intakeId && !intakeId->isEmpty()) pushLater(self->router_, QStringLiteral("/home/trade-in/intakes/") + encodeUriComponent(*intakeId));
}

// The two searches exclude each other: submitting one empties the other's field, so the page never
// shows a filter text beside results that came from the other. Emptying a field by code sends no
// returnPressed, so just one request starts.
void UsedDeviceSellersScreen::submitSearch() {
  nid_->clear();
  search_->clearFocus();
  fireAndForget(container_.notifier(tradeInSellersProvider).applySearch(search_->text()), QStringLiteral("trade-in.sellers-search"));
}

// The mirror of submitSearch(): with "Rahim" left in the name field, submitting an ID removes the
// name first and then applies the ID alone.
void UsedDeviceSellersScreen::submitNid() {
  search_->clear();
  nid_->clearFocus();
  fireAndForget(container_.notifier(tradeInSellersProvider).applyNid(nid_->text()), QStringLiteral("trade-in.sellers-nid"));
}

// Empties both fields itself, since showState() never writes to them, and drops the filter with
// one call. The Clear button hides when the state that follows has no active filter.
void UsedDeviceSellersScreen::clearFilters() {
  search_->clear();
  nid_->clear();
  fireAndForget(container_.notifier(tradeInSellersProvider).clearFilters(), QStringLiteral("trade-in.sellers-clear"));
}

}  // namespace tavro
