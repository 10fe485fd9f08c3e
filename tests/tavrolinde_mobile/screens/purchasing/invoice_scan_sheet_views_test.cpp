// The views around a sheet of an invoice: the full-size view, whose picture fits whole, zooms up to six
// times around the pointer or by its buttons and pans by dragging without leaving its edges; and the step
// between two sheets, which scrolls when the window is short.
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_sheet_zoom_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_staging.h"

#include "tests/support/screen_rig.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace tavro::invoice_scan_sheet_views_test {

StagedInvoiceSheet tallSheet() {
  QImage image(300, 600, QImage::Format_RGB32);
  image.fill(QColor(250, 248, 240));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return StagedInvoiceSheet{QStringLiteral("sheet_1"), bytes, QStringLiteral("page.png"), QStringLiteral("image/png")};
}

void ctrlWheel(QWidget *target, QPointF at, int delta) {
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// Where a pane point falls on the picture, as fractions of its width and height.
QPointF onPicture(const SheetZoomPane &pane, QPointF at) {
  const QRectF picture = pane.pictureRect();
  return {(at.x() - picture.left()) / picture.width(), (at.y() - picture.top()) / picture.height()};
}

TEST(InvoiceScanSheetViewTest, FullSizeSheetFitsZoomsUpToSixTimesAndPansInsideItsEdges) {
  test::ScreenRig rig;
  QWidget *view = rig.show([](QWidget *parent) { return invoiceScanSheetFullView(tallSheet(), false, {}, parent); }, QSize(600, 700));
  rig.settle();
  auto *pane = view->findChild<SheetZoomPane *>(QStringLiteral("invoice-scan-sheet-full-image"));
  auto *in = view->findChild<QToolButton *>(QStringLiteral("invoice-scan-sheet-full-zoom-in"));
  auto *out = view->findChild<QToolButton *>(QStringLiteral("invoice-scan-sheet-full-zoom-out"));
  ASSERT_TRUE(pane && in && out);
  ASSERT_NE(view->findChild<QPushButton *>(QStringLiteral("invoice-scan-sheet-full-close")), nullptr);
  EXPECT_EQ(in->toolTip(), QStringLiteral("Zoom in"));

  // Fitted whole: the tall sheet fills the height and sits centred across.
  const QRectF area(pane->rect());
  const QRectF fitted = pane->pictureRect();
  EXPECT_DOUBLE_EQ(fitted.height(), area.height());
  EXPECT_DOUBLE_EQ(fitted.width(), area.height() / 2);
  EXPECT_DOUBLE_EQ(fitted.center().x(), area.center().x());
  EXPECT_FALSE(out->isEnabled());
  EXPECT_TRUE(in->isEnabled());

  // Ctrl + wheel zooms around the pointer: the part of the sheet under it stays under it.
  const QPointF pointer(area.center().x(), area.top() + area.height() / 4);
  const QPointF before = onPicture(*pane, pointer);
  ctrlWheel(pane, pointer, 240);
  EXPECT_GT(pane->zoom(), 1.4);
  const QPointF after = onPicture(*pane, pointer);
  EXPECT_NEAR(after.x(), before.x(), 1e-9);
  EXPECT_NEAR(after.y(), before.y(), 1e-9);
  EXPECT_TRUE(out->isEnabled());

  // The buttons stop at six times.
  for (int i = 0; i < 10; ++i) in->click();
  EXPECT_DOUBLE_EQ(pane->zoom(), kSheetMaxZoom);
  EXPECT_FALSE(in->isEnabled());
  EXPECT_DOUBLE_EQ(pane->pictureRect().height(), area.height() * kSheetMaxZoom);

  // A long drag to the right and down stops with the sheet's top left corner at the pane's.
  const QPoint start = area.center().toPoint();
  QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(pane, start + QPoint(90, 40));
  QTest::mouseMove(pane, start + QPoint(5000, 5000));
  QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, start + QPoint(5000, 5000));
  EXPECT_DOUBLE_EQ(pane->pictureRect().left(), area.left());
  EXPECT_DOUBLE_EQ(pane->pictureRect().top(), area.top());
  QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(pane, start - QPoint(5000, 5000));
  QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, start - QPoint(5000, 5000));
  EXPECT_DOUBLE_EQ(pane->pictureRect().right(), area.right());
  EXPECT_DOUBLE_EQ(pane->pictureRect().bottom(), area.bottom());

  // Zoomed out again the sheet is whole and centred, and a drag no longer moves it.
  for (int i = 0; i < 10; ++i) out->click();
  EXPECT_DOUBLE_EQ(pane->zoom(), 1.0);
  EXPECT_EQ(pane->pictureRect(), fitted);
  QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(pane, start + QPoint(60, 0));
  QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, start + QPoint(60, 0));
  EXPECT_EQ(pane->pictureRect(), fitted);
}

TEST(InvoiceScanSheetViewTest, NextSheetStepCountsInBothLanguagesAndScrollsOnAShortWindow) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    InvoiceScanNextSheetInputs inputs;
    inputs.bengali = bengali;
    inputs.confirmed = 2;
    inputs.total = 3;
    inputs.staged = 1;
    inputs.onScanNext = [] {};
    inputs.onOpenReceipt = [] {};
    test::ScreenRig rig;
    QWidget *step = rig.show([&](QWidget *parent) { return invoiceScanNextSheetStep(inputs, parent); }, QSize(420, 120), bengali);
    rig.settle();
    const auto text = [&](const char *key) { return step->findChild<QLabel *>(QString::fromLatin1(key))->text(); };
    EXPECT_EQ(text("invoice-scan-next-sheet-title"),
              bengali ? QStringLiteral("৩টির মধ্যে ২ নম্বর পাতা খসড়া রসিদ হয়েছে।") : QStringLiteral("Sheet 2 of 3 is a draft receipt."));
    EXPECT_EQ(text("invoice-scan-next-sheet-waiting"),
              bengali ? QStringLiteral("১টি পাতা এখনো অপেক্ষায়।") : QStringLiteral("1 still waiting in the tray."));
    auto *next = step->findChild<QPushButton *>(QStringLiteral("invoice-scan-next-sheet-start"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), bengali ? QStringLiteral("৩ নম্বর পাতা স্ক্যান করুন") : QStringLiteral("Scan sheet 3"));

    auto *scroll = qobject_cast<QScrollArea *>(step);
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    auto *open = step->findChild<QPushButton *>(QStringLiteral("invoice-scan-next-sheet-open-receipt"));
    scroll->ensureWidgetVisible(open);
    const QRect shown(open->mapTo(scroll->viewport(), QPoint(0, 0)), open->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
  }
}

}  // namespace tavro::invoice_scan_sheet_views_test
