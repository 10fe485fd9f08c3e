// The Summary tab of the compliance home: four key figures, the pharmacist on duty, the licence alerts, the
// card that leads to the licence documents, and the active drug recalls. The server decides every figure;
// the tab chooses texts and tones.
#pragma once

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

// "Class A: 3 • Class B: 7 • Class C: 21" (ASCII digits in both languages).
QString ncdUsageCaption(const ComplianceSummary &summary, bool bengali);
// Success when absent or below 1, danger otherwise.
ColorToken hardBlocksTone(const std::optional<qint64> &blocks);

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
