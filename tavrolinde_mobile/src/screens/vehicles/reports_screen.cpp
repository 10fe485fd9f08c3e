/*
 * Builds the page frame once and swaps its content as the vertical, the picked tab or the language
 * changes. The watched motors flag drives showVertical(), which replaces everything under the
 * header with either a notice or the tab strip, and then opens tab 0 through showTab(). Tab
 * buttons and the summary's tiles both go through jumpTo(), which checks the index before
 * showTab() replaces the tab. A language change takes a lighter path: labels are set again and the
 * live tab is told to retranslate, so it is not rebuilt.
 */
#include "tavrolinde_mobile/src/screens/vehicles/reports_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/deposits_tab_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/documents_expiring_tab_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/lead_conversion_tab_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/stock_aging_tab_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/summary_tab_p.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tab_strip_p.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace tavro {

namespace {

// The texts are UTF-8 literals, decoded with fromUtf8 when shown; the key is ASCII and becomes the
// button's object name.
struct VehicleReportTabName {
  const char *en, *bn, *key;
};
// Position is the tab index: it must agree with the switch in showTab() and with the indexes 1 and
// 2 that the summary's tiles ask for. Reordering the table alone would put a label over the wrong
// report.
constexpr VehicleReportTabName kVehicleReportTabs[] = {{"Summary", "সারসংক্ষেপ", "vehicle-reports-tab-summary"},
                                                       {"Stock aging", "মজুদের বয়স", "vehicle-reports-tab-stock-aging"},
                                                       {"Deposits held", "জমা রাখা", "vehicle-reports-tab-deposits"},
                                                       {"Lead conversion", "লিড কনভার্শন", "vehicle-reports-tab-lead-conversion"},
                                                       {"Documents", "কাগজপত্র", "vehicle-reports-tab-documents"}};

}  // namespace

VehicleReportsScreen::VehicleReportsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("vehicle-reports-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  QToolButton *refresh = listHeaderAction(QStringLiteral("vehicle-reports-refresh"), QStringLiteral("arrow-clockwise"), QString(), this);
  refresh->setMinimumSize(40, 40);
  const QPointer<VehicleReportsScreen> self(this);
  connect(refresh, &QToolButton::clicked, this, [self] {
    // Looks up tab_ at the time of the click, so the button acts on whichever tab is shown and
    // does nothing while the notice stands there.
    if (self && self->tab_) self->tab_->refresh();
  });
  auto *header = new BusinessPageHeader(QString(), QString(), {refresh}, settingsBackButton(router, QStringLiteral("vehicle-reports-back"), this), this);
  header->setObjectName(QStringLiteral("vehicle-reports-header"));
  outer_->addWidget(header);
  // Used for the first texts and again after each language change. It reads bn_ when called, so
  // bn_ has to be updated first.
  const auto tell = [this, header, refresh] {
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Vehicle reports"), QStringLiteral("যানবাহন রিপোর্ট")));
    refresh->setToolTip(trEnBn(bn_, QStringLiteral("Refresh (F5)"), QStringLiteral("রিফ্রেশ (F5)")));
  };
  tell();
  // A language switched while the page is open: its texts and the tab shown turn to it from the report the
  // tab holds, where it was scrolled, nothing asked of the server again.
  watchLocale(this, [this, tell] {
    bn_ = isBengaliContext(this);
    tell();
    if (!motors_) {
      // The notice has no way to change its texts, so it is built anew. Clearing the flag gets
      // past the early return in showVertical(), which would otherwise see an unchanged vertical.
      shownOnce_ = false;
      showVertical(motors_);
      return;
    }
    for (int i = 0; i < tabButtons_.size(); ++i) {
      // Buttons were appended in table order, so the same i fits both lists.
      tabButtons_.at(i)->setText(trEnBn(bn_, QString::fromUtf8(kVehicleReportTabs[i].en), QString::fromUtf8(kVehicleReportTabs[i].bn)));
    }
    if (tab_) tab_->retranslate();
  });
  watch(this, container_, isMotorsProvider, [self](const bool &motors) {
    if (self) self->showVertical(motors);
  });
}

void VehicleReportsScreen::showVertical(bool motors) {
  // shownOnce_ lets the first call through even when motors is false, which equals the starting
  // value of motors_. Later calls with the same value keep the open tab and its state.
  if (shownOnce_ && motors == motors_) return;
  shownOnce_ = true;
  motors_ = motors;
  if (content_) {
    content_->hide();
    // The strip, the holder and the current tab are descendants of content_ and go with it. The
    // pointers to them are therefore cleared right below, before anything could use them.
    content_->deleteLater();
  }
  tab_ = nullptr;
  tabHolder_ = nullptr;
  tabButtons_.clear();
  // No tab is current any more, so the showTab(0) at the end builds one instead of taking its
  // early return.
  current_ = -1;
  // The theme's page colour behind every body, the shared loading and error views too.
  content_ = new TonePanel(ColorToken::bg, std::nullopt, 0, this);
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  outer_->addWidget(content_, 1);
  if (!motors) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("bar-chart");
    setup.title = trEnBn(bn_, QStringLiteral("Motors-vertical feature"), QStringLiteral("মোটরস-ভিত্তিক ফিচার"));
    setup.message = trEnBn(bn_, QStringLiteral("Vehicle reports are motors-vertical only."),
                           QStringLiteral("যানবাহন রিপোর্ট শুধুমাত্র Zephorn ডিলারশিপের জন্য।"));
    auto *notice = new EmptyState(setup, content_);
    notice->setObjectName(QStringLiteral("vehicle-reports-not-motors"));
    column->addSpacing(48);
    column->addWidget(notice);
    column->addStretch(1);
    content_->show();
    return;
  }
  auto *bar = new QScrollArea(content_);
  bar->setObjectName(QStringLiteral("vehicle-reports-tabs"));
  bar->setFrameShape(QFrame::NoFrame);
  bar->setWidgetResizable(true);
  bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto *strip = new TonePanel(ColorToken::bg, std::nullopt, 0, bar);
  auto *line = new QHBoxLayout(strip);
  line->setContentsMargins(8, 0, 8, 0);
  line->setSpacing(0);
  // Stops the build if the table and the tab count drift apart, since the loop below indexes the
  // table up to kTabCount.
  static_assert(std::size(kVehicleReportTabs) == kTabCount);
  const auto &tabs = kVehicleReportTabs;
  const QPointer<VehicleReportsScreen> self(this);
  for (int i = 0; i < kTabCount; ++i) {
    auto *button = new VehicleTabButton(trEnBn(bn_, QString::fromUtf8(tabs[i].en), QString::fromUtf8(tabs[i].bn)), strip);
    button->setObjectName(QString::fromLatin1(tabs[i].key));
    connect(button, &QPushButton::clicked, this, [self, i] {
      if (self) self->jumpTo(i);
    });
    line->addWidget(button);
    tabButtons_.append(button);
  }
  line->addStretch(1);
  bar->setWidget(strip);
  bar->setFixedHeight(strip->sizeHint().height() + 2);
  column->addWidget(bar);
  auto *rule = new QWidget(content_);
  rule->setFixedHeight(1);
  bindStyleSheet(rule, [](const ViraroziColors &colors) { return QStringLiteral("background: %1;").arg(cssColor(colors, ColorToken::border)); });
  column->addWidget(rule);
  tabHolder_ = new QWidget(content_);
  tabColumn_ = new QVBoxLayout(tabHolder_);
  tabColumn_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(tabHolder_, 1);
  content_->show();
  showTab(0);
}

void VehicleReportsScreen::jumpTo(int index) {
  // tabHolder_ is null while the notice is shown, so a jump is ignored there; it also protects
  // showTab(), which needs a parent and a layout for the new tab.
  if (index < 0 || index >= kTabCount || !tabHolder_) return;
  showTab(index);
}

void VehicleReportsScreen::showTab(int index) {
  // Runs before the early return, so the buttons show the right state even when the current tab is
  // picked again.
  for (int i = 0; i < tabButtons_.size(); ++i) tabButtons_.at(i)->setChecked(i == index);
  if (index == current_ && tab_) return;
  current_ = index;
  if (tab_) {
    tab_->hide();
    // Deletion is deferred because the request may come from inside the old tab: a click on the
    // "Available now" tile runs its handler, then jumpTo(1), then this line, and the tile must
    // outlive its own handler. Hiding it first takes it out of view at once.
    tab_->deleteLater();
  }
  const QPointer<VehicleReportsScreen> self(this);
  switch (index) {
    case 0:
      // Gives the summary a way to switch tabs without knowing this screen.
      tab_ = new VehicleSummaryTab(container_, [self](int to) {
        if (self) self->jumpTo(to);
      }, tabHolder_);
      break;
    case 1:
      tab_ = new VehicleStockAgingTab(container_, tabHolder_);
      break;
    case 2:
      tab_ = new VehicleDepositsTab(container_, tabHolder_);
      break;
    case 3:
      tab_ = new VehicleLeadConversionTab(container_, tabHolder_);
      break;
    // Index 4 in practice, as jumpTo() lets only 0 to 4 through and the other call passes 0.
    default:
      tab_ = new VehicleDocumentsExpiringTab(container_, tabHolder_);
      break;
  }
  // A row naming a vehicle opens the vehicle's page over the reports.
  const QPointer<Router> router(router_);
  // Set on each new tab, since the opener is lost with the old one. The id is encoded so that a
  // character such as "/" stays inside its path segment, and the guarded router pointer makes a
  // late click harmless.
  tab_->setUnitOpener([router](const QString &unitId) {
    if (router) pushLater(router, QStringLiteral("/home/vehicles/") + encodeUriComponent(unitId));
  });
  tabColumn_->addWidget(tab_, 1);
  tab_->show();
}

}  // namespace tavro
