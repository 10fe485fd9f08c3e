// The globe's country outlines and the orthographic projection they are drawn with: the outline asset and its
// parser, the one process-wide load behind globeGeometryProvider, the projection and its inverse, and the
// point-in-polygon test of a tap. Degrees of longitude and latitude (east and north positive); screen
// points in logical pixels with y pointing down.
#pragma once

#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavro {

// A ring is the flat list of longitude, latitude pairs as read; a polygon its outer ring then its holes.
using GlobeRing = std::vector<double>;
using GlobePolygon = std::vector<GlobeRing>;

struct GlobeFeature {
  QString id;  // the three-digit ISO 3166-1 numeric code, leading zeros kept
  std::vector<GlobePolygon> polygons;
  double lon = 0;  // the representative point, computed while parsing
  double lat = 0;
};

struct GlobeGeometry {
  QList<GlobeFeature> features;  // in drawing order
  // Index into features by id; of two features with one id, the later.
  QHash<QString, qsizetype> byId;

  const GlobeFeature *find(const QString &id) const;
};

// The point of a feature: the plain-degree centroid of the outer ring with the most numbers (the earlier
// on a tie); the mean of its points for one or two points or a ring of no area; (0, 0) for none.
QPointF globeRepresentativePoint(const std::vector<GlobePolygon> &polygons);

// The asset's text as a geometry, or why it is not one (not JSON, a root that is no object, "features" or
// a "polys" that is no array, a ring element that is no number). Entries that are not objects, ids that
// are not texts, polygons and rings that are not arrays are skipped; features left with no polygon dropped.
Result<GlobeGeometry, QString> parseGlobeGeometry(const QByteArray &text);

// The asset read and parsed once; every later call gives the same outcome, failure included.
class GlobeGeometryLoad {
 public:
  using Outcome = Result<std::shared_ptr<const GlobeGeometry>, QString>;
  // `read` gives the asset's bytes, or none when it cannot be read.
  explicit GlobeGeometryLoad(std::function<std::optional<QByteArray>()> read);
  const Outcome &outcome();
  int reads() const { return reads_; }

 private:
  std::function<std::optional<QByteArray>()> read_;
  std::optional<Outcome> outcome_;
  int reads_ = 0;
};

// The process's load of ":/assets/geo/countries-110m.json".
GlobeGeometryLoad &processGlobeGeometry();

// Kept alive with its container; its value is the process's one load (an error stays one).
extern const FutureProvider<std::shared_ptr<const GlobeGeometry>> globeGeometryProvider;

struct GlobeLatLon {
  double lat = 0;
  double lon = 0;
};

// A place as its point on the unit sphere: x towards (0°, 0°), y towards (90° E, 0°), z towards the north
// pole. A view turns it with a few products, where a place in degrees costs a sine and a cosine each time.
struct GlobeUnit {
  double x = 0;
  double y = 0;
  double z = 0;
};
GlobeUnit globeUnit(double lon, double lat);

// The orthographic view of a sphere turned by (λ, φ), of `radius` pixels around `centre`.
class Orthographic {
 public:
  Orthographic(QPointF centre, double lambdaDegrees, double phiDegrees, double radius);

  // The screen point, or none on the far side (the horizon itself is visible).
  std::optional<QPointF> project(double lon, double lat) const;
  // The same for a place made once by globeUnit, for the vertices every frame draws.
  std::optional<QPointF> project(const GlobeUnit &place) const;
  // The place under a screen point, or none outside the disc.
  std::optional<GlobeLatLon> unproject(QPointF point) const;

  double radius() const { return radius_; }
  QPointF centre() const { return centre_; }

  // The view rotation and its inverse on radians: (λ', φ') of (λ, φ), and (φ, λ) of (λ', φ').
  std::pair<double, double> rotate(double lambda, double phi) const;
  std::pair<double, double> unrotate(double lambda, double phi) const;

 private:
  QPointF centre_;
  double radius_;
  double lambda_;  // radians
  double cosLambda_;
  double sinLambda_;
  double cosPhi_;
  double sinPhi_;
};

// Even-odd over all rings of one polygon in plain degrees; rings under three points are left out.
bool pointInPolygonRings(const GlobePolygon &rings, double x, double y);

// The signed turn from a to b in degrees, in [−180, 180).
double shortestAngle(double a, double b);

}  // namespace tavro
