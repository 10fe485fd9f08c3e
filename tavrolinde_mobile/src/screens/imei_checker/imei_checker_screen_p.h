// The IMEI checker of gadget shops ("/home/imei-checker", optionally "?order=<id>"): choose one of the paid
// check services, type the device's 15-digit IMEI and pay, from the shop's IMEI wallet or on the payment page
// opened in the browser; then follow the order until it settles and show its outcome and the provider's
// report. The wallet card sits above the choice; the app bar leads to the check history.
//
// The order is asked for every 2 seconds (never while its last answer is still awaited) for at most 30
// seconds: at once after a wallet checkout, after the program comes back to the front from the payment page,
// and when the screen opens on an order. An answer is applied only while its order is still the one
// followed, so answers that arrive after "Run another check" change nothing.
#pragma once

#include "tavrolinde_mobile/src/state/imei_checker.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
class Timer;

class ImeiCheckerScreen final : public QWidget {
  Q_OBJECT

 public:
  ImeiCheckerScreen(ProviderContainer &container, Router *router, std::optional<QString> order, QWidget *parent = nullptr);
  ~ImeiCheckerScreen() override;

  // Pull-to-refresh and Retry: the services again, then the followed order once.
  QCoro::Task<void> refresh();
  QCoro::Task<void> checkout();
  void startNewCheck();

  const std::optional<QString> &orderId() const { return orderId_; }
  const std::optional<ImeiCheckOrderDetail> &order() const { return order_; }
  bool awaitingReturn() const { return awaitingReturn_; }
  const std::optional<ImeiCheckService> &selectedService() const { return selected_; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  QString imeiDigits() const;
  bool imeiValid() const;
  void render();
  void renderChoice();
  void renderOrder();
  void updateCheckoutControls();
  void handleCheckoutError(const ImeiCheckerError &error);
  QCoro::Task<void> fetchOrder();
  void startFetch();
  void startPolling();
  void tick();
  void resumed();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  bool gadget_ = true;
  AsyncValue<ImeiCheckServicesPage> services_ = AsyncValue<ImeiCheckServicesPage>::loading();
  AsyncValue<ImeiWalletSummary> wallet_ = AsyncValue<ImeiWalletSummary>::loading();
  std::optional<ImeiCheckService> selected_;
  bool checkingOut_ = false;
  std::optional<QString> orderId_;
  std::optional<ImeiCheckOrderDetail> order_;
  bool loadingOrder_ = false;
  std::optional<QString> orderError_;
  std::optional<QString> fetchingFor_;  // the order whose answer is awaited now
  std::unique_ptr<Timer> poll_;
  int pollElapsedMs_ = 0;
  bool awaitingReturn_ = false;

  QWidget *notGadget_ = nullptr;
  QWidget *scroll_ = nullptr;
  QVBoxLayout *stateHost_ = nullptr;   // loading or the failed panel
  QWidget *content_ = nullptr;
  QWidget *choice_ = nullptr;
  QVBoxLayout *servicesHost_ = nullptr;
  QWidget *imeiSection_ = nullptr;
  QWidget *servicesEmpty_ = nullptr;
  QLineEdit *imei_ = nullptr;
  QLabel *imeiCounter_ = nullptr;
  QLabel *imeiError_ = nullptr;
  QPushButton *pay_ = nullptr;
  QWidget *following_ = nullptr;
  QVBoxLayout *orderHost_ = nullptr;
};

}  // namespace tavro
