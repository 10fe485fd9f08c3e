#include "tavrolinde_shared/src/widgets/button_row_height.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace tavro {
namespace {

void settleLayouts() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

// A row of an icon beside a title over a subtitle, all one push button (a settings or a switcher row).
struct ContentRow {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QPushButton *row = new QPushButton(window.get());
  QLabel *subtitle = nullptr;

  ContentRow() {
    row->setProperty("variant", QStringLiteral("text"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("Add workspace"), row);
    QFont big = title->font();
    big.setPixelSize(16);
    title->setFont(big);
    texts->addWidget(title);
    subtitle = new QLabel(QStringLiteral("Sign in to another workspace."), row);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    auto *column = new QVBoxLayout(window.get());
    column->addWidget(row);
    column->addStretch(1);
  }
  void show() {
    window->resize(420, 320);
    window->show();
    settleLayouts();
  }
  int contentHeight() const { return row->layout()->minimumSize().height(); }
};

// The theme's style sheet gives every push button a least height of its own as it polishes it, which replaced
// the one a row set on itself: the row came out a plain button's height and cut its texts in half.
TEST(ButtonRowHeight, ARowIsAsTallAsItsContentAndItsLeastThroughTheThemesStyleSheet) {
  AppTheme theme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light);
  {
    ContentRow plain;
    plain.row->setMinimumHeight(72);
    plain.show();
    ASSERT_LT(plain.row->height(), 72) << "the style sheet no longer replaces a button's least height: the fixture shows nothing";
  }
  ContentRow held;
  holdButtonRowHeight(held.row, 72);
  held.show();
  EXPECT_EQ(held.row->height(), 72);
  theme.setBrightness(Brightness::dark);
  settleLayouts();
  EXPECT_EQ(held.row->height(), 72) << "held again after the theme's repolish";
  // Content taller than the least (a larger text size) makes the row grow to it.
  QFont larger = held.subtitle->font();
  larger.setPixelSize(40);
  held.subtitle->setFont(larger);
  settleLayouts();
  EXPECT_GT(held.contentHeight(), 72);
  EXPECT_EQ(held.row->height(), held.contentHeight());
}

}  // namespace
}  // namespace tavro
