// What the staff pages share: the base roles' labels and pill tones, the avatar square with a person's first
// letter, the pharmacist grade's label and the address of a profile.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QList>
#include <QString>

#include <exception>

class QPushButton;

namespace tavro {

// The role's English name ("Owner", "Manager", "Viewer", ...), the key of its filter chip.
QString staffRoleLabel(UserRole role);
// The role's one name (roleLabel) in the language staff read.
QString staffRoleLabel(UserRole role, bool bengali);
// The role pill's text and fill.
TokenPill::Look staffRoleLook(UserRole role);
// The roles in their order, the shop's manager with them; without the pharmacist outside pharmacies.
QList<UserRole> staffRoles(bool pharmacy);
// "Class A".
QString staffGradeLabel(PharmacistGrade grade, bool bengali = false);
// The first letter as a reader sees it (a whole Bengali cluster), upper-cased; "?" for a blank name.
QString staffInitial(const QString &displayName);
// A choice among several (a tab, a chip, a role or grade pill): filled while chosen, outlined otherwise.
void setStaffChoiceLook(QPushButton *choice, bool chosen);
// "/home/users/" and the id as one encoded path segment.
QString staffLocation(const QString &id);

class ErrorValue;

// A failed load as an error value (the API client's error with its details, when it was one).
ErrorValue staffErrorValue(const std::exception_ptr &error);
// The plain text of a failed load in the shop's language: the server's own message, or what the error means.
QString staffLoadErrorText(const std::exception_ptr &error, bool bn);

}  // namespace tavro
