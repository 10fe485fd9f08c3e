// The widget classes of shift_history_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/shift_history_screen.h"
#include "tavrolinde_mobile/src/state/shift_history.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class ShiftHistoryScreen final : public QWidget {
  Q_OBJECT

 public:
  ShiftHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  void reload();
  void loadMore();
  const QList<Shift> &shifts() const { return shifts_; }

 private:
  QCoro::Task<void> runReload();
  QCoro::Task<void> runLoadMore();
  void render();
  QWidget *shiftRow(const Shift &shift, QWidget *parent) const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  QList<Shift> shifts_;
  std::optional<QString> nextCursor_;
  bool loading_ = true;
  bool loadingMore_ = false;
  std::optional<ShiftError> error_;
  bool loadMoreFailed_ = false;
  // Bumped by every reload: a page asked for before it is set aside.
  quint64 generation_ = 0;
  QScrollArea *area_ = nullptr;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
