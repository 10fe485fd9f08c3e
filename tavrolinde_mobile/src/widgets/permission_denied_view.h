// What a screen shows in place of its error state when its data request was refused for a missing
// permission: the screen and the permission it needs, the user's role, a warning when the base role can
// never hold that permission, whom to ask, and a button to the first page the user may open.
#pragma once

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"

#include <QString>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// Whether the signed-in user holds the permission: their role grants it and their base role may hold it
// (the server refuses a permission ticked on a base role its floor leaves out; a floor over one feature of
// the permission leaves the rest of it). Nobody signed in holds none.
bool holdsPermission(ProviderContainer &container, const QString &permission);

// What an action refused on the device for a missing permission says: the permission it needs, the base
// role's floor when that is what stands in the way, and whom to ask. None when the user holds it.
std::optional<QString> missingPermissionText(ProviderContainer &container, const QString &permission, bool bengali);

// Whether a page behind `permission` opens for the signed-in user, as permissionGatedPage decides it: the
// user holds it (within its floor when `floorCoversPage`), or is signed in with rights not known yet. A menu
// offers an entry to such a page by the same rule, so what it offers opens.
bool permissionGateOpens(ProviderContainer &container, const QString &permission, bool floorCoversPage = false);

// The route's page, or the permission explanation in its place (named "<screen>" in both languages) for a
// user who does not hold the permission: a page reached by its address is refused as its menu entry is.
// `floorCoversPage`: the page is the part of the permission its base-role floor covers (bulk price
// editing), so that floor holds for it whole.
RoutePage permissionGatedPage(QString permission, QString screenEn, QString screenBn, RoutePage page,
                              bool floorCoversPage = false);

// The permission to explain when a load failure is a refusal ("forbidden") that names one; else none.
std::optional<QString> deniedPermissionOf(const ErrorValue &failure);

// The texts the view shows, worked out from the user, the vertical and the language.
struct PermissionDeniedTexts {
  QString title;
  QString subtitle;
  QString needsLabel;
  QString permission;
  QString roleLabel;
  QString role;
  std::optional<QString> roleDetail;
  std::optional<QString> warning;
  QString advice;
  QString button;
  QString target;
};
// A floor over one feature of the permission (bulk price editing) is named only on that feature's own page
// (`floorCoversPage`): another page behind the permission is refused for the permission alone.
PermissionDeniedTexts permissionDeniedTexts(ProviderContainer &container, const QString &permission,
                                            const QString &screenName, bool bengali, bool floorCoversPage = false);

// The explanation itself, named "permission-denied" until the caller names it; its button goes through `router`.
QWidget *makePermissionDeniedView(ProviderContainer &container, Router *router, QString permission, QString screenName,
                                  QWidget *parent = nullptr);

}  // namespace tavro
