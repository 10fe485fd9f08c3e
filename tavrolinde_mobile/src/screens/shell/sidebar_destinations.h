// The sidebar's destinations: the shell's own tabs and the More modules a user may open, each in one of
// nine sections, in one fixed order; and which destination (or bottom tab) the current location selects.
#pragma once

#include "tavrolinde_mobile/src/screens/more/more_modules.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavro {

enum class SidebarSection { sell, catalogStock, clinical, service, vehicles, people, insights, store, settingsMore };

struct SidebarSectionInfo {
  SidebarSection section;
  const char *key;  // the value name preferences remember a folded section by
  const char *enLabel;
  const char *bnLabel;
  bool viraroziOnly;
  bool gadgetOnly;
  bool motorsOnly;
};
const SidebarSectionInfo &sidebarSectionInfo(SidebarSection section);
const std::vector<SidebarSectionInfo> &sidebarSections();

struct SidebarDestination {
  QString id;
  QString icon;
  QString label;  // already in the user's language
  QString route;
  SidebarSection section = SidebarSection::sell;
  std::optional<int> badge;
  bool primary = false;

  bool operator==(const SidebarDestination &) const = default;
};

// The section of a destination id; none for an id the sidebar never lists.
std::optional<SidebarSection> sidebarSectionOf(const QString &id);
// An id's position in the sidebar order; ids the table lacks come after every other.
int sidebarRank(const QString &id);
// By rank, then by the ids' code units.
bool compareSidebarModules(const QString &a, const QString &b);

// The primary destinations whose section the active vertical shows, then the visible modules of
// `modules`, sorted into the sidebar order.
std::vector<SidebarDestination> buildSidebarDestinations(ProviderContainer &container,
                                                         const std::vector<SidebarDestination> &primary,
                                                         const std::vector<MoreModule> &modules, bool bengali);

// The route of `routes` that best matches the location: the longest equal one or one the location lies
// under by whole segments (never "/home/more" by prefix); query, fragment and trailing slashes ignored.
std::optional<QString> selectedRouteFor(const QString &location, const QStringList &routes);
std::optional<QString> selectedSidebarId(const QString &location, const std::vector<SidebarDestination> &destinations);
// The primary destinations, plus the active one when it is not primary.
std::vector<SidebarDestination> collapsedRail(const std::vector<SidebarDestination> &destinations,
                                              const std::optional<QString> &activeId);

// The shell's tabs: today, pos, inventory, rx in pharmacies only, more last.
struct ShellTab {
  QString id;
  QString icon;
  QString route;
  QString sidebarLabel;
  QString bottomLabel;
};
std::vector<ShellTab> shellTabs(bool pharmacy, bool bengali);
// The bottom tab the location selects; the More tab when none does.
int bottomTabIndex(const QString &location, const std::vector<ShellTab> &tabs);

}  // namespace tavro
