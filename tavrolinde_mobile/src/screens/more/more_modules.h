// The one list of the tools and administration pages that have no place of their own in the main
// navigation. The More hub shows the visible ones as grouped tiles, the sidebar turns those with a page
// path into destinations and the command palette offers each as a command; nothing else decides what a
// module is.
#pragma once

#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/state/ref.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavro {

class AppLocalizations;
class ProviderContainer;

// In display order.
enum class MoreGroup { salesCustomers, purchasing, operations, clinical, management, afterSales, support };
inline constexpr MoreGroup kMoreGroups[] = {MoreGroup::salesCustomers, MoreGroup::purchasing, MoreGroup::operations,
                                            MoreGroup::clinical,       MoreGroup::management, MoreGroup::afterSales,
                                            MoreGroup::support};
QString moreGroupTitle(MoreGroup group, bool bengali);

// A title or description in the texts table's language.
using MoreText = std::function<QString(const AppLocalizations &texts, bool bengali)>;
// Watches only the providers it reads before it decides.
using MoreRule = std::function<bool(Ref &ref)>;
using MoreBadge = std::function<std::optional<int>(Ref &ref)>;
// Runs with the view that opens the module; ends when what it opened is done (at once for a page).
using MoreOpen = std::function<QCoro::Task<void>(QWidget *context)>;

struct MoreModule {
  QString id;
  QString icon;
  MoreGroup group = MoreGroup::operations;
  QString route;  // empty: no page of its own
  MoreText label;
  MoreText description;
  MoreRule visible;  // none: everyone who reaches the view
  MoreBadge badge;   // none: no badge
  QStringList badgeYieldsTo;
  MoreOpen onOpen;
};

// Business modules, then the administration ones; made once and kept.
const std::vector<MoreModule> &moreModules();
const std::vector<MoreModule> &moreBusinessModules();
const std::vector<MoreModule> &moreAdminModules();
const MoreModule *findMoreModule(const QString &id);

// The module text in the language in force at `context`.
QString navLabelOf(const QWidget *context, const MoreText &text);
// The texts table of one language.
const AppLocalizations &moreTexts(bool bengali);

// Nothing without a badge, or when one of the ids it yields to is on screen; else its count.
std::optional<int> moreModuleBadge(Ref &ref, const MoreModule &module, const QSet<QString> &onScreen);
// The same outside a provider.
std::optional<int> moreModuleBadge(ProviderContainer &container, const MoreModule &module, const QSet<QString> &onScreen);
// Whether one of the ids the module's badge yields to is on screen.
bool moreBadgeYields(const MoreModule &module, const QSet<QString> &onScreen);

// Runs the module's open action with the view; a failure goes to the crash log.
void openMoreModule(const MoreModule &module, QWidget *context);

// Pushes the path on the router of the view's shell.
MoreOpen moreOpen(QString path);
// The label of the generic list with that key.
MoreText moreSpecLabel(QString key);

// The rules.
MoreRule moreCan(QString key);
MoreRule moreGadgetCan(QString key);
MoreRule moreMotorsCan(QString key);
MoreRule moreSupershopCan();
MoreRule moreViraroziCan(QString key);
MoreRule moreOwnerAdminCan(QString key);
bool moreOwnerAdmin(Ref &ref);
bool moreVirarozi(Ref &ref);
bool moreCompliancePii(Ref &ref);

// A module's rule evaluated in a provider of its own, so a view can watch it.
extern const ProviderFamily<bool, const MoreModule *> moreModuleVisibleProvider;
// The visible modules of `moreModules`, in registry order.
extern const Provider<std::vector<const MoreModule *>> moreVisibleModulesProvider;
// A module's badge function evaluated in a provider of its own.
extern const ProviderFamily<std::optional<int>, const MoreModule *> moreModuleBadgeCountProvider;

// Outside a provider: the rule read through its provider.
bool moreModuleVisible(ProviderContainer &container, const MoreModule &module);

}  // namespace tavro
