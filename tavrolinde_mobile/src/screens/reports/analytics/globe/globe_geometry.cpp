/*
 * Loads the country outlines for the globe once per process and converts between longitude and
 * latitude and points on the drawn disc. globeGeometryProvider asks the process-wide
 * GlobeGeometryLoad, which reads the bundled file, has parseGlobeGeometry build the features and
 * keeps the outcome. Rings are flat lists of numbers, longitude then latitude for each point.
 * Orthographic holds one position of the globe and projects points both ways for it. Callers pass
 * degrees, while rotate and unrotate work in radians.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/globe/globe_geometry.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavro {

namespace globe_geometry_detail {

constexpr double kToRadians = 0.017453292519943295;
constexpr double kToDegrees = 57.29577951308232;

// Brings a finite angle into the range above -π up to and including π: 190 degrees become -170,
// and -180 become 180.
double wrapRadians(double lambda) {
  while (lambda > M_PI) lambda -= 2 * M_PI;
  while (lambda <= -M_PI) lambda += 2 * M_PI;
  return lambda;
}

// Rounding can push a sine a hair past 1, and asin would then return NaN.
double clampUnit(double value) { return std::clamp(value, -1.0, 1.0); }

// Needs at least one pair, as it divides by their number.
QPointF meanOf(const GlobeRing &ring, std::size_t pairs) {
  double x = 0, y = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    x += ring[2 * i];
    y += ring[2 * i + 1];
  }
  return {x / double(pairs), y / double(pairs)};
}

class GlobeGeometryError final : public std::runtime_error {
 public:
  explicit GlobeGeometryError(const QString &why) : std::runtime_error(why.toStdString()) {}
};

}  // namespace globe_geometry_detail

namespace ggd = globe_geometry_detail;

// Null for an unknown id. The pointer leads into the features list, so it holds as long as the
// geometry stays unchanged.
const GlobeFeature *GlobeGeometry::find(const QString &id) const {
  const auto at = byId.constFind(id);
  return at == byId.cend() ? nullptr : &features.at(*at);
}

// Picks the first ring of the polygon whose first ring has the most numbers, not the largest area,
// and returns its centroid in degrees; on a tie the earlier polygon wins. Without a usable ring it
// returns 0, 0.
QPointF globeRepresentativePoint(const std::vector<GlobePolygon> &polygons) {
  const GlobeRing *ring = nullptr;
  for (const GlobePolygon &polygon : polygons) {
    if (polygon.empty()) continue;
    if (!ring || polygon.front().size() > ring->size()) ring = &polygon.front();
  }
  if (!ring) return {0, 0};
  const std::size_t n = ring->size() / 2;
  if (n == 0) return {0, 0};
  if (n <= 2) return ggd::meanOf(*ring, n);
  double area = 0, cx = 0, cy = 0;
  const GlobeRing &r = *ring;
  // Starting j at the last point closes the ring; if the ring already repeats its first point,
  // that extra edge adds 0. The sum in area is twice the signed area, hence the 3 below in place
  // of 6. For the square 0,0 2,0 2,2 0,2 area is 8 and cx is 24, which gives 24 / (3 * 8) = 1.
  // Drawn the other way round, both signs flip and the result stays.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xj = r[2 * j], yj = r[2 * j + 1], xi = r[2 * i], yi = r[2 * i + 1];
    const double c = xj * yi - xi * yj;
    area += c;
    cx += (xj + xi) * c;
    cy += (yj + yi) * c;
  }
  // Points on one line enclose no area; their mean avoids a division by nearly zero.
  if (std::abs(area) < 1e-9) return ggd::meanOf(r, n);
  return {cx / (3 * area), cy / (3 * area)};
}

// Two kinds of bad input are told apart. A wrong overall shape, a "polys" that is not a list or a
// ring with something other than numbers fails the whole parse. An entry without a text id, or a
// polygon or ring that is not a list, is just skipped. A missing "features" gives an empty
// geometry, not an error.
Result<GlobeGeometry, QString> parseGlobeGeometry(const QByteArray &text) {
  const std::optional<Json> parsed = parseJson(text);
  if (!parsed) return Err(QStringLiteral("the outline data is not JSON"));
  const Json &root = *parsed;
  if (!root.is_object()) return Err(QStringLiteral("the outline data is not an object"));
  GlobeGeometry geometry;
  const auto features = root.find("features");
  if (features == root.end()) return Ok(std::move(geometry));
  if (!features->is_array()) return Err(QStringLiteral("\"features\" is not a list"));
  for (const Json &entry : *features) {
    if (!entry.is_object()) continue;
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_string()) continue;
    GlobeFeature feature;
    feature.id = QString::fromStdString(id->get<std::string>());
    if (const auto polys = entry.find("polys"); polys != entry.end()) {
      if (!polys->is_array()) return Err(QStringLiteral("\"polys\" of ") + feature.id + QStringLiteral(" is not a list"));
      for (const Json &polygon : *polys) {
        if (!polygon.is_array()) continue;
        GlobePolygon rings;
        for (const Json &ring : polygon) {
          if (!ring.is_array()) continue;
          GlobeRing numbers;
          numbers.reserve(ring.size());
          for (const Json &number : ring) {
            if (!number.is_number()) return Err(QStringLiteral("a ring of ") + feature.id + QStringLiteral(" holds something other than a number"));
            numbers.push_back(number.get<double>());
          }
          rings.push_back(std::move(numbers));
        }
        // A polygon kept here has at least one ring, although that ring may itself be empty.
        if (!rings.empty()) feature.polygons.push_back(std::move(rings));
      }
    }
    if (feature.polygons.empty()) continue;
    const QPointF point = globeRepresentativePoint(feature.polygons);
    feature.lon = point.x();
    feature.lat = point.y();
    geometry.features.append(std::move(feature));
  }
  // Filled after the list is complete. If an id occurs twice, both features stay in the list and
  // find returns the later one.
  for (qsizetype i = 0; i < geometry.features.size(); ++i) geometry.byId.insert(geometry.features.at(i).id, i);
  return Ok(std::move(geometry));
}

GlobeGeometryLoad::GlobeGeometryLoad(std::function<std::optional<QByteArray>()> read) : read_(std::move(read)) {}

// Reads on the first call and keeps the outcome, failure included, so a failed read is not tried
// again by the same object. The reference stays valid as long as the load does.
const GlobeGeometryLoad::Outcome &GlobeGeometryLoad::outcome() {
  if (!outcome_) {
    ++reads_;
    const std::optional<QByteArray> bytes = read_ ? read_() : std::nullopt;
    if (!bytes) {
      outcome_ = Outcome(Err(QStringLiteral("the outline data cannot be read")));
    } else {
      Result<GlobeGeometry, QString> parsed = parseGlobeGeometry(*bytes);
      if (parsed.isErr()) {
        outcome_ = Outcome(Err(parsed.error()));
      } else {
        outcome_ = Outcome(Ok(std::shared_ptr<const GlobeGeometry>(std::make_shared<GlobeGeometry>(std::move(parsed.value())))));
      }
    }
  }
  return *outcome_;
}

GlobeGeometryLoad &processGlobeGeometry() {
  static GlobeGeometryLoad load([]() -> std::optional<QByteArray> {
    // A path starting with ":/" opens only once its resources are registered, so this comes before
    // the open.
    ensureBundledResources();
    QFile file(QStringLiteral(":/assets/geo/countries-110m.json"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
  });
  return load;
}

const FutureProvider<std::shared_ptr<const GlobeGeometry>> globeGeometryProvider{
    QStringLiteral("globeGeometryProvider"),
    [](Ref) -> QCoro::Task<std::shared_ptr<const GlobeGeometry>> {
      const GlobeGeometryLoad::Outcome &outcome = processGlobeGeometry().outcome();
      // The failure leaves the task as an exception carrying the reason; the outcome itself holds
      // it as a value.
      if (outcome.isErr()) throw ggd::GlobeGeometryError(outcome.error());
      co_return outcome.value();
    },
    Lifetime::keepAlive};

// --- Projection ---------------------------------------------------------------------------------------------

Orthographic::Orthographic(QPointF centre, double lambdaDegrees, double phiDegrees, double radius)
    : centre_(centre), radius_(radius), lambda_(lambdaDegrees * ggd::kToRadians) {
  cosLambda_ = std::cos(lambda_);
  sinLambda_ = std::sin(lambda_);
  const double phi = phiDegrees * ggd::kToRadians;
  cosPhi_ = std::cos(phi);
  sinPhi_ = std::sin(phi);
}

// Turns around the axis first, then tilts. Returns longitude first, the reverse of unrotate.
std::pair<double, double> Orthographic::rotate(double lambdaP, double phiP) const {
  const double lambda = ggd::wrapRadians(lambdaP + lambda_);
  const double cosPhiP = std::cos(phiP), sinPhiP = std::sin(phiP);
  const double cosLambda = std::cos(lambda);
  const double rotatedLambda = std::atan2(std::sin(lambda) * cosPhiP, cosLambda * cosPhiP * cosPhi_ - sinPhiP * sinPhi_);
  const double rotatedPhi = std::asin(ggd::clampUnit(sinPhiP * cosPhi_ + cosLambda * cosPhiP * sinPhi_));
  return {rotatedLambda, rotatedPhi};
}

// Undoes the tilt, then the turn. Returns latitude first and longitude second.
std::pair<double, double> Orthographic::unrotate(double lambdaR, double phiR) const {
  const double cosPhiR = std::cos(phiR), sinPhiR = std::sin(phiR), cosLambdaR = std::cos(lambdaR);
  double lambda = std::atan2(std::sin(lambdaR) * cosPhiR, cosLambdaR * cosPhiR * cosPhi_ + sinPhiR * sinPhi_);
  const double phi = std::asin(ggd::clampUnit(sinPhiR * cosPhi_ - cosLambdaR * cosPhiR * sinPhi_));
  lambda = ggd::wrapRadians(lambda - lambda_);
  return {phi, lambda};
}

std::optional<QPointF> Orthographic::project(double lon, double lat) const {
  // The rotation's terms as the point's coordinates on the turned sphere: cos φ'·sin λ', cos φ'·cos λ' and
  // sin φ'. The same as going through λ' and φ', without their arctangent and arcsine, for every vertex of
  // every frame.
  const double lambda = ggd::wrapRadians(lon * ggd::kToRadians + lambda_);
  const double phiP = lat * ggd::kToRadians;
  const double cosPhiP = std::cos(phiP), sinPhiP = std::sin(phiP);
  const double cosLambda = std::cos(lambda);
  const double across = std::sin(lambda) * cosPhiP;
  const double towards = cosLambda * cosPhiP * cosPhi_ - sinPhiP * sinPhi_;
  // Below 0 the point lies on the far half of the sphere; one exactly on the rim is still
  // projected.
  if (towards < 0) return std::nullopt;
  const double up = ggd::clampUnit(sinPhiP * cosPhi_ + cosLambda * cosPhiP * sinPhi_);
  // Screen y grows downwards, so up is subtracted.
  return QPointF(centre_.x() + radius_ * across, centre_.y() - radius_ * up);
}

// Longitude 0 on the equator becomes 1, 0, 0, longitude 90 becomes 0, 1, 0 and the north pole 0,
// 0, 1. Computed once per place, it lets the other project do without sines and cosines.
GlobeUnit globeUnit(double lon, double lat) {
  const double lambda = lon * ggd::kToRadians, phi = lat * ggd::kToRadians;
  const double cosPhi = std::cos(phi);
  return {cosPhi * std::cos(lambda), cosPhi * std::sin(lambda), std::sin(phi)};
}

std::optional<QPointF> Orthographic::project(const GlobeUnit &place) const {
  // The turn by λ around the axis as the sum of the two angles' cosines and sines: cos φ'·cos(λ' + λ) and
  // cos φ'·sin(λ' + λ), then the tilt by φ as above.
  const double facing = place.x * cosLambda_ - place.y * sinLambda_;
  const double across = place.y * cosLambda_ + place.x * sinLambda_;
  const double towards = facing * cosPhi_ - place.z * sinPhi_;
  if (towards < 0) return std::nullopt;
  const double up = ggd::clampUnit(place.z * cosPhi_ + facing * sinPhi_);
  return QPointF(centre_.x() + radius_ * across, centre_.y() - radius_ * up);
}

// Gives nothing outside the disc. With radius 100, no turn and a point 50 to the right of the
// centre, rho is 0.5, its arcsine 30 degrees, and the result is latitude 0, longitude 30. The
// radius must not be 0.
std::optional<GlobeLatLon> Orthographic::unproject(QPointF point) const {
  const double x = (point.x() - centre_.x()) / radius_;
  const double y = -(point.y() - centre_.y()) / radius_;
  const double rho = std::sqrt(x * x + y * y);
  if (rho > 1) return std::nullopt;
  std::pair<double, double> latLon;
  // At the very centre the direction is undefined and the arcsine below would divide by 0.
  if (rho < 1e-9) {
    latLon = unrotate(0, 0);
  } else {
    const double c = std::asin(std::clamp(rho, 0.0, 1.0));
    const double lambda = std::atan2(x * std::sin(c), rho * std::cos(c));
    const double phi = std::asin(ggd::clampUnit(y * std::sin(c) / rho));
    latLon = unrotate(lambda, phi);
  }
  return GlobeLatLon{latLon.first * ggd::kToDegrees, latLon.second * ggd::kToDegrees};
}

// Even-odd rule over all rings together: a point in a hole crosses into the outer ring and into
// the hole, so it ends up outside. The point must be in the rings' own units.
bool pointInPolygonRings(const GlobePolygon &rings, double x, double y) {
  bool inside = false;
  for (const GlobeRing &ring : rings) {
    const std::size_t n = ring.size() / 2;
    if (n < 3) continue;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const double xi = ring[2 * i], yi = ring[2 * i + 1], xj = ring[2 * j], yj = ring[2 * j + 1];
      // One end must lie above y and the other not, so a shared corner is not counted twice and a
      // level edge, which would divide by 0, never gets that far.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
  }
  return inside;
}

// The turn from a to b in degrees, from -180 up to but not including 180: from 350 to 10 it is 20,
// and an exact half turn comes out as -180.
double shortestAngle(double a, double b) {
  double d = std::fmod(b - a + 180, 360);
  if (d < 0) d += 360;
  d -= 180;
  if (d < -180) d += 360;
  return d;
}

}  // namespace tavro
