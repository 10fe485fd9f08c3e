#include "tests/support/render_checks.h"

#include "tavrolinde_shared/src/widgets/ascii_digits.h"
#include "tests/support/screen_rig.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

TEST(RenderChecks, HoldsDigitsToTheRuleTheirTextIsMarkedWith) {
  struct Case {
    QString text;
    bool marked;
    bool bengali;
    bool found;
  };
  const Case cases[] = {
      // A countdown the page keeps in ASCII digits: Bengali digits in a Bengali render are the fault.
      {QStringLiteral("অনুগ্রহ করে ৬০ সেকেন্ড অপেক্ষা করুন।"), true, true, true},
      {QStringLiteral("অনুগ্রহ করে 60 সেকেন্ড অপেক্ষা করুন।"), true, true, false},
      {QStringLiteral("৬০ সেকেন্ড"), true, false, false},
      // Unmarked texts may write their figures either way, but never one number in both.
      {QStringLiteral("৳ ১,২৫,৫০০.০০"), false, true, false},
      {QStringLiteral("৳1,85,000"), false, true, false},
      {QStringLiteral("৳ ১,2৫,৫০০.০০"), false, true, true},
      {QStringLiteral("Stock 12 · ৩ batches"), false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    ScreenRig rig(20);
    rig.show(
        [&](QWidget *parent) {
          auto *label = new QLabel(c.text, parent);
          label->setObjectName(QStringLiteral("banner"));
          if (c.marked) keepAsciiDigits(label);
          return label;
        },
        {360, 80}, c.bengali);
    const QStringList found = digitFindings(rig.window(), rig.window(), c.bengali);
    EXPECT_EQ(!found.isEmpty(), c.found) << found.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
}  // namespace tavro::test
