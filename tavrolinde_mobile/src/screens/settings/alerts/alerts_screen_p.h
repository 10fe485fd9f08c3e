// The widgets behind alerts_screen.h (AlertsScreen), for this folder's files and the tests; other callers use the plain
// header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/alerts/alerts_screen.h"

#include "tavrolinde_mobile/src/state/telegram_alerts.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class Router;
class SettingsPageView;

class AlertsScreen final : public QWidget {
  Q_OBJECT
 public:
  AlertsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~AlertsScreen() override;

 private:
  class Body;

  void startLoading();
  QWidget *makeBody();
  void hydrate(const TelegramAlertsStatus &status);
  void render();
  void tell(const QString &message);
  QString noWorkspaceText() const;
  QString couldNotSave(const QString &message) const;

  QCoro::Task<void> refresh();
  QCoro::Task<void> setChannel(AlertPref pref, QString channel);
  QCoro::Task<void> setMode(QString mode);
  QCoro::Task<void> saveQuietHours(std::optional<int> start, std::optional<int> end);
  QCoro::Task<void> pickQuietTime(bool start);
  void toggleQuietHours(bool on);
  QCoro::Task<void> sendTest(QString kind);
  QCoro::Task<void> connectTelegram();
  QCoro::Task<void> disconnectTelegram();

  ProviderContainer &container_;
  SettingsPageView *view_ = nullptr;
  QPointer<Body> body_;
  bool bn_ = false;
  bool loading_ = false;  // the status is watched (only for a user the page lets in)
  bool shownOnce_ = false;

  // The working copy of the last loaded status.
  std::optional<TelegramAlertsStatus> status_;
  int loads_ = 0;         // completed loads seen
  int hydratedLoad_ = 0;  // the load copied last
  QList<AlertPref> kinds_;
  QString mode_ = QStringLiteral("telegram");
  std::optional<int> quietStart_;
  std::optional<int> quietEnd_;
  bool savingQuietHours_ = false;
  bool savingMode_ = false;
  bool connecting_ = false;
  bool disconnecting_ = false;
  bool awaitingStart_ = false;
  bool refreshing_ = false;
  QSet<QString> savingKinds_;
  QSet<QString> testingKinds_;
};

}  // namespace tavro
