// The fields of the invite and edit forms: e-mail, name, phone, the base role, a branch id and, for a
// pharmacist, the licence grade and BPC registration number. The invite form hints and explains each field
// once it was edited; the edit form shows the bare fields. Both decide the same validity.
#pragma once

#include "tavrolinde_mobile/src/state/users_actions.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

// The longest e-mail the forms accept.
inline constexpr int kStaffEmailMax = 254;

// Trimmed and not empty, with an "@" and a ".", at most 254 characters.
bool staffEmailValid(const QString &email);

class StaffFormFields final : public QWidget {
  Q_OBJECT

 public:
  // `prefix` is the keys' start ("user-new-", "user-edit-"); `invite` adds hints, messages and the note.
  StaffFormFields(QString prefix, bool invite, bool pharmacy, QWidget *parent = nullptr);

  // E-mail, name and, for a pharmacist, grade and number given.
  bool isValid() const;
  // The e-mail trimmed and lower-cased, the name trimmed, phone and branch trimmed or none, grade and
  // number only for a pharmacist (the number only when given).
  UserInput input() const;
  // The fields as the account holds them.
  void fill(const User &user);
  UserRole role() const { return role_; }
  std::optional<PharmacistGrade> grade() const { return grade_; }
  // Choosing another role than Pharmacist clears the grade and the number.
  void chooseRole(UserRole role);

 signals:
  void changed();

 private:
  void refresh();

  QString prefix_;
  bool invite_;
  bool pharmacy_;
  bool bengali_ = false;  // the language the form was built in
  UserRole role_ = UserRole::cashier;
  std::optional<PharmacistGrade> grade_;
  QLineEdit *email_ = nullptr;
  QLineEdit *name_ = nullptr;
  QLineEdit *phone_ = nullptr;
  QLineEdit *branch_ = nullptr;
  QLineEdit *regNo_ = nullptr;
  QLabel *emailError_ = nullptr;
  QLabel *nameError_ = nullptr;
  QLabel *regNoError_ = nullptr;
  QWidget *pharmacist_ = nullptr;
  QGridLayout *roleGrid_ = nullptr;
  QMap<UserRole, QPushButton *> roleButtons_;
  QMap<PharmacistGrade, QPushButton *> gradeButtons_;
  bool emailEdited_ = false;
  bool nameEdited_ = false;
  bool regNoEdited_ = false;
};

}  // namespace tavro
