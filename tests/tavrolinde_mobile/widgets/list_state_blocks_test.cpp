// The blocks a list shows while it has no rows: a failed load offers its retry under the page's word for it
// (or the caller's), and none without a retry; the placeholder bars stand where the rows will; a state page
// takes the place of what the scroll area showed and lets the old page go once the event loop runs.
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(ListStateBlocks, AFailedLoadOffersItsRetryUnderThePagesWordOrTheCallers) {
  struct Case {
    const char *name;
    bool bengali;
    bool withRetry;
    std::optional<QString> label;
    QString shown;  // empty: no button
  };
  const Case cases[] = {
      {"english default", false, true, std::nullopt, QStringLiteral("Retry")},
      {"bengali default", true, true, std::nullopt, QStringLiteral("আবার চেষ্টা করুন")},
      {"caller's label", true, true, QStringLiteral("আবার সাইন ইন করুন"), QStringLiteral("আবার সাইন ইন করুন")},
      {"no retry", false, false, QStringLiteral("Retry"), QString()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    int retried = 0;
    LoadFailure failure{QStringLiteral("Could not load orders"), QStringLiteral("Server error (500)")};
    if (c.withRetry) failure.retry = [&retried] { ++retried; };
    failure.retryLabel = c.label;
    EmptyState *block = loadFailedBlock(QStringLiteral("orders-error"), c.bengali, failure, &parent);
    EXPECT_EQ(block->objectName(), QStringLiteral("orders-error"));
    EXPECT_EQ(block->parent(), &parent);
    EXPECT_EQ(block->setup().icon, QStringLiteral("exclamation-triangle"));
    EXPECT_EQ(block->setup().tone, EmptyTone::danger);
    EXPECT_EQ(block->setup().title, QStringLiteral("Could not load orders"));
    EXPECT_EQ(block->setup().message, std::optional<QString>(QStringLiteral("Server error (500)")));
    if (c.shown.isEmpty()) {
      EXPECT_EQ(block->actionButton(), nullptr);
    } else {
      ASSERT_NE(block->actionButton(), nullptr);
      EXPECT_EQ(block->actionButton()->text(), c.shown);
      block->actionButton()->click();
      EXPECT_EQ(retried, 1);
    }
  }
}

TEST(ListStateBlocks, TheLoadingBarsStandWhereTheRowsWill) {
  QWidget parent;
  QWidget *bars = loadingRowsBlock(QStringLiteral("rx-queue-loading"), 6, 56, &parent);
  EXPECT_EQ(bars->objectName(), QStringLiteral("rx-queue-loading"));
  const QList<Skeleton *> blocks = bars->findChildren<Skeleton *>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(blocks.size(), 6);
  for (Skeleton *block : blocks) {
    EXPECT_EQ(block->height(), 56);
    EXPECT_EQ(block->radius(), 10);
  }
  EXPECT_EQ(bars->layout()->contentsMargins(), QMargins(16, 16, 16, 16));
  EXPECT_EQ(static_cast<QVBoxLayout *>(bars->layout())->spacing(), 12);
}

TEST(ListStateBlocks, AStatePageTakesThePlaceOfWhatTheAreaShowedAndLetsItGoLater) {
  QScrollArea area;
  area.setWidgetResizable(true);
  auto *rows = new QWidget;
  area.setWidget(rows);
  const QPointer<QWidget> old(rows);

  ListStatePage page(ColorToken::bg, {0, 0, 0, 24}, &area);
  auto *empty = nothingYetBlock(QStringLiteral("orders-empty"), {QStringLiteral("bag"), QStringLiteral("No orders yet")}, page.panel());
  page.place(empty, 40);
  page.showIn(&area);

  EXPECT_EQ(area.widget(), page.panel());
  EXPECT_EQ(page.panel()->fill(), ColorToken::bg);
  QVBoxLayout *column = page.column();
  EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 24));
  // The spacing that lowers the block, the block, then the stretch that keeps it up.
  ASSERT_EQ(column->count(), 3);
  EXPECT_EQ(column->itemAt(0)->sizeHint().height(), 40);
  EXPECT_EQ(column->itemAt(1)->widget(), empty);
  EXPECT_EQ(column->stretch(2), 1);
  // The old page may still be under a click of its own: it goes once the loop runs, not at once.
  ASSERT_TRUE(old);
  EXPECT_EQ(old->parent(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(old);
}

}  // namespace
}  // namespace tavro
