// The consent video's length read from its container: MP4/MOV movie headers of both versions and WebM
// Segment Info with its scale, built byte by byte here; files cut short, boxes and elements that claim more
// than they hold, and headers without a usable length give no answer; and the desktop's probe reads a
// file on disk.
#include "tavrolinde_mobile/src/hardware/video_duration.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

namespace tavro::video_duration_test {

QByteArray be(quint64 value, int width) {
  QByteArray out(width, '\0');
  for (int i = width - 1; i >= 0; --i, value >>= 8) out[i] = char(value & 0xFF);
  return out;
}

QByteArray box(const char *type, const QByteArray &body) { return be(8 + body.size(), 4) + QByteArray(type, 4) + body; }

// A movie header: version 0 (32-bit duration) or 1 (64-bit), then the rest of the box's usual fields.
QByteArray mvhd(int version, quint64 timescale, quint64 duration) {
  QByteArray body = be(quint64(version) << 24, 4);
  const int times = version == 1 ? 8 : 4;
  body += be(0, times) + be(0, times) + be(timescale, 4) + be(duration, times);
  body += QByteArray(80, '\0');  // rate, volume, matrix, next track id
  return box("mvhd", body);
}

QByteArray mp4(const QByteArray &moovBody) {
  return box("ftyp", QByteArray("isom\0\0\0\0isommp41", 16)) + box("mdat", QByteArray(100, 'x')) + box("moov", moovBody);
}

// EBML: a one-byte size form for small bodies, an id written as its bytes.
QByteArray element(quint64 id, const QByteArray &body) {
  QByteArray idBytes;
  for (quint64 v = id; v; v >>= 8) idBytes.prepend(char(v & 0xFF));
  return idBytes + QByteArray(1, char(0x80 | body.size())) + body;
}

QByteArray webm(const QByteArray &infoBody, bool unknownSegmentSize = false) {
  const QByteArray header = element(0x1A45DFA3, element(0x4282, "webm"));
  const QByteArray info = element(0x1549A966, infoBody);
  const QByteArray segmentBody = element(0x114D9B74, QByteArray(4, '\0')) + info + element(0x1F43B675, QByteArray(20, 'c'));
  const QByteArray size = unknownSegmentSize ? QByteArray("\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8) : (QByteArray("\x01", 1) + be(segmentBody.size(), 7));
  return header + QByteArray("\x18\x53\x80\x67", 4) + size + segmentBody;
}

QByteArray floatBytes(double value, int width) {
  return width == 4 ? be(std::bit_cast<quint32>(float(value)), 4) : be(std::bit_cast<quint64>(value), 8);
}

std::optional<qint64> durationOf(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return readVideoDurationMs(buffer);
}

TEST(VideoDuration, MovieHeadersOfBothVersionsGiveTheirLength) {
  struct Case {
    const char *name;
    QByteArray bytes;
    std::optional<qint64> ms;
  };
  const QByteArray wideThenMoov = box("wide", {}) + box("mdat", QByteArray(10, 'x')) + box("moov", box("trak", QByteArray(30, 't')) + mvhd(0, 600, 18000));
  // A 64-bit size form on the media box before the movie box.
  const QByteArray largeMdat = be(1, 4) + QByteArray("mdat", 4) + be(16 + 50, 8) + QByteArray(50, 'x');
  const Case cases[] = {
      {"v0 at 1000 per second", mp4(mvhd(0, 1000, 30500)), 30500},
      {"v1 at 90000 per second", mp4(mvhd(1, 90000, 90000ull * 45)), 45000},
      {"mov with other boxes first", wideThenMoov, 30000},
      {"large-size media box", box("ftyp", QByteArray(8, 'q')) + largeMdat + box("moov", mvhd(0, 48000, 48000 * 20)), 20000},
      {"no movie box", box("ftyp", QByteArray(8, 'q')) + box("mdat", QByteArray(40, 'x')), std::nullopt},
      {"timescale 0", mp4(mvhd(0, 0, 30000)), std::nullopt},
      {"unknown duration", mp4(mvhd(0, 1000, 0xFFFFFFFFu)), std::nullopt},
      {"version 2", mp4(mvhd(2, 1000, 30000)), std::nullopt},
      {"not a video", QByteArray("just some text in a file called clip.mp4"), std::nullopt},
      {"empty", QByteArray(), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(durationOf(c.bytes), c.ms);
  }
}

TEST(VideoDuration, TruncatedOrLyingBoxesGiveNoAnswer) {
  const QByteArray good = mp4(mvhd(0, 1000, 30000));
  ASSERT_EQ(durationOf(good), 30000);
  // Cut anywhere inside the movie box: the box claims more than is there.
  for (const qsizetype cut : {good.size() - 1, good.size() - 60, good.size() - 100, qsizetype(30)}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(durationOf(good.left(cut)), std::nullopt);
  }
  // A media box claiming gigabytes the file does not hold, in the 32- and 64-bit forms.
  QByteArray lyingMdat = box("ftyp", QByteArray(8, 'q')) + be(0xFFFFFF00u, 4) + QByteArray("mdat", 4) + box("moov", mvhd(0, 1000, 30000));
  EXPECT_EQ(durationOf(lyingMdat), std::nullopt);
  QByteArray lyingLarge = be(1, 4) + QByteArray("mdat", 4) + be(0x7FFFFFFFFFFFFFFFull, 8) + box("moov", mvhd(0, 1000, 30000));
  EXPECT_EQ(durationOf(lyingLarge), std::nullopt);
  // A movie header larger than its movie box, and one too small for its fields.
  QByteArray bigHeader = box("moov", be(200, 4) + QByteArray("mvhd", 4) + mvhd(0, 1000, 30000).mid(8));
  EXPECT_EQ(durationOf(box("ftyp", QByteArray(8, 'q')) + bigHeader), std::nullopt);
  EXPECT_EQ(durationOf(mp4(box("mvhd", be(0, 4) + be(0, 4) + be(0, 4)))), std::nullopt);
  // Sizes below a box's own header.
  EXPECT_EQ(durationOf(be(4, 4) + QByteArray("ftyp", 4) + box("moov", mvhd(0, 1000, 30000))), std::nullopt);
}

TEST(VideoDuration, WebmInfoGivesItsDurationInItsScale) {
  struct Case {
    const char *name;
    QByteArray bytes;
    std::optional<qint64> ms;
  };
  const QByteArray scale = element(0x2AD7B1, be(1000000, 3));
  const Case cases[] = {
      {"double, default scale", webm(element(0x4489, floatBytes(30500.0, 8))), 30500},
      {"float, stated scale", webm(scale + element(0x4489, floatBytes(42000.0, 4))), 42000},
      {"microsecond scale", webm(element(0x2AD7B1, be(1000, 2)) + element(0x4489, floatBytes(20000000.0, 8))), 20000},
      {"live recording, unknown segment size", webm(element(0x4489, floatBytes(16000.0, 8)), true), 16000},
      {"no duration", webm(scale), std::nullopt},
      {"negative duration", webm(element(0x4489, floatBytes(-5.0, 8))), std::nullopt},
      {"not a number", webm(element(0x4489, floatBytes(std::numeric_limits<double>::quiet_NaN(), 8))), std::nullopt},
      {"duration of 3 bytes", webm(element(0x4489, QByteArray(3, '\x01'))), std::nullopt},
      {"scale of 0", webm(element(0x2AD7B1, be(0, 1)) + element(0x4489, floatBytes(30000.0, 8))), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(durationOf(c.bytes), c.ms);
  }
}

TEST(VideoDuration, TruncatedOrLyingWebmElementsGiveNoAnswer) {
  const QByteArray good = webm(element(0x4489, floatBytes(30000.0, 8)));
  ASSERT_EQ(durationOf(good), 30000);
  // Cut inside the Info: the Segment claims more than the file holds.
  const qsizetype infoAt = good.indexOf(QByteArray("\x15\x49\xA9\x66", 4));
  ASSERT_GT(infoAt, 0);
  for (const qsizetype cut : {infoAt + 3, infoAt + 8, good.size() - 1}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(durationOf(good.left(cut)), std::nullopt);
  }
  // The Info claims more than its Segment holds.
  QByteArray lyingInfo = good;
  lyingInfo[infoAt + 4] = char(0x80 | 0x7E);
  EXPECT_EQ(durationOf(lyingInfo), std::nullopt);
  // A header with a zero first byte (no width) and one whose element claims the whole address space.
  EXPECT_EQ(durationOf(QByteArray("\x1A\x45\xDF\xA3\x00\x00", 6)), std::nullopt);
  EXPECT_EQ(durationOf(QByteArray("\x1A\x45\xDF\xA3\x01\x7F\xFF\xFF\xFF\xFF\xFF\xF0", 12)), std::nullopt);
}

TEST(VideoDuration, TheDesktopProbeReadsTheFileOnDisk) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto write = [&](const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  };
  EXPECT_EQ(defaultDurationProbe(write(QStringLiteral("ok.mp4"), mp4(mvhd(0, 1000, 30000)))), 30000);
  EXPECT_EQ(defaultDurationProbe(write(QStringLiteral("ok.webm"), webm(element(0x4489, floatBytes(16000.0, 8))))), 16000);
  EXPECT_EQ(defaultDurationProbe(write(QStringLiteral("cut.mov"), mp4(mvhd(0, 1000, 30000)).left(150))), std::nullopt);
  EXPECT_EQ(defaultDurationProbe(dir.filePath(QStringLiteral("missing.mp4"))), std::nullopt);
}

}  // namespace tavro::video_duration_test
