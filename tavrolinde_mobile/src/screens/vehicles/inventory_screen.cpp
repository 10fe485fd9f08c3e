#include "tavrolinde_mobile/src/screens/vehicles/inventory_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_verification_banner_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/vehicle_media.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSizePolicy>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace tavro {

const StateProvider<std::optional<QString>> vehicleIntakeResultProvider{
    QStringLiteral("vehicleIntakeResultProvider"), [](Ref &) -> std::optional<QString> { return std::nullopt; }};

namespace vehicle_inventory_detail {

// Pixels of cards made above and below what the list's view shows: none, so that a frame makes only the cards
// it paints. A card is made in a fraction of a millisecond, so a scroll makes the one or few it reaches within
// its own frame; the card made ahead below the view was a tenth of the first frame's cards for nobody to see.
constexpr int kMadeAbove = 0;
constexpr int kMadeBelow = 0;

// The room the cards take in the list's column: as tall as all of them at the column's width, so that the list
// scrolls over every unit it holds, while only the cards that come near the view are made in it. Its hint is
// the height at the width it was last laid out at. It tells the screen when it is given another size or shown.
class CardsSpace final : public QWidget {
 public:
  CardsSpace(std::function<int(int)> heightAt, std::function<void()> resized, QWidget *parent)
      : QWidget(parent), heightAt_(std::move(heightAt)), resized_(std::move(resized)) {
    // The column's own hint asks the room's height at the widest hint of the column's parts: at the room's own
    // width, which is measured already, rather than a few pixels that would measure every card again.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return heightAt_(width); }
  QSize sizeHint() const override { return {testAttribute(Qt::WA_Resized) ? width() : 0, heightAt_(0)}; }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    resized_();
  }
  // A list read before the page showed: its first size came while it was not shown yet.
  void showEvent(QShowEvent *event) override {
    QWidget::showEvent(event);
    resized_();
  }

 private:
  std::function<int(int)> heightAt_;
  std::function<void()> resized_;
};

}  // namespace vehicle_inventory_detail

using namespace vehicle_inventory_detail;

VehicleInventoryScreen::VehicleInventoryScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("vehicles-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  stock_ = new VehicleStockList(container_, this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  header_ = buildHeader();
  outer->addWidget(header_);

  content_ = new QWidget(this);
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new VehicleVerificationBanner(container_, router_, content_));
  filterBar_ = buildFilterBar();
  column->addWidget(filterBar_);
  list_ = new QScrollArea(content_);
  list_->setObjectName(QStringLiteral("vehicles-list"));
  list_->setWidgetResizable(true);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rowsHolder_ = new TonePanel(ColorToken::bg, std::nullopt, 0, list_);
  rowsColumn_ = new QVBoxLayout(rowsHolder_);
  rowsColumn_->setContentsMargins(0, 0, 0, 88);  // room for the floating button below the last card
  rowsColumn_->setSpacing(0);
  cardsSpace_ = new CardsSpace([this](int width) { return cardsHeightAt(width); }, [this] { placeCards(false); }, rowsHolder_);
  cardsSpace_->setObjectName(QStringLiteral("vehicles-cards"));
  rowsColumn_->addWidget(cardsSpace_);
  measure_ = std::make_unique<VehicleUnitCardMeasure>(cardsSpace_);
  footer_ = listMoreFooter(QStringLiteral("vehicles-more"), rowsHolder_);
  rowsColumn_->addWidget(footer_);
  rowsColumn_->addStretch(1);
  list_->setWidget(rowsHolder_);
  list_->installEventFilter(this);
  column->addWidget(list_, 1);
  outer->addWidget(content_, 1);

  notMotors_ = buildNotMotors();
  outer->addWidget(notMotors_, 1);

  // It floats over the list's bottom right corner (placeFab).
  fab_ = pageFootButton(QStringLiteral("vehicles-fab-new-unit"), QStringLiteral("plus-lg"), trEnBn(bn_, QStringLiteral("New vehicle"), QStringLiteral("নতুন গাড়ি")), this);

  const QPointer<VehicleInventoryScreen> self(this);
  connect(fab_, &QPushButton::clicked, this, [self] {
    if (self) self->open(QStringLiteral("/home/vehicles/intake"), OnReturn::intake);
  });
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [self] {
    if (!self) return;
    self->placeCards(false);
    self->onScrolled();
  });
  connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [self] {
    if (self) self->onScrolled();
  });
  connect(stock_, &VehicleStockList::changed, this, [self] {
    if (self) self->showStock();
  });
  if (router_) {
    ownLocation_ = router_->location();
    connect(router_, &Router::changed, this, [self] {
      if (self) self->onRouteChanged();
    });
  }
  watch(this, container_, isMotorsProvider, [self](const bool &) {
    if (self) self->showAccess();
  });
  watch(this, container_, canProvider(kInventoryManage), [self](const bool &can) {
    if (!self) return;
    self->canManage_ = can;
    // The listing badges change with the right: every card is made again.
    qDeleteAll(self->cards_);
    self->cards_.clear();
    self->measures_.clear();
    self->showAccess();
  });
  watch(this, container_, vehicleAlertsProvider, [self](const VehicleAlertsCounts &) {
    if (self) self->refreshBadges();
  });
  // The first load reads the mirror at once when there is no server to ask: the list is shown once, as that
  // load leaves it (its page, or its loading state while the server is asked), not first as loading.
  stock_->requestFirstPage();
  building_ = false;
  showStock();
  QTimer::singleShot(0, this, [self] {
    if (self) fireAndForget(self->container_.notifier(vehicleAlertsProvider).refresh(), QStringLiteral("vehicles.alerts"));
  });
  // A language switched while the list is open: the header, chips and cards are made again in it with the
  // filters and order chosen and the place scrolled to, nothing asked of the server again.
  watchLocale(this, [this] { retranslate(); });
}

VehicleInventoryScreen::~VehicleInventoryScreen() {
  // The list goes while the units and measures it is laid out from are still here.
  delete content_;
}

void VehicleInventoryScreen::retranslate() {
  bn_ = isBengaliContext(this);
  const int place = scrollPlaceOf(list_);
  navBadges_.clear();
  replaceVehiclePanel(header_, buildHeader());
  chips_.clear();
  replaceVehiclePanel(filterBar_, buildFilterBar());
  replaceVehiclePanel(notMotors_, buildNotMotors());
  fab_->setText(trEnBn(bn_, QStringLiteral("New vehicle"), QStringLiteral("নতুন গাড়ি")));
  qDeleteAll(cards_);
  cards_.clear();
  measures_.clear();
  shortestCard_ = -1;
  refreshBadges();
  showAccess();
  restoreScrollPlace(list_, place);
}

QWidget *VehicleInventoryScreen::buildNotMotors() {
  return vehicleNotMotorsNotice(QStringLiteral("vehicles-not-motors"),
                                trEnBn(bn_, QStringLiteral("Vehicle inventory is available only for Zephorn (motors) dealerships."),
                                       QStringLiteral("যানবাহন ইনভেন্টরি শুধুমাত্র Zephorn (motors) ডিলারশিপের জন্য উপলব্ধ।")),
                                bn_, this);
}

QWidget *VehicleInventoryScreen::buildHeader() {
  const bool bn = bn_;
  const QPointer<VehicleInventoryScreen> self(this);
  QList<QWidget *> actions;
  sortButton_ = listHeaderAction(QStringLiteral("vehicles-sort-toggle"), QStringLiteral("arrow-down"), QString(), this);
  connect(sortButton_, &QToolButton::clicked, this, [self] {
    if (!self) return;
    self->sortOrder_ = self->sortOrder_ == VehicleUnitSortOrder::newest ? VehicleUnitSortOrder::oldest : VehicleUnitSortOrder::newest;
    self->refreshChips();
    self->layOutCards();
  });
  actions.append(sortButton_);
  QToolButton *refresh = listHeaderAction(QStringLiteral("vehicles-refresh"), QStringLiteral("arrow-clockwise"),
                                      trEnBn(bn, QStringLiteral("Refresh (F5)"), QStringLiteral("রিফ্রেশ (F5)")), this);
  connect(refresh, &QToolButton::clicked, this, [self] {
    if (self) self->stock_->requestFirstPage();
  });
  actions.append(refresh);
  QToolButton *reports = listHeaderAction(QStringLiteral("vehicles-nav-reports"), QStringLiteral("bar-chart"),
                                      trEnBn(bn, QStringLiteral("Reports"), QStringLiteral("রিপোর্ট")), this);
  connect(reports, &QToolButton::clicked, this, [self] {
    if (self) self->open(QStringLiteral("/home/vehicles/reports"), OnReturn::nothing);
  });
  actions.append(reports);
  bulkImport_ = listHeaderAction(QStringLiteral("vehicles-nav-bulk-import"), QStringLiteral("upload"),
                             trEnBn(bn, QStringLiteral("Bulk import"), QStringLiteral("বাল্ক ইমপোর্ট")), this);
  connect(bulkImport_, &QToolButton::clicked, this, [self] {
    if (self) self->open(QStringLiteral("/home/vehicles/bulk-import"), OnReturn::reload);
  });
  actions.append(bulkImport_);
  struct Nav {
    const char *key, *icon, *en, *bn, *path;
  };
  for (const Nav &nav : {Nav{"vehicles-nav-bookings", "calendar-event", "Bookings", "বুকিং", "/home/vehicles/bookings"},
                         Nav{"vehicles-nav-leads", "inbox", "Leads inbox", "লিড ইনবক্স", "/home/vehicles/leads"},
                         Nav{"vehicles-nav-test-drives", "car-front-fill", "Test drives", "টেস্ট ড্রাইভ", "/home/vehicles/test-drives"}}) {
    auto *holder = new QWidget(this);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const QString key = QString::fromLatin1(nav.key);
    QToolButton *button = listHeaderAction(key, QString::fromLatin1(nav.icon), trEnBn(bn, QString::fromUtf8(nav.en), QString::fromUtf8(nav.bn)), holder);
    const QString path = QString::fromLatin1(nav.path);
    connect(button, &QToolButton::clicked, this, [self, path] {
      if (self) self->open(path, OnReturn::refreshAlerts);
    });
    line->addWidget(button);
    auto *badge = new VehicleBadge(QString(), ColorToken::danger, true, holder);
    badge->setObjectName(key + QStringLiteral("-badge"));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->hide();
    line->addWidget(badge, 0, Qt::AlignTop);
    navBadges_.insert(key, badge);
    actions.append(holder);
  }
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Vehicle inventory"), QStringLiteral("যানবাহন ইনভেন্টরি")), QString(),
                                        actions, nullptr, this);
  header->setObjectName(QStringLiteral("vehicles-header"));
  return header;
}

QWidget *VehicleInventoryScreen::buildFilterBar() {
  const bool bn = bn_;
  const QPointer<VehicleInventoryScreen> self(this);
  const VehicleChipBar chips = vehicleChipBar(QStringLiteral("vehicles-filter-bar"), content_);
  QWidget *bar = chips.bar;
  QHBoxLayout *row = chips.row;
  const auto chip = [&](const QString &key, const QString &label, std::function<bool(const VehicleStockFilters &)> selected,
                        std::function<VehicleStockFilters(VehicleStockFilters)> apply) {
    auto *button = new FilterChip(label, false, [self, apply] {
      if (self) self->stock_->setFilters(apply(self->stock_->filters()));
    }, bar);
    button->setObjectName(key);
    row->addWidget(button);
    chips_.append({button, std::move(selected)});
  };
  struct Code {
    const char *code, *en, *bn;
  };
  const auto codeOrNone = [](const char *code) { return *code ? std::optional<QString>(QString::fromLatin1(code)) : std::nullopt; };
  for (const Code &status : {Code{"", "All status", "সব স্ট্যাটাস"}, Code{"available", "", ""}, Code{"booked", "", ""}, Code{"sold", "", ""},
                             Code{"returned", "", ""}}) {
    const std::optional<QString> code = codeOrNone(status.code);
    chip(QStringLiteral("vehicles-filter-status-") + QString::fromLatin1(status.code),
         code ? vehicleUnitStatusLabel(*code, bn) : trEnBn(bn, QString::fromUtf8(status.en), QString::fromUtf8(status.bn)),
         [code](const VehicleStockFilters &filters) { return filters.status == code; },
         [code](VehicleStockFilters filters) {
           filters.status = code;
           return filters;
         });
  }
  for (const Code &kind : {Code{"", "All types", "সব ধরন"}, Code{"car", "Car", "গাড়ি"}, Code{"motorbike", "Motorbike", "মোটরসাইকেল"}}) {
    const std::optional<QString> code = codeOrNone(kind.code);
    chip(QStringLiteral("vehicles-filter-class-") + QString::fromLatin1(kind.code), trEnBn(bn, QString::fromUtf8(kind.en), QString::fromUtf8(kind.bn)),
         [code](const VehicleStockFilters &filters) { return filters.vehicleClass == code; },
         [code](VehicleStockFilters filters) {
           filters.vehicleClass = code;
           return filters;
         });
  }
  for (const bool listed : {true, false}) {
    chip(listed ? QStringLiteral("vehicles-filter-listed") : QStringLiteral("vehicles-filter-unlisted"),
         listed ? trEnBn(bn, QStringLiteral("Listed"), QStringLiteral("তালিকাভুক্ত")) : trEnBn(bn, QStringLiteral("Unlisted"), QStringLiteral("তালিকাভুক্ত নয়")),
         [listed](const VehicleStockFilters &filters) { return filters.listed == listed; },
         [listed](VehicleStockFilters filters) {
           // A second tap on the selected chip clears the listing filter.
           filters.listed = filters.listed == listed ? std::nullopt : std::optional<bool>(listed);
           return filters;
         });
  }
  finishVehicleChipBar(chips, 12);
  return chips.scroll;
}

void VehicleInventoryScreen::showAccess() {
  const bool motors = container_.read(isMotorsProvider);
  content_->setVisible(motors);
  notMotors_->setVisible(!motors);
  bulkImport_->setVisible(canManage_);
  fab_->setVisible(motors && canManage_);
  placeFab();
  showStock();
}

void VehicleInventoryScreen::refreshChips() {
  for (auto &[chip, selected] : chips_) chip->setSelectedChip(selected(stock_->filters()));
  const bool newest = sortOrder_ == VehicleUnitSortOrder::newest;
  sortButton_->setIcon(themedIcon(newest ? QStringLiteral("arrow-down") : QStringLiteral("arrow-up"), ColorToken::fg, sortButton_));
  sortButton_->setToolTip(newest ? trEnBn(bn_, QStringLiteral("Oldest first (stock aging)"), QStringLiteral("পুরাতন আগে (মজুদের বয়স)"))
                                 : trEnBn(bn_, QStringLiteral("Newest first"), QStringLiteral("নতুন আগে")));
}

void VehicleInventoryScreen::refreshBadges() {
  const VehicleAlertsCounts counts = container_.read(vehicleAlertsProvider);
  const auto show = [this](const char *key, qint64 count, bool floor) {
    VehicleBadge *badge = navBadges_.value(QString::fromLatin1(key));
    if (!badge) return;
    badge->setText(vehicleAlertsBadgeLabel(count, floor));
    badge->updateGeometry();
    badge->setVisible(count != 0);
  };
  show("vehicles-nav-bookings", counts.pendingBookings, counts.pendingBookingsIsFloor);
  show("vehicles-nav-leads", counts.newLeads, counts.newLeadsIsFloor);
  show("vehicles-nav-test-drives", counts.requestedTestDrives, counts.requestedTestDrivesIsFloor);
}

void VehicleInventoryScreen::showStock() {
  if (building_) return;
  refreshChips();
  showPanel();
  layOutCards();
}

void VehicleInventoryScreen::showPanel() {
  if (panel_) {
    // Out of the column at once, so that the cards laid out next find their places as they are.
    rowsColumn_->removeWidget(panel_);
    panel_->hide();
    panel_->deleteLater();
    panel_ = nullptr;
  }
  const bool bn = bn_;
  const QPointer<VehicleInventoryScreen> self(this);
  ListStatePanelSetup panel;
  panel.key = QStringLiteral("vehicles");
  panel.bn = bn;
  panel.failedMessage = trEnBn(bn, QStringLiteral("Check your connection and try again."), QStringLiteral("ইন্টারনেট সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।"));
  panel.retry = [self] {
    if (self) self->stock_->requestFirstPage();
  };
  panel.emptyIcon = QStringLiteral("car-front");
  panel.emptyTitle = trEnBn(bn, QStringLiteral("No vehicles yet"), QStringLiteral("এখনো কোনো গাড়ি নেই"));
  panel.emptyMessage = trEnBn(bn, QStringLiteral("Tap \"New vehicle\" to add your first unit."), QStringLiteral("\"নতুন গাড়ি\" চেপে প্রথম ইউনিট যুক্ত করুন।"));
  const ListState state = listStateOf(stock_->isLoading(), stock_->hasFailed(), stock_->units().isEmpty());
  QWidget *holder = listStatePanel(state, panel, rowsHolder_);
  if (!holder) return;
  panel_ = holder;
  rowsColumn_->insertWidget(0, holder);
  holder->show();
}

void VehicleInventoryScreen::layOutCards() {
  const bool listShown = !stock_->isLoading() && !stock_->hasFailed();
  // The units stay where the list holds them: the order is their places (copying a long list's rows at every
  // page copied every text of every row).
  ordered_ = listShown ? sortedVehicleUnitPlaces(stock_->units(), sortOrder_) : QList<qsizetype>();
  now_ = container_.read(clockProvider)->nowUtc();
  titles_.clear();
  titles_.reserve(ordered_.size());
  places_.clear();
  places_.reserve(ordered_.size());
  for (qsizetype i = 0; i < ordered_.size(); ++i) {
    const VehicleUnitRow &unit = orderedUnit(i);
    titles_.append(vehicleUnitTitle(unit, stock_->productNames(), bn_));
    places_.insert(unit.id, i);
  }
  // A card whose unit and title stay the same is kept (moved to its place if the order changed); the others
  // go once this turn has returned, since this may run inside a click on a card's own listing badge.
  for (auto it = cards_.begin(); it != cards_.end();) {
    const qsizetype at = places_.value(it.key(), -1);
    if (at >= 0 && sameVehicleUnitCard(it.value()->unit(), orderedUnit(at)) && cardTitles_.value(it.key()) == titles_.at(at)) {
      ++it;
      continue;
    }
    VehicleUnitCard *gone = it.value();
    cardTitles_.remove(it.key());
    it = cards_.erase(it);
    gone->hide();
    gone->deleteLater();
  }
  // The list is as long as all its cards, whose heights come from their measures: a page scrolled onto a long
  // list measures its own units and makes the cards that reach the view, and the cards above stay as they are.
  // Laying out a card widget per unit, the column took a whole frame and more at each page past a thousand.
  topsWidth_ = -1;
  cardsSpace_->updateGeometry();
  placeCards(true);
  footer_->setVisible(listShown && stock_->hasMore() && !ordered_.isEmpty());
  // Not laid out here: the layout request posted goes to the scroll area first, which sizes the holder, and
  // then to the column, which gives the cards' room its height.
  fitScrollBar();
}

int VehicleInventoryScreen::cardsHeightAt(int width) {
  if (ordered_.isEmpty()) return 0;
  // Before the room has been laid out at a width, its hint measures nothing (a guessed width would measure
  // every unit for no frame).
  if (width <= 0) return topsWidth_ > 0 ? tops_.constLast() : 0;
  if (width == topsWidth_) return tops_.constLast();
  // Not laid out yet (a page read before the list showed): it is measured at the width it is given.
  if (!cardsSpace_->testAttribute(Qt::WA_Resized)) return 0;
  // Nor while it is not shown: a scroll area about to show asks its content's least size at the width it was
  // made with (a hundred pixels), where every card measured as the narrowest card, its whole layout asked
  // for each unit, and its shown width measured every unit again. It is measured once shown (showEvent).
  if (!cardsSpace_->isVisible()) return 0;
  const bool laidWidth = width == cardsSpace_->width();
  if (laidWidth) tops_.resize(ordered_.size() + 1);
  int bottom = 0;
  for (qsizetype i = 0; i < ordered_.size(); ++i) {
    if (laidWidth) tops_[i] = bottom;
    const VehicleUnitRow &unit = orderedUnit(i);
    CardMeasure &known = measures_[unit.id];
    if (!sameVehicleUnitCard(known.unit, unit) || known.title != titles_.at(i)) known = CardMeasure{unit, titles_.at(i)};
    const auto found = std::find_if(known.heights.cbegin(), known.heights.cend(), [width](const auto &pair) { return pair.first == width; });
    int height = found == known.heights.cend() ? -1 : found->second;
    if (height < 0) {
      VehicleUnitCard::Setup setup;
      setup.unit = unit;
      setup.title = titles_.at(i);
      setup.now = now_;
      setup.bn = bn_;
      height = measure_->heightFor(setup, width);
      known.heights[std::size_t(known.next)] = {width, height};
      known.next = (known.next + 1) % int(known.heights.size());
    }
    bottom += height;
  }
  if (laidWidth) {
    tops_[ordered_.size()] = bottom;
    topsWidth_ = width;
  }
  return bottom;
}

void VehicleInventoryScreen::placeCards(bool all) {
  const int width = cardsSpace_->width();
  if (!cardsSpace_->isVisible() || width <= 0) return;
  if (topsWidth_ != width) {
    cardsHeightAt(width);
    // Its height at this width may not be the one it was laid out with.
    cardsSpace_->updateGeometry();
    all = true;
  }
  if (ordered_.isEmpty()) return;
  if (all) {
    // The cards made are put at their places again: the heights or the order above them changed.
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it) {
      const qsizetype at = places_.value(it.key(), -1);
      if (at >= 0) it.value()->setGeometry(0, tops_.at(at), width, tops_.at(at + 1) - tops_.at(at));
    }
  }
  const int viewTop = list_->verticalScrollBar()->value() - cardsSpace_->y();
  const int from = viewTop - kMadeAbove;
  const int to = viewTop + list_->viewport()->height() + kMadeBelow;
  qsizetype first = std::upper_bound(tops_.cbegin(), tops_.cend() - 1, from) - tops_.cbegin() - 1;
  first = std::max<qsizetype>(first, 0);
  const QPointer<VehicleInventoryScreen> self(this);
  bool made = false;
  qsizetype last = first;
  for (qsizetype i = first; i < ordered_.size() && tops_.at(i) < to; ++i) {
    last = i;
    const VehicleUnitRow &unit = orderedUnit(i);
    if (cards_.contains(unit.id)) continue;
    VehicleUnitCard::Setup setup;
    setup.unit = unit;
    setup.title = titles_.at(i);
    setup.now = now_;
    setup.bn = bn_;
    const QString id = unit.id;
    if (canManage_) {
      setup.onToggleListed = [self, id] {
        if (self) self->toggleListed(id);
      };
    }
    auto *card = new VehicleUnitCard(std::move(setup), cardsSpace_);
    connect(card, &QAbstractButton::clicked, this, [self, id] {
      if (self) self->open(QStringLiteral("/home/vehicles/") + encodeUriComponent(id), OnReturn::nothing);
    });
    cards_.insert(id, card);
    cardTitles_.insert(id, titles_.at(i));
    card->setGeometry(0, tops_.at(i), width, tops_.at(i + 1) - tops_.at(i));
    card->show();
    made = true;
  }
  if (!made) return;
  // Tab goes from card to card in the list's order, whenever each was made.
  QWidget *previous = nullptr;
  for (qsizetype i = std::max<qsizetype>(first - 1, 0); i <= last; ++i) {
    QWidget *card = cards_.value(orderedUnit(i).id);
    if (previous && card) QWidget::setTabOrder(previous, card);
    if (card) previous = card;
  }
}

void VehicleInventoryScreen::fitScrollBar() {
  // A scroll area whose bar shows only as needed measures the whole list at every width from its own down to
  // its own less the bar's, a pixel at a time, each time the list grows; with 1,800 cards a page took over a
  // second to appear. The bar is as needed only while the list fits: once it is longer than the view the bar
  // shows anyway, and kept on the scroll area measures the list once, at the width it is given, as it would
  // have settled.
  const QSize room = list_->contentsRect().size();
  // A list of enough cards is longer than the view whatever their widths: only a short one is measured at the
  // whole width too (each of a page's cards measured twice took a third of its frame).
  if (shortestCard_ < 0) {
    VehicleUnitCard::Setup blank;
    blank.now = now_;
    blank.bn = bn_;
    shortestCard_ = measure_->heightFor(blank, QWIDGETSIZE_MAX);
  }
  const bool longer = !room.isEmpty() && (ordered_.size() * shortestCard_ > room.height() || rowsHolder_->heightForWidth(room.width()) > room.height());
  const Qt::ScrollBarPolicy policy = longer ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  if (list_->verticalScrollBarPolicy() != policy) list_->setVerticalScrollBarPolicy(policy);
}

QStringList VehicleInventoryScreen::shownUnitIds() const {
  QStringList ids;
  ids.reserve(ordered_.size());
  for (const qsizetype at : ordered_) ids.append(stock_->units().at(at).id);
  return ids;
}

void VehicleInventoryScreen::onScrolled() {
  QScrollBar *bar = list_->verticalScrollBar();
  if (!stock_->hasMore() || stock_->isInFlight() || bar->maximum() <= 0) return;
  if (bar->value() > bar->maximum() - kLoadMoreDistance) stock_->requestNextPage();
}

void VehicleInventoryScreen::toggleListed(const QString &unitId) {
  const bool bn = bn_;
  try {
    const auto found = std::find_if(stock_->units().cbegin(), stock_->units().cend(),
                                    [&unitId](const VehicleUnitRow &unit) { return unit.id == unitId; });
    if (found == stock_->units().cend()) return;
    const VehicleListingSwitch switched = switchVehicleUnitListing(container_, unitId, found->listed);
    if (switched.kind == VehicleListingSwitch::Kind::unavailable) return;
    if (switched.kind == VehicleListingSwitch::Kind::refused) {
      showAppSnackBarOn(this, vehicleListingGateHint(bn, !switched.gate.hasCover, switched.gate.photoCount < 3));
      return;
    }
  } catch (const std::exception &) {
    showAppSnackBarOn(this, humanErrorText(ErrorValue(), bn));
    return;
  }
  stock_->reloadUnit(unitId);
}

void VehicleInventoryScreen::open(const QString &location, OnReturn onReturn) {
  if (!router_) return;
  onReturn_ = onReturn;
  if (onReturn == OnReturn::intake) container_.set(vehicleIntakeResultProvider, std::nullopt);
  pushLater(router_, location);
}

void VehicleInventoryScreen::onRouteChanged() {
  if (!router_ || router_->location() != ownLocation_ || onReturn_ == OnReturn::nothing) return;
  const OnReturn action = std::exchange(onReturn_, OnReturn::nothing);
  switch (action) {
    case OnReturn::refreshAlerts:
      fireAndForget(container_.notifier(vehicleAlertsProvider).refresh(), QStringLiteral("vehicles.alerts"));
      break;
    case OnReturn::reload:
      stock_->requestFirstPage();
      break;
    case OnReturn::intake:
      // "Go to unit" hands back the new unit: the list takes it in and its page opens.
      if (const std::optional<QString> created = container_.read(vehicleIntakeResultProvider)) {
        container_.set(vehicleIntakeResultProvider, std::nullopt);
        stock_->requestFirstPage();
        open(QStringLiteral("/home/vehicles/") + encodeUriComponent(*created), OnReturn::nothing);
      }
      break;
    case OnReturn::nothing:
      break;
  }
}

void VehicleInventoryScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    stock_->requestFirstPage();
    return;
  }
  QWidget::keyPressEvent(event);
}

void VehicleInventoryScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  placeFab();
}

bool VehicleInventoryScreen::eventFilter(QObject *watched, QEvent *event) {
  // The view grown or shrunk: the list may now fit it, or no longer.
  if (watched == list_ && event->type() == QEvent::Resize) {
    fitScrollBar();
    placeCards(false);
  }
  return QWidget::eventFilter(watched, event);
}

void VehicleInventoryScreen::placeFab() {
  fab_->adjustSize();
  fab_->move(width() - fab_->width() - 24, height() - fab_->height() - 24);
  fab_->raise();
}

}  // namespace tavro
