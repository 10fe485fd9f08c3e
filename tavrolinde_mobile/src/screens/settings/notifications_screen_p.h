// The widgets behind notifications_screen.h (NotificationsScreen), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/notifications_screen.h"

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
