// The widget classes of marketing_sections.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/marketing/marketing_sections.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_copy.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QVariantAnimation;

namespace tavro {

// The four steps as tiles, and the selected step's detail under them.
class MarketingWorkflowSection final : public QWidget {
  Q_OBJECT

 public:
  MarketingWorkflowSection(const MarketingCopy &copy, MarketingBreakpoint breakpoint, QWidget *context);
  int selected() const { return selected_; }
  void select(int index);

 private:
  const MarketingCopy &copy_;
  QWidget *context_;
  int selected_ = 0;
  QList<QWidget *> tiles_;
  QLabel *detailTitle_;
  QLabel *detailBody_;
};

}  // namespace tavro
