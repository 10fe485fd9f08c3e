// "/home/inventory/distribution": the workspace's distribution orders (stock a warehouse branch sends to
// the other branches), newest as the server lists them, with Finalize and Cancel on drafts under the
// signed-in manager's PIN. Online only; the list is the distribution list provider's.
#pragma once

#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

// "Completed", "Cancelled", and "Draft" for any other status.
QString distributionStatusLabel(const QString &status, bool bn);

// The trimmed PIN typed into the plain manager PIN dialog (digits only, at most 8), or none when dismissed.
QCoro::Task<std::optional<QString>> askDistributionPin(QWidget *context, QString actionLabel);

class DistributionScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPinMaxDigits = 8;

  DistributionScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Asks the PIN and finalizes (true) or cancels (false) the draft.
  QCoro::Task<void> runPinAction(DistributionOrder order, bool finalize);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void render();
  QWidget *buildCard(const DistributionOrder &order, QWidget *parent);
  void openNew();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_;
  QWidget *body_ = nullptr;
  QVBoxLayout *bodyLayout_ = nullptr;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
