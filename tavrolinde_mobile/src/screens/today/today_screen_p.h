// The widgets behind today_screen.h (TodayScreen), for this folder's files and the tests; other callers use the
// plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/today/today_screen.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
class TodayEntrance;
class TodayHeader;

class TodayScreen final : public QWidget {
  Q_OBJECT

 public:
  TodayScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Fetches the figures and the configuration again; ends when the figures have come (or failed).
  QCoro::Task<void> refresh();
  const TodayEntrance *entrance() const { return entrance_; }
  TodayHeader *header() const { return header_; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  void showHeader();
  void showSections();
  // The key figures, or their skeleton or failure panel.
  void showFigures(const AsyncValue<TodayMetrics> &metrics, bool bn, bool hasExpiry, bool pharmacy);
  void place(QWidget *holder, QWidget *content);
  void followEntrance(double t);

  ProviderContainer &container_;
  QPointer<Router> router_;
  TodayEntrance *entrance_;
  QScrollArea *scroll_ = nullptr;
  QWidget *column_ = nullptr;
  QGraphicsOpacityEffect *fade_ = nullptr;
  TodayHeader *header_ = nullptr;
  QWidget *kpiHolder_ = nullptr;
  QWidget *moneyHolder_ = nullptr;
  QWidget *sellersHolder_ = nullptr;
  QWidget *cashiersHolder_ = nullptr;
  // What the sections show now, so that a watcher's repeat (a reload that brings the same figures, the
  // first calls of every watch) builds nothing again.
  struct Shown {
    AsyncValue<TodayMetrics> metrics = AsyncValue<TodayMetrics>::loading();
    bool bengali = false;
    bool hasExpiry = false;
    bool pharmacy = false;
  };
  std::optional<Shown> shown_;
};

}  // namespace tavro
