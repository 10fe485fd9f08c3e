// A wrapped label that remembers its heights must still answer what a plain label answers once its text,
// font, margin or frame changed, at every width, and hand a layout the same card height.
#include "tavrolinde_mobile/src/widgets/wrap_label.h"

#include <QApplication>
#include <QFont>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace tavro {
namespace {

const QString kLongBengali = QStringLiteral("শীতের সর্দি-কাশির ওষুধে ছাড়, ধানমন্ডি শাখার কাউন্টারে প্রতি পাতায় ২ টাকা কম — Napa 500 mg Tablet");

struct LabelPair {
  LabelPair() {
    for (QLabel *label : {static_cast<QLabel *>(&kept), &plain}) {
      label->setWordWrap(true);
      label->setTextFormat(Qt::PlainText);
      label->setText(kLongBengali);
    }
  }
  void both(const std::function<void(QLabel &)> &change) {
    change(kept);
    change(plain);
  }
  void expectSame(const char *step) {
    for (const int width : {60, 140, 260, 600}) {
      EXPECT_EQ(kept.heightForWidth(width), plain.heightForWidth(width)) << step << " at " << width;
    }
  }
  WrapLabel kept;
  QLabel plain;
};

TEST(WrapLabel, HeightFollowsEveryChangeThatMovesTheText) {
  LabelPair pair;
  pair.expectSame("first");
  pair.expectSame("asked again");
  // A width between the known ones, then a change of each kind.
  EXPECT_EQ(pair.kept.heightForWidth(200), pair.plain.heightForWidth(200));
  const QList<std::pair<const char *, std::function<void(QLabel &)>>> changes{
      {"shorter text", [](QLabel &l) { l.setText(QStringLiteral("Eid 10%")); }},
      {"longer text", [](QLabel &l) { l.setText(kLongBengali + u' ' + kLongBengali); }},
      {"bigger font", [](QLabel &l) {
         QFont font = l.font();
         font.setPointSize(font.pointSize() + 8);
         l.setFont(font);
       }},
      {"margin", [](QLabel &l) { l.setMargin(12); }},
      {"indent", [](QLabel &l) { l.setIndent(30); }},
      {"contents margins", [](QLabel &l) { l.setContentsMargins(20, 6, 20, 6); }},
      {"style sheet padding", [](QLabel &l) { l.setStyleSheet(QStringLiteral("QLabel { padding: 10px; font-size: 22px; }")); }},
  };
  for (const auto &[step, change] : changes) {
    pair.both(change);
    pair.expectSame(step);
  }
  // Words no longer wrapping: no height for a width, as a plain label.
  pair.both([](QLabel &l) { l.setWordWrap(false); });
  EXPECT_EQ(pair.kept.heightForWidth(140), pair.plain.heightForWidth(140));
}

TEST(WrapLabel, ACardAroundItTakesThePlainLabelsHeight) {
  const auto card = [](QLabel *label) {
    auto *widget = new QWidget;
    auto *column = new QVBoxLayout(widget);
    label->setWordWrap(true);
    label->setText(kLongBengali);
    column->addWidget(label);
    column->addWidget(new QLabel(QStringLiteral("12 Jun 2026 – 11 Jul 2026")));
    widget->resize(220, 10);
    widget->show();
    return widget;
  };
  QWidget *kept = card(new WrapLabel);
  QWidget *plain = card(new QLabel);
  for (const int width : {220, 480, 160}) {
    kept->resize(width, 10);
    plain->resize(width, 10);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(kept->heightForWidth(width), plain->heightForWidth(width)) << width;
    EXPECT_GT(kept->heightForWidth(width), 0);
  }
  delete kept;
  delete plain;
}

}  // namespace
}  // namespace tavro
