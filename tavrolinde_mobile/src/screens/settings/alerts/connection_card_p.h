// The widgets behind connection_card.h (AlertsConnectionCard), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/alerts/connection_card.h"

#include "tavrolinde_mobile/src/state/telegram_alerts.h"
#include "tavrolinde_shared/src/tokens/glass_surface.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class SegmentedPill;

// The page creates it, sets the four callbacks and then calls setInputs for each change; the
// widgets below follow from those inputs alone.
class AlertsConnectionCard final : public GlassSurface {
  Q_OBJECT
 public:
  explicit AlertsConnectionCard(QWidget *parent = nullptr);

  // Safe to call often: equal layouts keep their widgets, and with them the focus and any press in
  // progress.
  void setInputs(const AlertsConnectionInputs &inputs);
  // The four callbacks may be set at any time, since they are read at the press.
  void setOnConnect(std::function<void()> callback) { onConnect_ = std::move(callback); }
  void setOnRefresh(std::function<void()> callback) { onRefresh_ = std::move(callback); }
  void setOnDisconnect(std::function<void()> callback) { onDisconnect_ = std::move(callback); }
  void setOnModeChange(std::function<void(const QString &)> callback) { onModeChange_ = std::move(callback); }

  // The Dhaka day of "connected_at" (a fixed +06:00), "1 Jan 2025" or "1 জানুয়ারি 2025"; none for none, 0 or less.
  static std::optional<QString> formatEpochDay(std::optional<qint64> seconds, bool bn);

 private:
  QWidget *header(QWidget *parent);
  QWidget *notConfigured(QWidget *parent);
  QWidget *notConnected(QWidget *parent);
  QWidget *connected(QWidget *parent);
  void rebuild();
  // Touches only widgets that exist, so it can run for every body.
  void applyFlags();
  QString shapeKey(const AlertsConnectionInputs &inputs) const;

  bool bn_ = false;
  AlertsConnectionInputs inputs_;
  // The key of the body now shown; empty until the first setInputs.
  QString shape_;
  QVBoxLayout *column_ = nullptr;
  QPointer<QWidget> body_;
  // The pointers from here to mode_ belong to the current body and are owned by it through Qt's
  // parent chain. QPointer clears them when that body is destroyed.
  QPointer<QPushButton> connect_;
  QPointer<ButtonSpinner> connectSpinner_;
  QPointer<QPushButton> refresh_;
  QPointer<ButtonSpinner> refreshSpinner_;
  QPointer<QPushButton> disconnect_;
  QPointer<ButtonSpinner> disconnectSpinner_;
  QPointer<SegmentedPill> mode_;
  std::function<void()> onConnect_;
  std::function<void()> onRefresh_;
  std::function<void()> onDisconnect_;
  std::function<void(const QString &)> onModeChange_;
};

}  // namespace tavro
