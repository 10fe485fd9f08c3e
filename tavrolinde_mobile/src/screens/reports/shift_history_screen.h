// The cash-drawer shifts the server keeps for the workspace ("/home/reports/shift/history"), in its order,
// a page of 25 at a time behind "Load more", with each shift's state, float, count and times. Read only.
#pragma once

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

// "05 Mar, 15:07" of the instant plus six hours (Bengali month names and digits in Bengali); "—" for 0
// or less.
QString shiftHistoryDhakaDateTime(qint64 epochSeconds, bool bn);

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
