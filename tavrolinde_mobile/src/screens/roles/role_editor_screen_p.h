// A custom role made ("/home/roles/new"), changed or deleted ("/home/roles/<id>"), or a system role shown
// read-only: name, description, base role and the ticked permissions, with warnings for ticks the base can
// never use and a one-tap switch to a base that takes them all. Roles are written to the server directly.
#pragma once

#include "tavrolinde_mobile/src/state/roles.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class AppSaveBar;
class ProviderContainer;
class Router;

struct RolePreset {
  QString baseRole;
  QString labelBn;
  QString labelEn;
  QStringList keys;
};
// "Purchasing clerk" and "Catalog manager", both on the admin base.
const QList<RolePreset> &rolePresets();

// The editor's message for a refused write: fixed texts when offline or signed out, the server's reason
// otherwise.
QString roleWriteErrorText(const RoleWriteError &error, bool bn);

class RoleEditorScreen final : public QWidget {
  Q_OBJECT

 public:
  // No id (or an empty one): a new role.
  RoleEditorScreen(ProviderContainer &container, Router *router, std::optional<QString> roleId, QWidget *parent = nullptr);

  const std::optional<QString> &baseRole() const { return base_; }
  const QStringList &ticked() const { return ticked_; }
  bool isReadOnly() const { return readOnly_; }

  // One permission ticked or unticked, as its checkbox does.
  void setTicked(const QString &key, bool on);

 private:
  struct PermissionRow {
    QCheckBox *box = nullptr;
    QLabel *hint = nullptr;
  };

  void showRoles(const AsyncValue<QList<RoleSummary>> &value);
  void showContent(QWidget *content);
  // Fills the form from the edited role, or the new role's base; once per visit.
  void seed();
  QWidget *buildForm();
  QWidget *buildCatalog(QWidget *parent);
  void fillBaseOptions();
  void applyBaseRoleDefaults(const QString &chosen);
  void applyPreset(const RolePreset &preset);
  void setBase(const std::optional<QString> &base);
  void setError(const std::optional<QString> &error);
  // An error in both languages, told again when the language is switched.
  void setError(const QString &en, const QString &bn);
  // What follows the ticks and the base: the hints of `key` (all rows when empty), the summary, the counter.
  void refreshFloors(const QString &key = QString());
  void refreshTickBoxes();
  void refreshButtons();
  QCoro::Task<void> save();
  QCoro::Task<void> remove();
  void leave();

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QString> roleId_;
  QList<RoleSummary> roles_;
  QStringList catalog_;
  std::optional<RoleSummary> edited_;
  bool readOnly_ = false;
  bool seeded_ = false;
  // A save or delete is in flight.
  std::shared_ptr<bool> saving_ = std::make_shared<bool>(false);
  // The role this opening creates: kept while an answer is unknown, renewed after one.
  IntentKey createIntent_ = IntentKey::fresh();
  bool pharmacy_ = true;
  bool motors_ = false;
  std::optional<QString> base_;
  QStringList ticked_;
  std::optional<QString> error_;
  std::optional<std::pair<QString, QString>> errorWords_;

  QVBoxLayout *column_ = nullptr;
  QWidget *content_ = nullptr;
  QLineEdit *name_ = nullptr;
  QPlainTextEdit *description_ = nullptr;
  QComboBox *baseBox_ = nullptr;
  QLabel *counter_ = nullptr;
  QWidget *summary_ = nullptr;
  QLabel *summaryText_ = nullptr;
  QPushButton *switchBase_ = nullptr;
  QWidget *catalogHolder_ = nullptr;
  QVBoxLayout *catalogColumn_ = nullptr;
  QWidget *errorBox_ = nullptr;
  QLabel *errorText_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
  QPushButton *deleteButton_ = nullptr;
  QHash<QString, PermissionRow> rows_;
};

}  // namespace tavro
