// The widget classes of staff_widgets.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/users/staff_widgets.h"
#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QList>
#include <QString>
#include <QDateTime>
#include <QFrame>
#include <QWidget>
#include <functional>
#include <optional>
#include <exception>

class QPushButton;

namespace tavro {

class ErrorValue;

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

// One staff member in the list, painted: the avatar, the name (or the e-mail) and the e-mail, the role pill
// (a custom role's name in its base role's tones, with a muted note naming the base, "Supervisor base" /
// "বেস: Supervisor"), and under them the invite pill while the invite is outstanding. A press opens them.
class StaffCard final : public QFrame {
  Q_OBJECT

 public:
  StaffCard(const User &user, const std::optional<QString> &customRole, const QDateTime &now, bool bengali,
            std::function<void()> onOpen, QWidget *parent = nullptr);

  const QString &initial() const { return initial_; }
  const QString &name() const { return name_; }
  const QString &roleText() const { return roleText_; }
  const TokenPill::Look &roleLook() const { return roleLook_; }
  // Empty for a base role.
  const QString &roleNote() const { return roleNote_; }
  // Whether the card was made from these, so that it can stand for them: the same user, role name and
  // language, within the same minute (the invitation's time left is counted in minutes and more).
  bool showsSame(const User &user, const std::optional<QString> &customRole, const QDateTime &now, bool bengali) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {200, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QRect pillBox() const;

  std::function<void()> onOpen_;
  QString initial_;
  QString name_;
  QString email_;
  QString roleText_;
  TokenPill::Look roleLook_;
  QString roleNote_;
  QWidget *invite_ = nullptr;
  User user_;
  std::optional<QString> customRole_;
  qint64 minute_;
  bool bengali_;
};

// What a user's profile page (the detail, the edit form) shows in place of the profile when it could not be
// loaded: "Could not load user" and why, keyed `key`.
QWidget *staffUserFailedView(const QString &key, const std::exception_ptr &error, QWidget *parent);

}  // namespace tavro
