// The widgets behind summary_tab.h (LicenseVaultCard, SummaryTab), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/compliance/summary_tab.h"
#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QWidget>

#include <functional>

class QLabel;
class QMouseEvent;

namespace tavro {

class ProviderContainer;
class RegisterBody;
struct LicenseExpiringFeed;

// Its subtitle and tone follow the licence documents' expiring feed; a tap opens the documents.
class LicenseVaultCard final : public QWidget {
  Q_OBJECT

 public:
  LicenseVaultCard(ProviderContainer &container, std::function<void()> onOpen, QWidget *parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  void showFeed(const LicenseExpiringFeed &feed);

  std::function<void()> onOpen_;
  QWidget *circle_ = nullptr;
  QLabel *icon_ = nullptr;
  QLabel *subtitle_ = nullptr;
};

class SummaryTab final : public QWidget {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void()> refreshSummary;
    std::function<void()> refreshRecalls;
    std::function<void()> openLicenses;
  };
  SummaryTab(ProviderContainer &container, Actions actions, QWidget *parent = nullptr);
  void showSummary(const AsyncValue<ComplianceSummary> &value);
  void showRecalls(const AsyncValue<RecallsSnapshot> &value);
  RegisterBody *body() const { return body_; }

 private:
  void rebuild();
  QWidget *summaryList(const ComplianceSummary &summary);
  QWidget *recallsCard(QWidget *parent);

  ProviderContainer &container_;
  Actions actions_;
  RegisterBody *body_;
  AsyncValue<ComplianceSummary> summary_ = AsyncValue<ComplianceSummary>::loading();
  AsyncValue<RecallsSnapshot> recalls_ = AsyncValue<RecallsSnapshot>::loading();
};

}  // namespace tavro
