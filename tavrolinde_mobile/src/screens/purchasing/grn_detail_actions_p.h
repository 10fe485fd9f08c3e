// The widget classes of grn_detail_actions.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_actions.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_po_variance_gate_p.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

class ButtonSpinner;
class ProviderContainer;
class Router;

class GrnDetailActionBar final : public QWidget {
  Q_OBJECT

 public:
  GrnDetailActionBar(ProviderContainer &container, Router *router, GoodsReceiptDetailDto detail, QWidget *parent = nullptr);

  bool isBusy() const { return state_->busy; }
  const std::optional<qint64> &refusedRowId() const { return refusedRowId_; }
  bool figuresLoading() const { return figuresLoading_; }
  bool figuresUnavailable() const { return figuresUnavailable_; }
  const QList<GrnLocalVarianceLine> &overLines() const { return overLines_; }

  QCoro::Task<void> refreshVarianceReject();
  QCoro::Task<void> loadVarianceFigures();
  // With `replacesRefused` the server's refused finalize is withdrawn once the PIN is given, and not before.
  QCoro::Task<void> finalize(bool acceptPoVariance = false, std::optional<QString> reviewedReceiptFingerprint = std::nullopt,
                             bool replacesRefused = false);
  // A finalize of this receipt waits to be pushed: the receipt shows as finalizing and takes no second one.
  bool finalizeQueued() const { return finalizeQueued_; }
  QCoro::Task<void> cancel();
  void edit();
  QCoro::Task<void> dismissVariance();
  QCoro::Task<void> acceptVariance();

 private:
  struct State {
    bool busy = false;
  };

  bool discardVarianceReject();
  void refresh();
  void notify(const QString &message);
  void leave();

  ProviderContainer &container_;
  QPointer<Router> router_;
  GoodsReceiptDetailDto detail_;
  bool bengali_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::optional<qint64> refusedRowId_;
  bool finalizeQueued_ = false;
  QList<GrnLocalVarianceLine> overLines_;
  bool figuresLoading_ = false;
  bool figuresUnavailable_ = false;

  GrnPoVarianceGate *gate_ = nullptr;
  QPushButton *edit_ = nullptr;
  QPushButton *cancel_ = nullptr;
  QPushButton *finalize_ = nullptr;
};

// "Serial labels": the receipt's serialized units as small labels on the receipt printer's paper width.
class GrnSerialLabelsButton final : public QPushButton {
  Q_OBJECT

 public:
  GrnSerialLabelsButton(ProviderContainer &container, QString grnId, QWidget *parent = nullptr);

  bool isBusy() const { return *busy_; }
  QCoro::Task<void> print();

 private:
  void refresh();

  ProviderContainer &container_;
  QString grnId_;
  std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
