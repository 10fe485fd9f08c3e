/*
 * Finds a clip's length by hopping from header to header in a seekable device, without loading the
 * media data. The first four bytes choose the walk: the EBML id leads to the Matroska path, and
 * anything else is tried as MP4. Both paths share a bounds-checked byte reader and a big-endian
 * decoder, and pass one entry budget by reference through their nested searches. Failures travel
 * up as an empty optional. The reads move the device's position and do not put it back.
 */
#include "tavrolinde_mobile/src/hardware/video_duration.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace tavro {

namespace video_duration_detail {

// Walking stops after this many boxes or elements: a file of tiny entries cannot keep the picker busy.
constexpr int kMaxVideoEntries = 100000;
// The movie box is read whole only up to this size; larger is no phone clip's header.
constexpr qint64 kMaxMovieHeaderRead = 64;

// Reads exactly `n` bytes at `at`, none when the file holds fewer.
std::optional<QByteArray> readExactVideoBytes(QIODevice &device, qint64 at, qint64 n) {
  // Comparing n with size - at cannot overflow, while at + n could for a huge stated size. The
  // test of at against the size comes first, so the difference is not negative.
  if (at < 0 || n < 0 || at > device.size() || n > device.size() - at) return std::nullopt;
  if (!device.seek(at)) return std::nullopt;
  QByteArray bytes = device.read(n);
  // A read can come back short after an I/O error. Callers index into the result by the length
  // they asked for, so a short array must not reach them.
  if (bytes.size() != n) return std::nullopt;
  return bytes;
}

// The caller guarantees that from + width bytes exist and that width is at most 8. The bytes 00 00
// 03 E8 give 1000.
quint64 bigEndianVideoNumber(const QByteArray &bytes, qsizetype from, int width) {
  quint64 value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | quint8(bytes.at(from + i));
  // The quint8 cast above keeps a byte such as 0xE8 from being sign-extended over the higher bits.
  return value;
}

std::optional<qint64> millisFromUnits(quint64 units, quint64 perSecond) {
  if (perSecond == 0) return std::nullopt;
  // Floating point keeps units * 1000 from wrapping in 64 bits. For example, 90000 units at 600
  // per second give 150000 ms.
  const long double ms = (long double)units * 1000.0L / (long double)perSecond;
  if (!(ms >= 0) || ms > (long double)std::numeric_limits<qint64>::max()) return std::nullopt;
  return qint64(std::llround(ms));
}

// --- MP4 / MOV ---------------------------------------------------------------------------------------------

struct VideoBox {
  // The four raw bytes of the box's name, compared as they stand.
  QByteArray type;
  // Both offsets are absolute in the device and the body is the half-open range from bodyStart to
  // end, so an empty body has them equal.
  qint64 bodyStart = 0;
  qint64 end = 0;
};

// The box at `at`, inside a parent ending at `limit`; none when its header or its stated size does not fit.
std::optional<VideoBox> readVideoBox(QIODevice &device, qint64 at, qint64 limit) {
  if (limit - at < 8) return std::nullopt;
  const std::optional<QByteArray> head = readExactVideoBytes(device, at, 8);
  if (!head) return std::nullopt;
  quint64 size = bigEndianVideoNumber(*head, 0, 4);
  qint64 header = 8;
  // A 32-bit size of 1 says that the real size follows the type as a 64-bit number, which makes
  // the header 16 bytes long.
  if (size == 1) {
    if (limit - at < 16) return std::nullopt;
    const std::optional<QByteArray> large = readExactVideoBytes(device, at + 8, 8);
    if (!large) return std::nullopt;
    size = bigEndianVideoNumber(*large, 0, 8);
    header = 16;
  } else if (size == 0) {
    size = quint64(limit - at);  // to the end of its parent
  }
  // The stated size includes the header: a box at 100 with size 24 has its body at 108 and its end
  // at 124. Refusing a size below the header also guarantees that end lies past at, so a search
  // moves forward. The comparison stays unsigned until the size is known to fit, because a huge
  // value would turn negative as qint64.
  if (size < quint64(header) || size > quint64(limit - at)) return std::nullopt;
  return VideoBox{head->mid(4, 4), at + header, at + qint64(size)};
}

// The first child of `type` between `from` and `limit`.
std::optional<VideoBox> findVideoBox(QIODevice &device, qint64 from, qint64 limit, const char *type, int &budget) {
  qint64 at = from;
  // The budget belongs to the caller, so entries skipped here leave fewer for the next search in
  // the same file.
  while (at < limit && budget-- > 0) {
    const std::optional<VideoBox> box = readVideoBox(device, at, limit);
    if (!box) return std::nullopt;
    if (box->type == type) return box;
    at = box->end;
  }
  return std::nullopt;
}

std::optional<qint64> mp4DurationMs(QIODevice &device) {
  int budget = kMaxVideoEntries;
  const qint64 fileEnd = device.size();
  // The search hops over the boxes before it, so the movie box may stand before or after the media
  // data.
  const std::optional<VideoBox> moov = findVideoBox(device, 0, fileEnd, "moov", budget);
  if (!moov) return std::nullopt;
  const std::optional<VideoBox> mvhd = findVideoBox(device, moov->bodyStart, moov->end, "mvhd", budget);
  if (!mvhd) return std::nullopt;
  // The fields used end at byte 20 in version 0 and byte 32 in version 1, so the cap cuts off
  // nothing that is needed.
  const qint64 body = std::min(mvhd->end - mvhd->bodyStart, kMaxMovieHeaderRead);
  const std::optional<QByteArray> bytes = readExactVideoBytes(device, mvhd->bodyStart, body);
  if (!bytes || bytes->isEmpty()) return std::nullopt;
  const int version = quint8(bytes->at(0));
  // Version 0: times and duration in 32 bits; version 1: 64-bit times and duration, 32-bit timescale.
  const qsizetype scaleAt = version == 1 ? 20 : 12;
  const int durationWidth = version == 1 ? 8 : 4;
  if (version > 1 || bytes->size() < scaleAt + 4 + durationWidth) return std::nullopt;
  const quint64 timescale = bigEndianVideoNumber(*bytes, scaleAt, 4);
  const quint64 duration = bigEndianVideoNumber(*bytes, scaleAt + 4, durationWidth);
  // The unknown marker is all ones in the field's own width: 0xFFFFFFFF is a marker in 32 bits but
  // an ordinary duration in 64.
  const quint64 unknown = durationWidth == 8 ? std::numeric_limits<quint64>::max() : 0xFFFFFFFFull;
  if (duration == unknown) return std::nullopt;
  return millisFromUnits(duration, timescale);
}

// --- WebM / Matroska ---------------------------------------------------------------------------------------

constexpr quint64 kEbmlHeaderId = 0x1A45DFA3;
// These ids keep their width marker bits, because readVideoElement reads ids with keepMarker set.
// Constants without the marker would never match.
constexpr quint64 kSegmentId = 0x18538067;
constexpr quint64 kInfoId = 0x1549A966;
constexpr quint64 kTimecodeScaleId = 0x2AD7B1;
constexpr quint64 kDurationId = 0x4489;

struct VideoElement {
  quint64 id = 0;
  qint64 bodyStart = 0;
  qint64 end = 0;
};

// A variable-length number at `at`: its width from the leading zeros of its first byte (at most
// `maxWidth`), with the width marker kept (an id) or taken away (a size, where all ones means unknown).
std::optional<std::pair<quint64, int>> readVideoVint(QIODevice &device, qint64 at, qint64 limit, int maxWidth, bool keepMarker,
                                                     bool &unknownSize) {
  const std::optional<QByteArray> firstByte = readExactVideoBytes(device, at, 1);
  if (!firstByte || at >= limit) return std::nullopt;
  const quint8 first = quint8(firstByte->at(0));
  if (first == 0) return std::nullopt;
  // 0x1A is 0001 1010 in binary: three leading zeros, so the number takes 4 bytes. A zero first
  // byte would give a width of 9, which is why it was refused above.
  const int width = std::countl_zero(first) + 1;
  if (width > maxWidth || limit - at < width) return std::nullopt;
  const std::optional<QByteArray> bytes = readExactVideoBytes(device, at, width);
  if (!bytes) return std::nullopt;
  quint64 value = bigEndianVideoNumber(*bytes, 0, width);
  if (!keepMarker) {
    // The marker takes one bit per byte of width, leaving seven for the value. The bytes 40 02
    // have width 2, so the mask is 0x3FFF and the value is 2. The single byte FF leaves 127, all
    // ones, and reads as unknown.
    const quint64 bits = quint64(7) * width;
    value &= (bits >= 64) ? std::numeric_limits<quint64>::max() : ((quint64(1) << bits) - 1);
    unknownSize = value == ((quint64(1) << bits) - 1);
  }
  return std::make_pair(value, width);
}

std::optional<VideoElement> readVideoElement(QIODevice &device, qint64 at, qint64 limit) {
  bool ignored = false;
  const auto id = readVideoVint(device, at, limit, 4, true, ignored);
  if (!id) return std::nullopt;
  bool unknown = false;
  const auto size = readVideoVint(device, at + id->second, limit, 8, false, unknown);
  if (!size) return std::nullopt;
  const qint64 bodyStart = at + id->second + size->second;
  // An element of unknown size (a live recording's Segment) runs to the end of its parent.
  const quint64 room = quint64(limit - bodyStart);
  // The subtraction for room cannot wrap: both numbers had to fit before limit, so bodyStart is at
  // most limit.
  if (!unknown && size->first > room) return std::nullopt;
  return VideoElement{id->first, bodyStart, unknown ? limit : bodyStart + qint64(size->first)};
}

std::optional<VideoElement> findVideoElement(QIODevice &device, qint64 from, qint64 limit, quint64 id, int &budget) {
  qint64 at = from;
  while (at < limit && budget-- > 0) {
    const std::optional<VideoElement> element = readVideoElement(device, at, limit);
    if (!element) return std::nullopt;
    if (element->id == id) return element;
    if (element->end <= at) return std::nullopt;
    at = element->end;
  }
  return std::nullopt;
}

std::optional<qint64> matroskaDurationMs(QIODevice &device) {
  int budget = kMaxVideoEntries;
  const qint64 fileEnd = device.size();
  const std::optional<VideoElement> header = readVideoElement(device, 0, fileEnd);
  if (!header || header->id != kEbmlHeaderId) return std::nullopt;
  const std::optional<VideoElement> segment = findVideoElement(device, header->end, fileEnd, kSegmentId, budget);
  if (!segment) return std::nullopt;
  const std::optional<VideoElement> info = findVideoElement(device, segment->bodyStart, segment->end, kInfoId, budget);
  if (!info) return std::nullopt;
  quint64 scaleNs = 1000000;  // the format's default: milliseconds
  std::optional<double> duration;
  qint64 at = info->bodyStart;
  // The scale and the duration may come in either order, so the whole Info is walked before
  // anything is computed. If one is repeated, the last value counts.
  while (at < info->end && budget-- > 0) {
    const std::optional<VideoElement> child = readVideoElement(device, at, info->end);
    if (!child) return std::nullopt;
    const qint64 width = child->end - child->bodyStart;
    if (child->id == kTimecodeScaleId) {
      if (width < 1 || width > 8) return std::nullopt;
      const std::optional<QByteArray> bytes = readExactVideoBytes(device, child->bodyStart, width);
      if (!bytes) return std::nullopt;
      scaleNs = bigEndianVideoNumber(*bytes, 0, int(width));
    } else if (child->id == kDurationId) {
      if (width != 4 && width != 8) return std::nullopt;
      const std::optional<QByteArray> bytes = readExactVideoBytes(device, child->bodyStart, width);
      if (!bytes) return std::nullopt;
      // The bits are gathered as an integer first, which makes the result independent of the
      // machine's byte order, and are then reinterpreted as a float or double rather than
      // converted.
      const quint64 raw = bigEndianVideoNumber(*bytes, 0, int(width));
      if (width == 4) {
        duration = double(std::bit_cast<float>(quint32(raw)));
      } else {
        duration = std::bit_cast<double>(raw);
      }
    }
    at = child->end;
  }
  // The scale has a default but the duration has none. The file's bits can also spell NaN or
  // infinity, which must be stopped before the rounding.
  if (!duration || scaleNs == 0 || !std::isfinite(*duration) || *duration < 0) return std::nullopt;
  // The duration counts ticks of scaleNs nanoseconds: 12500 ticks of 500000 ns give 6250 ms.
  const long double ms = (long double)*duration * (long double)scaleNs / 1000000.0L;
  if (ms > (long double)std::numeric_limits<qint64>::max()) return std::nullopt;
  return qint64(std::llround(ms));
}

}  // namespace video_duration_detail

std::optional<qint64> readVideoDurationMs(QIODevice &device) {
  using namespace video_duration_detail;
  // The walk needs size() and seek(), so a sequential device such as a socket is refused. Opening
  // the device is the caller's task.
  if (!device.isOpen() || !device.isReadable() || device.isSequential()) return std::nullopt;
  const std::optional<QByteArray> magic = readExactVideoBytes(device, 0, 4);
  if (!magic) return std::nullopt;
  if (bigEndianVideoNumber(*magic, 0, 4) == kEbmlHeaderId) return matroskaDurationMs(device);
  return mp4DurationMs(device);
}

std::optional<qint64> readVideoFileDurationMs(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The QFile closes itself when it goes out of scope.
  return readVideoDurationMs(file);
}

}  // namespace tavro
