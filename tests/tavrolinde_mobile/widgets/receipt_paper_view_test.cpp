// The receipt preview places each row's parts where the paper prints them: centred titles on the paper's
// middle, amounts on its right edge, labels at their columns, in English and in Bengali.
#include "tavrolinde_mobile/src/widgets/receipt_paper_view.h"

#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(ReceiptPaperView, PartsStandWhereThePaperPrintsThem) {
  for (const int columns : {32, 48}) {
    SCOPED_TRACE(columns);
    using namespace receipt_layout;
    const QStringList lines{
        center(QStringLiteral("Dhaka Gadget House"), columns),
        center(QString::fromUtf8("বিক্রয় রসিদ"), columns),
        kv(QStringLiteral("Total"), QStringLiteral("Tk 27,500.00"), columns),
        kv(QString::fromUtf8("মোট"), QString::fromUtf8("৳২৭,৫০০.০০"), columns),
        kv(QString::fromUtf8("নগদ পরিশোধ"), QString::fromUtf8("৳৩০,০০০.০০"), columns),
        kv(QString::fromUtf8("বিক্রয়:"), QStringLiteral("S-000004"), columns),
    };
    ReceiptPaperView view;
    view.setColumns(columns);
    view.setText(lines.join(QLatin1Char('\n')));
    view.resize(view.sizeHint().width() + 120, view.sizeHint().height());  // a frame wider than the paper
    const QRectF paper = view.paperRect();
    EXPECT_NEAR(paper.center().x(), view.width() / 2.0, 1.0) << "the paper sits in the middle of its frame";
    const QList<QList<QRectF>> placed = view.placedParts();
    ASSERT_EQ(placed.size(), lines.size());
    for (int row : {0, 1}) {
      ASSERT_EQ(placed[row].size(), 1);
      EXPECT_NEAR(placed[row][0].center().x(), paper.center().x(), 1.0) << "a centred line, row " << row;
    }
    for (int row : {2, 3, 4, 5}) {
      ASSERT_EQ(placed[row].size(), 2) << "row " << row;
      EXPECT_NEAR(placed[row][0].left(), paper.left(), 0.5) << "the label at the first column, row " << row;
      EXPECT_NEAR(placed[row][1].right(), paper.right(), 0.5) << "the amount on the right edge, row " << row;
      EXPECT_LT(placed[row][0].right(), placed[row][1].left()) << "row " << row;
    }
  }
}

}  // namespace
}  // namespace tavro
