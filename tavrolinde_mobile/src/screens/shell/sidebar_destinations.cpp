/*
 * Builds the sidebar's list from the primary destinations and the More modules, and maps a
 * location back to the entry it selects. One constant table gives each known id both its section
 * and its rank; the builder drops what the section flags or a module's own visibility hide, then
 * sorts by that rank. Selection runs the other way: the sidebar and the bottom tabs both pass
 * their routes to the same longest-match search, then look the winning route up in their own list.
 * What stays in memory between calls is constant data made on first use.
 */
#include "tavrolinde_mobile/src/screens/shell/sidebar_destinations.h"

#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace tavro {

namespace sidebar_detail {

using S = SidebarSection;

// A row's index in kOrder is its rank, so moving a row moves the entry in the sidebar. Rows of one
// section stand together, which is why a sort by rank alone also groups the result by section.
struct OrderRow {
  const char *id;
  SidebarSection section;
};

// The sidebar order and the section of every id it may list.
constexpr OrderRow kOrder[] = {
    {"today", S::sell}, {"pos", S::sell}, {"sales", S::sell}, {"orders", S::sell}, {"promotions", S::sell},
    {"inventory", S::catalogStock}, {"labels", S::catalogStock}, {"catalog-updates", S::catalogStock},
    {"purchasing", S::catalogStock}, {"suppliers", S::catalogStock}, {"purchase-orders", S::catalogStock},
    {"goods-receipts", S::catalogStock}, {"supplier-invoices", S::catalogStock},
    {"supplier-payments", S::catalogStock}, {"reorder", S::catalogStock}, {"supplier-returns", S::catalogStock},
    {"rx", S::clinical}, {"rx-server", S::clinical}, {"doctors", S::clinical}, {"ncd-register", S::clinical},
    {"compliance", S::clinical}, {"licenses", S::clinical},
    {"warranty", S::service}, {"trade-in", S::service}, {"trade-in-payouts", S::service},
    {"trade-in-sellers", S::service}, {"used-stock", S::service}, {"imei-checker", S::service},
    {"vehicles", S::vehicles}, {"vehicle-intake", S::vehicles}, {"vehicle-bookings", S::vehicles},
    {"vehicle-leads", S::vehicles}, {"vehicle-test-drives", S::vehicles}, {"financing", S::vehicles},
    {"customers", S::people}, {"staff", S::people}, {"roles", S::people}, {"devices", S::people},
    {"reports", S::insights}, {"analytics", S::insights}, {"velocity", S::insights}, {"expenses", S::insights},
    {"cash-receipts", S::insights}, {"activity", S::insights},
    {"branches", S::store},
    {"settings", S::settingsMore}, {"notifications", S::settingsMore}, {"alerts", S::settingsMore},
    {"payments-qr", S::settingsMore}, {"data-export", S::settingsMore}, {"quick-keys", S::settingsMore},
    {"sessions", S::settingsMore}, {"diagnostics", S::settingsMore}, {"support", S::settingsMore},
    {"help", S::settingsMore}, {"more", S::settingsMore},
};

// Inverts kOrder into id to row index, once, on the first call: "today" gives 0, "pos" 1,
// "inventory" 5. An id must stand in the table once, since a second insert would replace the rank
// of the first.
const QHash<QString, int> &rankById() {
  static const QHash<QString, int> ranks = [] {
    QHash<QString, int> map;
    for (int i = 0; i < int(std::size(kOrder)); ++i) map.insert(QString::fromLatin1(kOrder[i].id), i);
    return map;
  }();
  return ranks;
}

// Brings locations and routes to one form so they can be compared as text: " /home/pos/?tab=1"
// becomes "/home/pos". The query is cut before the slashes, because a slash in front of it is
// trailing only once it is gone. A lone "/" stays as it is.
QString normalizeRoute(const QString &text) {
  QString value = trimText(text);
  // Compiled once: this runs for every row on each rebuild of the sidebar.
  static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
  const qsizetype cut = value.indexOf(queryOrFragment);
  if (cut >= 0) value.truncate(cut);
  while (value.size() > 1 && value.endsWith(QLatin1Char('/'))) value.chop(1);
  return value;
}

// The flags add up: a section shows only if no flag that is set speaks against it, and one with no
// flag set always shows.
bool sectionVisible(const SidebarSectionInfo &info, ProviderContainer &container) {
  if (info.viraroziOnly && container.read(isNonViraroziProvider)) return false;
  if (info.gadgetOnly && !container.read(isGadgetProvider)) return false;
  if (info.motorsOnly && !container.read(isMotorsProvider)) return false;
  return true;
}

}  // namespace sidebar_detail

// The rows must keep the order of the SidebarSection values, because sidebarSectionInfo uses the
// enum value as an index into them.
const std::vector<SidebarSectionInfo> &sidebarSections() {
  using S = SidebarSection;
  static const std::vector<SidebarSectionInfo> sections = {
      {S::sell, "sell", "Sell", "বিক্রয়", false, false, false},
      {S::catalogStock, "catalogStock", "Catalog & stock", "ক্যাটালগ ও স্টক", false, false, false},
      {S::clinical, "clinical", "Clinical", "ক্লিনিক্যাল", true, false, false},
      {S::service, "service", "Service", "সার্ভিস", false, true, false},
      {S::vehicles, "vehicles", "Vehicles", "যানবাহন", false, false, true},
      {S::people, "people", "People", "লোকজন", false, false, false},
      {S::insights, "insights", "Insights", "বিশ্লেষণ", false, false, false},
      {S::store, "store", "Store", "স্টোর", false, false, false},
      {S::settingsMore, "settingsMore", "Settings & more", "সেটিংস ও অন্যান্য", false, false, false},
  };
  return sections;
}

const SidebarSectionInfo &sidebarSectionInfo(SidebarSection section) {
  // at() throws for a value past the last row instead of reading beyond the table.
  return sidebarSections().at(static_cast<std::size_t>(section));
}

std::optional<SidebarSection> sidebarSectionOf(const QString &id) {
  const auto &ranks = sidebar_detail::rankById();
  const auto it = ranks.constFind(id);
  if (it == ranks.constEnd()) return std::nullopt;
  return sidebar_detail::kOrder[*it].section;
}

int sidebarRank(const QString &id) {
  // An unlisted id gets the row count, 56, one more than the last real rank, 55.
  return sidebar_detail::rankById().value(id, int(std::size(sidebar_detail::kOrder)));
}

bool compareSidebarModules(const QString &a, const QString &b) {
  const int rankA = sidebarRank(a);
  const int rankB = sidebarRank(b);
  // Unlisted ids all share one rank, so the ids themselves decide between them and the order stays
  // the same from one rebuild to the next.
  if (rankA != rankB) return rankA < rankB;
  return a < b;
}

std::vector<SidebarDestination> buildSidebarDestinations(ProviderContainer &container,
                                                         const std::vector<SidebarDestination> &primary,
                                                         const std::vector<MoreModule> &modules, bool bengali) {
  QSet<SidebarSection> visible;
  for (const SidebarSectionInfo &info : sidebarSections()) {
    if (sidebar_detail::sectionVisible(info, container)) visible.insert(info.section);
  }
  QSet<QString> seen;
  std::vector<SidebarDestination> result;
  // Every primary id counts as seen, also one whose section is hidden below; otherwise a module
  // with the same id could take its place.
  for (const SidebarDestination &destination : primary) seen.insert(destination.id);
  for (const SidebarDestination &destination : primary) {
    if (visible.contains(destination.section)) result.push_back(destination);
  }
  std::vector<const MoreModule *> kept;
  for (const MoreModule &module : modules) {
    if (module.route.isEmpty() || seen.contains(module.id)) continue;
    // Marked before the visibility checks, so of several modules with one id only the first that
    // has a route is considered, even when it is then hidden.
    seen.insert(module.id);
    const std::optional<SidebarSection> section = sidebarSectionOf(module.id);
    if (!section || !visible.contains(*section)) continue;
    if (!moreModuleVisible(container, module)) continue;
    kept.push_back(&module);
  }
  // A badge is worked out from the full set of ids on screen, so this set must be complete before
  // the first badge is asked for. That is why the modules are gathered in one pass and turned into
  // destinations in another.
  QSet<QString> onScreen;
  for (const SidebarDestination &destination : result) onScreen.insert(destination.id);
  for (const MoreModule *module : kept) onScreen.insert(module->id);
  for (const MoreModule *module : kept) {
    SidebarDestination destination;
    destination.id = module->id;
    destination.icon = module->icon;
    destination.label = module->label ? module->label(moreTexts(bengali), bengali) : module->id;
    destination.route = module->route;
    // Only modules with a known section reach kept, so the optional holds a value here.
    destination.section = *sidebarSectionOf(module->id);
    destination.badge = moreModuleBadge(container, *module, onScreen);
    result.push_back(std::move(destination));
  }
  std::stable_sort(result.begin(), result.end(), [](const SidebarDestination &a, const SidebarDestination &b) {
    return compareSidebarModules(a.id, b.id);
  });
  return result;
}

// For "/home/vehicles/12" both "/home" and "/home/vehicles" are candidates, with lengths 5 and 14,
// and the second wins. The added slash keeps "/home/pos" from matching "/home/possible".
std::optional<QString> selectedRouteFor(const QString &location, const QStringList &routes) {
  const QString where = sidebar_detail::normalizeRoute(location);
  if (where.isEmpty()) return std::nullopt;
  std::optional<QString> best;
  qsizetype bestLength = -1;
  for (const QString &route : routes) {
    const QString normalized = sidebar_detail::normalizeRoute(route);
    if (normalized.isEmpty()) continue;
    const bool candidate = normalized == where || (normalized != QLatin1String("/home/more") &&
                                                   where.startsWith(normalized + QLatin1Char('/')));
    // Strictly longer, so of two routes equal after normalizing the earlier one stays.
    if (candidate && normalized.size() > bestLength) {
      // The route is returned as the caller wrote it, not normalized, so callers can find it again
      // by plain equality.
      best = route;
      bestLength = normalized.size();
    }
  }
  return best;
}

std::optional<QString> selectedSidebarId(const QString &location, const std::vector<SidebarDestination> &destinations) {
  QStringList routes;
  for (const SidebarDestination &destination : destinations) routes << destination.route;
  const std::optional<QString> route = selectedRouteFor(location, routes);
  if (!route) return std::nullopt;
  for (const SidebarDestination &destination : destinations) {
    if (destination.route == *route) return destination.id;
  }
  return std::nullopt;
}

std::vector<SidebarDestination> collapsedRail(const std::vector<SidebarDestination> &destinations,
                                              const std::optional<QString> &activeId) {
  std::vector<SidebarDestination> rail;
  for (const SidebarDestination &destination : destinations) {
    // An empty activeId equals no id, so only primary entries remain then.
    if (destination.primary || destination.id == activeId) rail.push_back(destination);
  }
  return rail;
}

std::vector<ShellTab> shellTabs(bool pharmacy, bool bengali) {
  const auto tr = [bengali](const char *en, const char *bn) {
    return bengali ? QString::fromUtf8(bn) : QString::fromUtf8(en);
  };
  std::vector<ShellTab> tabs = {
      {QStringLiteral("today"), QStringLiteral("house"), QStringLiteral("/home/today"),
       tr("Dashboard", "ড্যাশবোর্ড"), tr("Dashboard", "ড্যাশবোর্ড")},
      {QStringLiteral("pos"), QStringLiteral("cart3"), QStringLiteral("/home/pos"), QStringLiteral("POS"),
       QStringLiteral("POS")},
      {QStringLiteral("inventory"), QStringLiteral("box-seam"), QStringLiteral("/home/inventory"),
       tr("Inventory", "স্টক"), tr("Inventory", "স্টক")},
  };
  if (pharmacy) {
    tabs.push_back({QStringLiteral("rx"), QStringLiteral("capsule"), QStringLiteral("/home/rx"),
                    tr("Prescriptions", "প্রেসক্রিপশন"), QStringLiteral("Rx")});
  }
  // More has to stay last: bottomTabIndex falls back to the last tab when no route matches.
  tabs.push_back({QStringLiteral("more"), QStringLiteral("grid"), QStringLiteral("/home/more"), tr("More", "আরও"),
                  tr("More", "আরও")});
  return tabs;
}

int bottomTabIndex(const QString &location, const std::vector<ShellTab> &tabs) {
  // With four tabs the fallback is 3, with the pharmacy's five it is 4; an empty list gives -1.
  const int fallback = int(tabs.size()) - 1;
  QStringList routes;
  for (const ShellTab &tab : tabs) routes << tab.route;
  const std::optional<QString> route = selectedRouteFor(location, routes);
  if (!route) return fallback;
  const auto index = routes.indexOf(*route);
  return index < 0 ? fallback : int(index);
}

}  // namespace tavro
