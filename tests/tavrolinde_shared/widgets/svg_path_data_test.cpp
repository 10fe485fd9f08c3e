#include "tavrolinde_shared/src/widgets/svg_path_data.h"

#include <QPainterPath>
#include <gtest/gtest.h>

#include <cmath>

namespace tavro {
namespace {

QPainterPath parsedPathOf(const char *data, bool *ok = nullptr) {
  QPainterPath path;
  const bool parsed = parseSvgPathData(QString::fromLatin1(data), path);
  if (ok) *ok = parsed;
  return path;
}

void expectNear(QPointF actual, QPointF expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.x(), expected.x(), tolerance);
  EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(SvgPathDataTest, RelativeAndAbsoluteLinesReachTheSamePoints) {
  const QPainterPath absolute = parsedPathOf("M2 3 L10 3 L10 8 H4 V5 Z");
  const QPainterPath relative = parsedPathOf("m2 3 l8 0 l0 5 h-6 v-3 z");
  ASSERT_EQ(absolute.elementCount(), relative.elementCount());
  for (int i = 0; i < absolute.elementCount(); ++i) {
    expectNear(QPointF(relative.elementAt(i)), QPointF(absolute.elementAt(i)));
  }
  expectNear(QPointF(absolute.elementAt(3)), QPointF(4, 8));
  expectNear(QPointF(absolute.elementAt(4)), QPointF(4, 5));
}

TEST(SvgPathDataTest, CompactNumberFormsAndImplicitRepeats) {
  // "1.5.5" is two numbers, "-" separates, exponents count, and pairs after a moveto are linetos.
  bool ok = false;
  const QPainterPath path = parsedPathOf("M0,0 1.5.5-2e1-1 L3 3 4 4", &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(path.elementCount(), 5);
  EXPECT_TRUE(path.elementAt(1).isLineTo());
  expectNear(QPointF(path.elementAt(1)), QPointF(1.5, 0.5));
  expectNear(QPointF(path.elementAt(2)), QPointF(-20, -1));
  expectNear(QPointF(path.elementAt(4)), QPointF(4, 4));
}

TEST(SvgPathDataTest, RelativeMovetoRepeatsAreRelativeLinetos) {
  const QPainterPath path = parsedPathOf("m1 1 2 2 3 3");
  ASSERT_EQ(path.elementCount(), 3);
  expectNear(QPointF(path.elementAt(2)), QPointF(6, 6));
}

TEST(SvgPathDataTest, SmoothCurvesReflectThePreviousControlPoint) {
  const QPainterPath cubic = parsedPathOf("M0 0 C0 10 10 10 10 0 S20 -10 20 0");
  // Elements: move, (c1, c2, end) twice.
  ASSERT_EQ(cubic.elementCount(), 7);
  expectNear(QPointF(cubic.elementAt(4)), QPointF(10, -10));  // reflection of (10, 10) about (10, 0)

  const QPainterPath quad = parsedPathOf("M0 0 Q5 10 10 0 T20 0");
  // A quadratic segment is stored as a cubic; its end points are exact.
  expectNear(quad.currentPosition(), QPointF(20, 0));
  EXPECT_LT(quad.boundingRect().top(), -2);  // the reflected control point (15, -10) pulls the second half up
}

TEST(SvgPathDataTest, ArcsEndOnTheirEndPointAndFollowTheirFlags) {
  // A half circle of radius 5 from (0, 5) to (10, 5): the sweep flag picks the upper or the lower half.
  const QRectF upper = parsedPathOf("M0 5 A5 5 0 0 1 10 5").boundingRect();
  const QRectF lower = parsedPathOf("M0 5 A5 5 0 0 0 10 5").boundingRect();
  EXPECT_NEAR(upper.top(), 0, 0.05);
  EXPECT_NEAR(upper.bottom(), 5, 1e-6);
  EXPECT_NEAR(lower.bottom(), 10, 0.05);
  EXPECT_NEAR(lower.top(), 5, 1e-6);

  // Flags written without separators, and a radius too small is scaled up to reach the end point.
  bool ok = false;
  const QPainterPath tight = parsedPathOf("M0 0a1 1 0 0110 0", &ok);
  ASSERT_TRUE(ok);
  expectNear(tight.currentPosition(), QPointF(10, 0));
  EXPECT_NEAR(tight.boundingRect().height(), 5, 0.05);

  // A zero radius is a straight line.
  const QPainterPath flat = parsedPathOf("M0 0 A0 4 0 0 1 6 8");
  ASSERT_EQ(flat.elementCount(), 2);
  expectNear(QPointF(flat.elementAt(1)), QPointF(6, 8));
}

TEST(SvgPathDataTest, FullCircleFromTwoArcsCoversItsDisc) {
  QPainterPath path = parsedPathOf("M1 12A11 11 0 1 0 23 12A11 11 0 1 0 1 12Z");
  const QRectF box = path.boundingRect();
  EXPECT_NEAR(box.left(), 1, 0.05);
  EXPECT_NEAR(box.right(), 23, 0.05);
  EXPECT_NEAR(box.top(), 1, 0.05);
  EXPECT_NEAR(box.bottom(), 23, 0.05);
  EXPECT_TRUE(path.contains(QPointF(12, 12)));
  EXPECT_FALSE(path.contains(QPointF(2, 2)));
}

TEST(SvgPathDataTest, ADrawingCommandAfterCloseStartsAtTheClosedSubpathsStart) {
  const QPainterPath path = parsedPathOf("M5 5 L9 5 L9 9 Z l2 0");
  expectNear(path.currentPosition(), QPointF(7, 5));
}

TEST(SvgPathDataTest, MalformedDataKeepsWhatCameBeforeTheFault) {
  struct Case {
    const char *data;
    int elementsKept;
  };
  const Case cases[] = {
      {"L1 1", 0},            // must start with a moveto
      {"M1 1 L2", 1},         // a missing coordinate
      {"M1 1 L2 2 X3 3", 2},  // an unknown command
      {"M1 1 A1 1 0 2 1 3 3", 1},  // a flag that is not 0 or 1
  };
  for (const Case &c : cases) {
    bool ok = true;
    const QPainterPath path = parsedPathOf(c.data, &ok);
    EXPECT_FALSE(ok) << c.data;
    EXPECT_EQ(path.elementCount(), c.elementsKept) << c.data;
  }
  bool ok = false;
  EXPECT_TRUE(parsedPathOf("  ", &ok).isEmpty());
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace tavro
