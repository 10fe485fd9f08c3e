// Short counter dialogs show whole, without a scroll bar, when the window has room for them.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/mrp_recheck_dialog.h"

#include <QScrollArea>
#include <QScrollBar>

namespace tavro::pos_pay_test {
namespace {

TEST(PosDialogFit, TheMrpRecheckShowsWholeInBothLanguages) {
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "bn" : "en");
    PosSellRig rig;
    rig.openScreen({1280, 800}, bn);
    // One Bengali and one Latin name, so both scripts' line heights count towards the fit in each
    // language.
    QList<MrpRecheckItem> items{{QStringLiteral("a"), QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা.")},
                                {QStringLiteral("b"), QStringLiteral("Seclo 20 mg")}};
    // Held without being awaited: the dialog is still open during the checks, and the Escape below
    // ends it.
    QCoro::Task<void> dialog = showMrpRecheckDialog(rig.window(), items);
    ASSERT_NE(payWait(rig, QStringLiteral("mrp-recheck-continue")), nullptr);
    rig.settle(100);
    QScrollArea *area = nullptr;
    // The search by name also returns hidden scroll areas, so only a visible one is measured.
    for (QScrollArea *candidate : rig.window()->findChildren<QScrollArea *>(QStringLiteral("app-modal-scroll"))) {
      if (candidate->isVisible()) area = candidate;
    }
    ASSERT_NE(area, nullptr);
    QWidget *content = area->widget();
    // A maximum of 0 means the content is no taller than the viewport; 420 px of content in a 400
    // px view would give 20.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0)
        << "view " << area->viewport()->height() << " content " << content->height() << " hfw "
        << content->heightForWidth(area->width()) << " min " << content->minimumSizeHint().height() << " hint "
        << content->sizeHint().height();
    QTest::keyClick(payFind(rig, QStringLiteral("mrp-recheck-continue")), Qt::Key_Escape);
    rig.settle(100);
  }
}

}  // namespace
}  // namespace tavro::pos_pay_test
