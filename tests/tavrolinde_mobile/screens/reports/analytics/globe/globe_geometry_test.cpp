// The globe's outlines, projection and hit test as pure tables, and the real outline asset from the
// resources.
#include "tavrolinde_mobile/src/screens/reports/analytics/globe/globe_geometry.h"
#include "tavrolinde_mobile/src/util/alpha2_numeric.h"

#include <QByteArray>

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Runs hand-worked JSON, rings and degrees through the outline parser, the representative point,
// the orthographic view and the point-in-polygon test, and compares the answers within small
// tolerances. A ring is a flat list of longitude, latitude pairs, and a polygon is a list of
// rings, the outer one first and holes after it. Parsed features carry a representative point,
// which the lookup and bundled-asset tests read back through find(). square() builds a one-ring
// polygon from two opposite corners and leaves the ring open, since the closing point is optional.
GlobePolygon square(double x0, double y0, double x1, double y1) { return {{x0, y0, x1, y0, x1, y1, x0, y1}}; }

// The expected points tell an area centroid from a plain mean of the corners. For the closed
// square the mean would count (0, 0) twice and give 4, not 5.
TEST(GlobeGeometry, RepresentativePoints) {
  const struct {
    const char *name;
    std::vector<GlobePolygon> polygons;
    double lon, lat;
  } cases[] = {
      {"a square ring", {{{0, 0, 10, 0, 10, 10, 0, 10}}}, 5, 5},
      {"the same ring closed", {{{0, 0, 10, 0, 10, 10, 0, 10, 0, 0}}}, 5, 5},
      {"two points: their midpoint", {{{2, 4, 6, 8}}}, 4, 6},
      {"a ring of no area: the mean", {{{0, 0, 3, 3, 6, 6}}}, 3, 3},
      {"no points", {{{}}}, 0, 0},
      // The big square has fewer points than the small five-point ring, which wins.
      {"the longest outer ring wins, not the largest area",
       {square(0, 0, 100, 100), {{20, 20, 22, 20, 22, 22, 21, 23, 20, 22}}}, 21.0, 21.267},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QPointF point = globeRepresentativePoint(c.polygons);
    // The tolerance is tight enough to reject the wrong method. The five-point ring is a square of
    // area 4 centred at 21 plus a triangle of area 1 centred at 22.333, so its latitude is (84 +
    // 22.333) / 5 = 21.267, while the mean of its corners would be 21.4.
    EXPECT_NEAR(point.x(), c.lon, 0.05);
    EXPECT_NEAR(point.y(), c.lat, 0.05);
  }
}

// Two kinds of bad input are kept apart. A feature that can't be used is dropped and the rest
// still load, while a wrong type for a list, a coordinate or the root fails the whole parse.
TEST(GlobeGeometry, ParsingSkipsWhatItMayAndFailsOnWhatItMustNot) {
  const struct {
    const char *name;
    const char *text;
    bool ok;
    // Features left after dropping, compared only when ok is true.
    int features;
  } cases[] = {
      {"no features key", R"({"type":"x"})", true, 0},
      {"a numeric id is dropped", R"({"features":[{"id":50,"polys":[[[0,0,1,0,1,1]]]},{"id":"050","polys":[[[0,0,1,0,1,1]]]}]})", true, 1},
      {"a polygon without array rings drops its feature", R"({"features":[{"id":"004","polys":[[1,2]]}]})", true, 0},
      {"an empty ring is kept", R"({"features":[{"id":"004","polys":[[[]]]}]})", true, 1},
      {"entries that are not objects are skipped", R"({"features":[3,"x",{"id":"008","polys":[[[0,0,1,1,2,0]]]}]})", true, 1},
      {"a text in a ring fails", R"({"features":[{"id":"004","polys":[[[0,"1",2,3]]]}]})", false, 0},
      {"features that are no list fail", R"({"features":{}})", false, 0},
      {"polys that are no list fail", R"({"features":[{"id":"004","polys":7}]})", false, 0},
      {"a root that is no object fails", R"([1,2])", false, 0},
      {"not JSON fails", "{features", false, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Result<GlobeGeometry, QString> parsed = parseGlobeGeometry(QByteArray(c.text));
    // This has to stop the test on a mismatch, because the next line reads value(), which needs a
    // successful parse.
    ASSERT_EQ(parsed.isOk(), c.ok);
    if (c.ok) { EXPECT_EQ(parsed.value().features.size(), c.features); }
  }
}

TEST(GlobeGeometry, TwoFeaturesOfOneIdAreBothKeptAndTheLaterIsFound) {
  const Result<GlobeGeometry, QString> parsed =
      parseGlobeGeometry(R"({"features":[{"id":"250","polys":[[[0,0,2,0,2,2,0,2]]]},{"id":"250","polys":[[[10,10,12,10,12,12,10,12]]]}]})");
  ASSERT_TRUE(parsed.isOk());
  const GlobeGeometry &geometry = parsed.value();
  ASSERT_EQ(geometry.features.size(), 2);
  ASSERT_NE(geometry.find(QStringLiteral("250")), nullptr);
  // The centre of the second square, 10 to 12. The first square would give 1, so this shows which
  // duplicate find() returns.
  EXPECT_NEAR(geometry.find(QStringLiteral("250"))->lon, 11, 1e-9);
  EXPECT_EQ(geometry.find(QStringLiteral("251")), nullptr);
}

// A load keeps its first outcome, an error included, so asking again does not run the reader
// again.
TEST(GlobeGeometry, AFailedLoadStaysFailedAndIsReadOnce) {
  int calls = 0;
  GlobeGeometryLoad load([&calls]() -> std::optional<QByteArray> {
    ++calls;
    return QByteArray(R"({"features":[{"id":"004","polys":[[[0,"x"]]]}]})");
  });
  EXPECT_TRUE(load.outcome().isErr());
  EXPECT_TRUE(load.outcome().isErr());
  EXPECT_EQ(calls, 1);
  // A reader that returns nothing is an error as well, not an empty geometry.
  GlobeGeometryLoad missing([]() -> std::optional<QByteArray> { return std::nullopt; });
  EXPECT_TRUE(missing.outcome().isErr());
}

TEST(GlobeGeometry, TheBundledOutlinesParse) {
  const GlobeGeometryLoad::Outcome &outcome = processGlobeGeometry().outcome();
  ASSERT_TRUE(outcome.isOk()) << outcome.error().toStdString();
  const GlobeGeometry &geometry = *outcome.value();
  EXPECT_GT(geometry.features.size(), 150);
  const GlobeFeature *bangladesh = geometry.find(QStringLiteral("050"));
  ASSERT_NE(bangladesh, nullptr);
  // Its point lies inside the country's own box, and the country contains it.
  EXPECT_GT(bangladesh->lon, 88);
  EXPECT_LT(bangladesh->lon, 93);
  EXPECT_GT(bangladesh->lat, 20.5);
  EXPECT_LT(bangladesh->lat, 26.7);
  bool inside = false;
  // A country may be made of several polygons, so one containing the point is enough. The rings
  // are tested per polygon because a hole belongs to its own outer ring.
  for (const GlobePolygon &polygon : bangladesh->polygons) inside = inside || pointInPolygonRings(polygon, 90.4, 23.8);  // Dhaka
  EXPECT_TRUE(inside);
  for (const GlobeFeature &feature : geometry.features) {
    // Ids are matched as text with their leading zeros, as in "050", so an id of another length
    // would not match the three-digit country codes.
    ASSERT_EQ(feature.id.size(), 3) << feature.id.toStdString();
  }
}

TEST(GlobeProjection, ProjectAndUnproject) {
  const QPointF centre(170, 170);
  // The two angles are the rotation of the sphere, the negative of the place in the middle: -90
  // and -15 put 90° east, 15° north at the centre.
  const Orthographic start(centre, -90, -15, 166);
  const std::optional<QPointF> middle = start.project(90, 15);
  ASSERT_TRUE(middle);
  EXPECT_NEAR(middle->x(), 170, 1e-6);
  EXPECT_NEAR(middle->y(), 170, 1e-6);
  const std::optional<GlobeLatLon> under = start.unproject(centre);
  ASSERT_TRUE(under);
  EXPECT_NEAR(under->lat, 15, 1e-6);
  EXPECT_NEAR(under->lon, 90, 1e-6);
  // The radius is 166, so 167 px from the centre is off the disc and has no place under it, while
  // 165 px still has one.
  EXPECT_FALSE(start.unproject(QPointF(170 + 167, 170)));
  EXPECT_TRUE(start.unproject(QPointF(170 + 165, 170)));

  const Orthographic flat(centre, 0, 0, 100);
  const std::optional<QPointF> nearEdge = flat.project(89, 0);
  ASSERT_TRUE(nearEdge);
  // 100 × sin 89° is about 99.98, which puts x near 269.98. Two degrees further on, the place is
  // behind the horizon and has no screen point.
  EXPECT_GT(nearEdge->x(), 269);
  EXPECT_FALSE(flat.project(91, 0));
  // North is up on screen.
  EXPECT_LT(flat.project(0, 30)->y(), 170);
  // A point projected and read back is the same place; longitudes stay in (−180, 180].
  for (const double lon : {-179.5, -90.0, 0.0, 45.0, 179.9}) {
    const Orthographic facing(centre, -lon, -20, 120);
    // Steps ten degrees west where east would pass 180: 179.9 becomes 169.9, and 45 becomes 55.
    // The place stays on the near side because the view is centred on lon at 20° north.
    const std::optional<QPointF> at = facing.project(lon + 10 > 180 ? lon - 10 : lon + 10, 25);
    ASSERT_TRUE(at);
    const std::optional<GlobeLatLon> back = facing.unproject(*at);
    ASSERT_TRUE(back);
    EXPECT_GT(back->lon, -180);
    EXPECT_LE(back->lon, 180);
    EXPECT_NEAR(back->lat, 25, 1e-6);
  }
}

TEST(GlobeProjection, APlaceMadeOnceProjectsAsItsDegreesDo) {
  // The frame's vertices go through their unit vectors: the same screen point and the same far side as the
  // place in degrees, over views turned past ±180° and tilted both ways, and places on both sides of the
  // date line and at the poles.
  const QPointF centre(170, 170);
  // -250 and 400 are the same turns as 110 and 40, so both ways of projecting must cope with
  // angles that were not wrapped first.
  const std::pair<double, double> views[] = {{-90, -15}, {0, 0}, {179, 40}, {-250, -80}, {400, 10}};
  for (const auto &[lambda, phi] : views) {
    const Orthographic view(centre, lambda, phi, 166 * 1.7);
    // 7.5 is exact in binary, so the loops land exactly on ±180, on the equator and on the poles.
    for (double lon = -180; lon <= 180; lon += 7.5) {
      for (double lat = -90; lat <= 90; lat += 7.5) {
        const std::optional<QPointF> byDegrees = view.project(lon, lat);
        const std::optional<QPointF> byUnit = view.project(globeUnit(lon, lat));
        const GlobeUnit unit = globeUnit(lon, lat);
        // How far the place points towards the viewer: 1 at the centre of the disc, 0 on the
        // horizon, negative behind. For 90° east, 15° north under the view -90, -15 it is cos² 15°
        // + sin² 15° = 1.
        const double towards = (unit.x * std::cos(lambda * M_PI / 180) - unit.y * std::sin(lambda * M_PI / 180)) * std::cos(phi * M_PI / 180) -
                               unit.z * std::sin(phi * M_PI / 180);
        // Right at the horizon the two may round to either side of it.
        if (std::abs(towards) < 1e-9) continue;
        ASSERT_EQ(byDegrees.has_value(), byUnit.has_value()) << lambda << " " << phi << " at " << lon << ", " << lat;
        // Both are hidden here, since the assertion above found them alike, so there are no points
        // to compare.
        if (!byDegrees) continue;
        EXPECT_NEAR(byUnit->x(), byDegrees->x(), 1e-9) << lambda << " " << phi << " at " << lon << ", " << lat;
        EXPECT_NEAR(byUnit->y(), byDegrees->y(), 1e-9) << lambda << " " << phi << " at " << lon << ", " << lat;
      }
    }
  }
}

TEST(GlobeProjection, PointInPolygonAndTheShortestTurn) {
  GlobePolygon withHole = square(0, 0, 10, 10);
  // A second ring cuts a hole: (5, 5) lies inside both rings and counts as outside, while (2, 2)
  // lies inside the outer one alone.
  withHole.push_back(square(4, 4, 6, 6).front());
  EXPECT_TRUE(pointInPolygonRings(withHole, 2, 2));
  EXPECT_FALSE(pointInPolygonRings(withHole, 5, 5));
  EXPECT_FALSE(pointInPolygonRings(withHole, 12, 5));
  // A ring of two points encloses nothing, even for a point on the line between them.
  EXPECT_FALSE(pointInPolygonRings(GlobePolygon{{0, 0, 10, 10}}, 5, 5));
  const struct {
    // The turn is signed and goes from a to b, at least -180 and below 180. From 170 to -170 the
    // plain difference is -340, and adding 360 gives 20; exactly half a turn comes out as -180.
    double a, b, turn;
  } turns[] = {{0, 10, 10}, {10, 0, -10}, {170, -170, 20}, {-170, 170, -20}, {0, 180, -180}, {-90, 270, 0}};
  for (const auto &t : turns) EXPECT_NEAR(shortestAngle(t.a, t.b), t.turn, 1e-9) << t.a << " → " << t.b;
}

// Letter case doesn't matter and the code keeps its leading zeros. XK has no numeric code in ISO
// 3166, so it gives no value rather than an empty text, and so does an empty input.
TEST(GlobeProjection, NumericCodesOfCountries) {
  EXPECT_EQ(alpha2ToNumeric(QStringLiteral("BD")), QStringLiteral("050"));
  EXPECT_EQ(alpha2ToNumeric(QStringLiteral("us")), QStringLiteral("840"));
  EXPECT_EQ(alpha2ToNumeric(QStringLiteral("AF")), QStringLiteral("004"));
  EXPECT_EQ(alpha2ToNumeric(QStringLiteral("XK")), std::nullopt);
  EXPECT_EQ(alpha2ToNumeric(QString()), std::nullopt);
}

}  // namespace
}  // namespace tavro
