// The notifications page ("/home/settings/notifications"): the messages the shop's system sends by itself.
// Push on this device, the owner's daily digest SMS (saved under the manager PIN), the customer's receipt
// SMS and the nightly due reminders. Only an owner or admin may use it; every change goes online at once and
// nothing is queued offline.
#pragma once

#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class ButtonSpinner;
class Router;
class SettingsPageView;

// The digest recipient field's rule: digits and "+", at most 32.
bool digestMsisdnKeeps(QChar c);

class NotificationsScreen final : public QWidget {
  Q_OBJECT
 public:
  NotificationsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void startLoading();
  void hydrate(const TenantSettings &settings);
  QWidget *form();
  void refreshForm();
  QCoro::Task<void> save();

  ProviderContainer &container_;
  SettingsPageView *view_ = nullptr;
  bool bn_ = false;
  bool loading_ = false;
  bool shownOnce_ = false;
  // The form's state outlives its widgets, which a failed reload replaces by the error body.
  QString recipient_;
  bool enabled_ = false;
  bool saved_ = false;
  bool hydrated_ = false;
  bool saving_ = false;
  QPointer<QWidget> form_;
  QPointer<QCheckBox> switch_;
  QPointer<QLineEdit> field_;
  QPointer<QPushButton> save_;
  QPointer<QLabel> saveLabel_;
  QPointer<ButtonSpinner> saveSpinner_;
};

}  // namespace tavro
