// The connected apps page: the ChatGPT apps that signed in to the shop with a staff member's login, each
// of which an owner or admin may disconnect, or all at once. Shop access tokens are a separate credential
// that survives these disconnections; the page says how many of them stay live.
#pragma once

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

// "6 Jan 2026, 12:07 AM": the instant at a fixed UTC+6, on a 12-hour clock, Western digits in both languages,
// the month abbreviated in the page's language.
QString connectedAppsDhakaTime(const QDateTime &instant, bool bengali);
// What the note says of the live shop access tokens: a generic sentence without a count, nothing for 0.
QString connectedAppsSurvivorNote(bool bengali, std::optional<qint64> liveTokens);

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
  QCoro::Task<void> revokeOne(GptConnection connection);
  QCoro::Task<void> revokeAll(int count);
  void handleError(const GptConnectionsError &error);

  ProviderContainer &container_;
  SettingsPageView *view_ = nullptr;
  bool bn_ = false;
  std::optional<GptConnectionsView> list_;
  QSet<QString> revoking_;
  bool revokingAll_ = false;
  std::optional<qint64> liveTokens_;
};

}  // namespace tavro
