// The widgets behind summary_tab.h (LicenseVaultCard, SummaryTab), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/compliance/summary_tab.h"
#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QMargins>
#include <QWidget>

#include <functional>

class QLabel;
class QMouseEvent;

namespace tavro {

class KpiCard;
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

// The key figures two to a row: the cards' surfaces fill the width between the page's 16-point side insets, 12
// apart across and down, each row as high as its taller card. The cards stand in the grid's parent, placed over
// the grid's rect, so their shadow room is drawn over the gaps and the margins around the grid rather than laid
// out: the card below stands 12 under the surfaces, as the page draws it, with the shadows beneath it.
class SummaryKpiGrid final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSide = 16;
  static constexpr int kGap = 12;

  SummaryKpiGrid(QList<KpiCard *> cards, QWidget *parent = nullptr);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The shadow room of the cards: what is drawn beyond each surface.
  QMargins bleed() const;
  // From the grid's edge to the surfaces; the cards below the grid stand as far in, so all line up.
  int sideInset() const { return kSide; }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void moveEvent(QMoveEvent *event) override;

 private:
  int rowHeight(int row, int surfaceWidth) const;
  void place();

  QList<KpiCard *> cards_;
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
