// The SMS credit page: the shop's prepaid SMS balance and this month's use, one test SMS to a number, and
// (for an owner or admin) buying a pack of credits, paid on the payment page that opens in the browser.
// Owners, admins and pharmacists may open it. Everything on it is online.
#pragma once

#include "tavrolinde_mobile/src/net/sms_credit_values.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class Router;

namespace sms_credit_screen_detail {
class PackRow;
}

// The figures and actions under the page's header, named "sms-credit-body". One object while the summary
// shows, so the packs, the selection and the feedback lines stay across refreshes.
class SmsCreditBody final : public QWidget {
  Q_OBJECT
 public:
  SmsCreditBody(ProviderContainer &container, const SmsSummary &summary, bool bn, bool canBuy, QWidget *parent = nullptr);

  // A refreshed summary; it also drops a balance learnt from a send, so the newest figure shows.
  void setSummary(const SmsSummary &summary);
  bool canBuy() const { return canBuy_; }
  // Takes what the body made before it showed (the picker open, the pack chosen, the last send's outcome), for a
  // body made again in a language switched while the page is open.
  void carryFrom(const SmsCreditBody &before);

 private:
  QString n(qint64 value) const;
  static QString n(qint64 value, bool bn);
  QString money(qint64 paisa) const;
  qint64 shownBalance() const { return balanceOverride_.value_or(summary_.balance); }
  void showBalance();
  void showPicker();
  void showFeedback();
  QCoro::Task<void> sendTest();
  void handleSendError(const SmsCreditError &error);
  void openPicker();
  void togglePicker();
  QCoro::Task<void> loadPacksIfNeeded();
  QCoro::Task<void> buyPack();
  void handleTopupError(const SmsCreditError &error);
  void snack(const QString &text, bool isError);

  ProviderContainer &container_;
  SmsSummary summary_;
  bool bn_;
  bool canBuy_;
  std::optional<QList<SmsTopupPack>> packs_;
  std::optional<QString> selectedPack_;
  bool loadingPacks_ = false;
  bool pickerOpen_ = false;
  bool buying_ = false;
  std::optional<QString> packMessage_;
  bool sending_ = false;
  std::function<QString(bool bn)> sendFeedback_;  // the last send's outcome, said in either language
  bool feedbackIsError_ = false;
  std::optional<qint64> balanceOverride_;

  QLabel *statusBadge_ = nullptr;
  QLabel *balance_ = nullptr;
  QLabel *sentMonth_ = nullptr;
  QWidget *emptyBox_ = nullptr;
  QWidget *lowBox_ = nullptr;
  QLabel *lowText_ = nullptr;
  QLabel *allowance_ = nullptr;
  QLabel *trial_ = nullptr;
  QWidget *picker_ = nullptr;
  QVBoxLayout *pickerColumn_ = nullptr;
  QList<sms_credit_screen_detail::PackRow *> packRows_;
  QPushButton *buy_ = nullptr;
  ButtonSpinner *buySpinner_ = nullptr;
  QLabel *packMessageLabel_ = nullptr;
  QPushButton *toggle_ = nullptr;
  QLineEdit *phone_ = nullptr;
  QPushButton *send_ = nullptr;
  ButtonSpinner *sendSpinner_ = nullptr;
  QLabel *feedback_ = nullptr;
};

class SmsCreditScreen final : public QWidget {
  Q_OBJECT
 public:
  SmsCreditScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Loads the summary again; the figures on screen stay until the new ones arrive.
  QCoro::Task<void> refresh();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void applyAccess(const std::optional<QString> &role);
  void showValue(const AsyncValue<SmsSummary> &value);
  QWidget *errorView(const SmsCreditError &error);
  void setBody(QWidget *body);
  QWidget *makeHeader();
  QWidget *makeGate();

  ProviderContainer &container_;
  bool bn_;
  bool allowed_ = false;
  bool canBuy_ = false;
  bool watching_ = false;
  QWidget *gate_ = nullptr;
  QWidget *header_ = nullptr;
  Router *router_ = nullptr;
  QWidget *refreshButton_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QPointer<QWidget> current_;
  QPointer<SmsCreditBody> body_;
  std::optional<AsyncValue<SmsSummary>> last_;
};

}  // namespace tavro
