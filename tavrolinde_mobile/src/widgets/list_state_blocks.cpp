/*
 * Builds the blocks a list shows when it has no rows, and swaps them into a scroll area. The
 * failed-load panel is the empty panel with a danger tone and an optional retry action.
 * ListStatePage is a plain helper around a panel owned by its Qt parent: blocks are placed first,
 * then showIn ends the column and hands the panel to the area.
 */
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/app_language.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace tavro {

QWidget *loadingRowsBlock(const QString &objectName, int rows, int height, QWidget *parent) {
  auto *bars = new QWidget(parent);
  bars->setObjectName(objectName);
  auto *column = new QVBoxLayout(bars);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  for (int i = 0; i < rows; ++i) column->addWidget(new Skeleton(std::nullopt, height, 10, bars));
  return bars;
}

QWidget *loadingSpinnerBlock(const QString &objectName, QWidget *parent) {
  auto *spinner = new ButtonSpinner(28, ColorToken::accent, parent);
  spinner->setObjectName(objectName);
  return spinner;
}

EmptyState *loadFailedBlock(const QString &objectName, bool bengali, LoadFailure failure, QWidget *parent) {
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("exclamation-triangle");
  setup.title = std::move(failure.title);
  setup.message = std::move(failure.message);
  // An empty function means there is no way to ask again, so neither label nor action is set.
  if (failure.retry) {
    setup.actionLabel = failure.retryLabel ? std::move(*failure.retryLabel)
                                           : trEnBn(bengali, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
    setup.action = std::move(failure.retry);
  }
  setup.tone = EmptyTone::danger;
  return nothingYetBlock(objectName, std::move(setup), parent);
}

EmptyState *nothingYetBlock(const QString &objectName, EmptyState::Setup setup, QWidget *parent) {
  auto *panel = new EmptyState(std::move(setup), parent);
  panel->setObjectName(objectName);
  return panel;
}

ListStatePage::ListStatePage(ColorToken background, QMargins margins, QWidget *parent)
    : panel_(new TonePanel(background, std::nullopt, 0, parent)), column_(new QVBoxLayout(panel_)) {
  column_->setContentsMargins(margins);
  column_->setSpacing(0);
}

void ListStatePage::place(QWidget *block, int lowered) {
  if (lowered > 0) column_->addSpacing(lowered);
  column_->addWidget(block);
}

void ListStatePage::showIn(QScrollArea *area) {
  // Comes after the last block, so showIn is called once, when the column is complete; a block
  // placed later would land under the stretch.
  column_->addStretch(1);
  replaceScrolledPage(area, panel_);
}

void replaceScrolledPage(QScrollArea *area, QWidget *page) {
  // The old page is taken out first because QScrollArea::setWidget deletes the widget it still
  // holds at once.
  if (QWidget *old = area->takeWidget()) old->deleteLater();
  area->setWidget(page);
}

}  // namespace tavro
