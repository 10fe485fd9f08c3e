// The widget classes of imei_wallet_card.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/imei_checker/imei_wallet_card.h"
#include "tavrolinde_mobile/src/state/imei_checker.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class FilterChip;
class ProviderContainer;
class Router;
class Timer;

// The content of the top-up sheet: the presets, the typed amount, the error line and the submit button,
// which hands over the amount in minor units.
class ImeiTopupSheet final : public QWidget {
  Q_OBJECT

 public:
  static constexpr qint64 kPresets[] = {10000, 20000, 50000, 100000};

  ImeiTopupSheet(const ImeiWalletSummary &wallet, bool bengali, std::function<void(qint64)> onSubmit, QWidget *parent = nullptr);

  std::optional<qint64> amountMinor() const;
  bool valid() const;
  qint64 selectedPreset() const { return preset_; }

 private:
  void refresh();

  ImeiWalletSummary wallet_;
  bool bengali_;
  std::function<void(qint64)> onSubmit_;
  qint64 preset_ = 20000;
  QList<std::pair<qint64, FilterChip *>> chips_;
  QLineEdit *field_;
  QLabel *error_;
  QPushButton *submit_;
};

class ImeiWalletCard final : public QWidget {
  Q_OBJECT

 public:
  ImeiWalletCard(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~ImeiWalletCard() override;

  // Shows the sheet with the known summary and starts the top-up it closes with.
  QCoro::Task<void> openTopupSheet();
  // Starts a top-up of that amount and opens its payment page.
  QCoro::Task<void> startTopup(qint64 amountMinor);

  const std::optional<QString> &pendingTopupId() const { return pendingTopupId_; }
  bool awaitingReturn() const { return awaitingReturn_; }
  bool confirming() const { return confirming_; }
  // Whether a top-up's state was asked and its answer is still awaited (a tick then asks nothing).
  bool askingTopup() const { return pollingFor_.has_value(); }

 private:
  void render();
  void resumed();
  void startTopupPolling(const QString &topupId);
  void tick();
  QCoro::Task<void> pollTopupOnce(QString topupId);
  void stopPolling();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  AsyncValue<ImeiWalletSummary> wallet_ = AsyncValue<ImeiWalletSummary>::loading();
  // The summary last known: the top-up opens with it also while a reload fails.
  std::optional<ImeiWalletSummary> lastSummary_;
  std::optional<QString> pendingTopupId_;
  bool awaitingReturn_ = false;
  bool confirming_ = false;
  std::unique_ptr<Timer> poll_;
  int pollElapsedMs_ = 0;
  std::optional<QString> pollingFor_;  // the top-up whose answer is awaited now
  QWidget *balanceHost_;
  QPushButton *load_;
};

}  // namespace tavro
