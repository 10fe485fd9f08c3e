// What the staff pages share: the base roles' labels and pill tones, the avatar square with a person's first
// letter, the pharmacist grade's label and the address of a profile.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <exception>

class QLabel;
class QPushButton;

namespace tavro {

// "Owner", "Admin", "Pharmacist", "Supervisor", "Cashier", "Viewer": English in both languages.
QString staffRoleLabel(UserRole role);
// The role pill's text and fill.
TokenPill::Look staffRoleLook(UserRole role);
// The six base roles in their order; without the pharmacist outside pharmacies.
QList<UserRole> staffRoles(bool pharmacy);
// "Class A".
QString staffGradeLabel(PharmacistGrade grade);
// The first letter as a reader sees it (a whole Bengali cluster), upper-cased; "?" for a blank name.
QString staffInitial(const QString &displayName);
// A choice among several (a tab, a chip, a role or grade pill): filled while chosen, outlined otherwise.
void setStaffChoiceLook(QPushButton *choice, bool chosen);
// "/home/users/" and the id as one encoded path segment.
QString staffLocation(const QString &id);

// A rounded square in the accent's subtle fill holding a person's initial.
class StaffAvatar final : public QWidget {
  Q_OBJECT

 public:
  StaffAvatar(const QString &displayName, int size, QWidget *parent = nullptr);
  const QString &initial() const { return initial_; }
  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString initial_;
  int size_;
};

// The role pill of a staff card: the base role's label, or the custom role's name in the base role's tones
// with a muted note naming the base ("Supervisor base" / "বেস: Supervisor").
class StaffRolePill final : public QWidget {
  Q_OBJECT

 public:
  StaffRolePill(UserRole role, const std::optional<QString> &customName, bool bengali, QWidget *parent = nullptr);
  TokenPill *pill() const { return pill_; }
  // The note under a custom role's name; null for a base role.
  QLabel *note() const { return note_; }

 private:
  TokenPill *pill_ = nullptr;
  QLabel *note_ = nullptr;
};

class ErrorValue;

// A failed load as an error value (the API client's error with its details, when it was one).
ErrorValue staffErrorValue(const std::exception_ptr &error);
// The plain text of a failed load: the detail's own message, or the error's text.
QString staffLoadErrorText(const std::exception_ptr &error);

}  // namespace tavro
