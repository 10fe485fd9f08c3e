// One warranty or repair claim ("/home/warranty/:id"): its facts, its timeline (newest first), and a bar of
// the moves the status graph allows from its status. Advancing and sending an estimate ask for a note or an
// estimate; a refund, a rejection and a correction of the intake identifiers also ask the signed-in user
// for their manager PIN. Every send reloads the claim on success; a refusal is shown and nothing reloads.
// The app bar's printer opens the claim slip.
//
// While a send is in flight every action is disabled. A reload that fails keeps the action bar and the print
// button of the claim loaded last. Only the latest load is applied: an older answer never puts a claim's
// earlier status back on screen.
#pragma once

#include "tavrolinde_mobile/src/state/warranty.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_dialogs.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QToolButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class WarrantyDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  WarrantyDetailScreen(ProviderContainer &container, Router *router, QString claimId, QWidget *parent = nullptr);

  const std::optional<WarrantyClaimDetailDto> &detail() const { return detail_; }
  bool isBusy() const { return busy_; }
  bool isLoading() const { return loading_; }
  // Tests put a date chooser of their own in place of the calendar panel.
  void setDatePicker(WarrantyDatePicker picker) { datePicker_ = std::move(picker); }

  QCoro::Task<void> load();
  QCoro::Task<void> advance(QString status);
  QCoro::Task<void> sendEstimate();
  QCoro::Task<void> refund();
  QCoro::Task<void> reject();
  QCoro::Task<void> correct();
  QCoro::Task<void> printClaimSlip();

 private:
  QCoro::Task<void> runTransition(WarrantyTransitionInput input);
  void render();
  void renderActions();
  QWidget *content(QWidget *parent);
  // The signed-in user's id, or none after telling the user so.
  std::optional<QString> operatorId();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString claimId_;
  bool bn_;
  bool loading_ = true;
  std::optional<QString> error_;
  std::optional<WarrantyClaimDetailDto> detail_;
  bool busy_ = false;
  quint64 generation_ = 0;
  WarrantyDatePicker datePicker_;

  QToolButton *print_;
  QWidget *body_;
  QPointer<QScrollArea> content_;  // the claim's scroll view while one shows
  QVBoxLayout *bodyLayout_;
  QWidget *actions_;
};

}  // namespace tavro
