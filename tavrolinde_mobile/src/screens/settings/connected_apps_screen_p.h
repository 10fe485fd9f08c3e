// The widgets behind connected_apps_screen.h (ConnectedAppsScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/connected_apps_screen.h"

#include "tavrolinde_mobile/src/state/gpt_connections.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavro {

class Router;
class SettingsPageView;

class ConnectedAppsScreen final : public QWidget {
  Q_OBJECT
 public:
  ConnectedAppsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void showList();
  QWidget *listBody();
  QWidget *connectionCard(const GptConnection &connection, QWidget *parent);
  QString withNote(const QString &text) const;
  QString disconnectedCopy(bool instant) const;
  QCoro::Task<void> refresh();
  // The connection comes by value because a coroutine copies such parameters into its own frame. A
  // reference could be left dangling if its owner changed or went away while the request is
  // suspended.
  QCoro::Task<void> revokeOne(GptConnection connection);
  QCoro::Task<void> revokeAll(int count);
  void handleError(const GptConnectionsError &error);

  ProviderContainer &container_;
  SettingsPageView *view_ = nullptr;
  bool bn_ = false;
  std::optional<GptConnectionsView> list_;
  QSet<QString> revoking_;
  bool revokingAll_ = false;
  // Empty and 0 are different states. connectedAppsSurvivorNote falls back to a sentence without a
  // number when it gets no value and says nothing for 0, so a count that is not known must not be
  // stored as 0.
  std::optional<qint64> liveTokens_;
};

}  // namespace tavro
