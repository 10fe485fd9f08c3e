// The public landing page's widget, for the screen's own file and its tests; callers make it with
// makeMarketingScreen.
#pragma once

#include "tavrolinde_mobile/src/screens/marketing/marketing_screen.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_sections.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QScrollArea;
class QVariantAnimation;

namespace tavro {

class MarketingScreen final : public QWidget {
 public:
  MarketingScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

  MarketingBreakpoint breakpoint() const { return breakpoint_; }
  // Brings the anchor's section to the top of the view (as far as the page can scroll).
  void scrollToAnchor(MarketingAnchor anchor);
  QScrollArea *scrollArea() const { return scroll_; }
  QWidget *section(MarketingAnchor anchor) const { return anchors_.value(int(anchor)); }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void rebuild();
  QWidget *buildHeader();
  QWidget *buildFooter();
  QWidget *themeToggle(QWidget *parent);
  QWidget *languageToggle(const char *key, QWidget *parent);
  QCoro::Task<void> openMenu();
  MarketingActions actions();

  ProviderContainer &container_;
  QPointer<Router> router_;
  BusinessVertical vertical_;
  MarketingBreakpoint breakpoint_ = MarketingBreakpoint::expanded;
  bool built_ = false;
  QVariantAnimation *entrance_;
  QWidget *header_ = nullptr;
  QScrollArea *scroll_;
  QHash<int, QWidget *> anchors_;
  QVariantAnimation *scrolling_ = nullptr;
};

}  // namespace tavro
