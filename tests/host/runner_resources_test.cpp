// The files the runner's Windows resources are made of (windows_host/Tavrolinde.rc): windres takes any
// icon and any text, so their content is checked here.
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace tavro::host {
namespace {

// An unreadable file comes back as an empty array, the same as an empty one, so a test notices it
// through its own size or content checks.
QByteArray resourceFile(const char *name) {
  QFile file(QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/windows_host/resources")).filePath(QString::fromLatin1(name)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RunnerResources, TheIconHoldsFiveSizesIn32BitColour) {
  const QByteArray ico = resourceFile("app_icon.ico");
  ASSERT_GE(ico.size(), 6);
  const auto *bytes = reinterpret_cast<const uchar *>(ico.constData());
  EXPECT_EQ(qFromLittleEndian<quint16>(bytes + 2), 1) << "not an icon";
  const int count = qFromLittleEndian<quint16>(bytes + 4);
  ASSERT_EQ(count, 5);
  QList<int> sides;
  for (int i = 0; i < count; ++i) {
    // The 6-byte header is followed by 16-byte entries, so entry 2 starts at 6 + 32 = 38.
    const uchar *entry = bytes + 6 + 16 * i;
    // The side is stored in one byte, which cannot hold 256; the format writes that size as 0.
    const int side = entry[0] == 0 ? 256 : entry[0];
    sides.append(side);
    EXPECT_EQ(qFromLittleEndian<quint16>(entry + 6), 32) << side;
    const quint32 size = qFromLittleEndian<quint32>(entry + 8);
    const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
    // The sum is taken in 64 bits because two quint32 values could wrap: offset 0xFFFFFFFF with
    // size 2 would become 1 and pass.
    ASSERT_LE(qint64(offset) + size, ico.size()) << side;
    // Each image is a PNG of the side its entry names, with an alpha channel (colour type 6).
    const QByteArray image = ico.mid(offset, size);
    ASSERT_TRUE(image.startsWith("\x89PNG\r\n\x1a\n")) << side;
    // PNG numbers are big-endian, unlike the icon's. The 8-byte signature and the length and name
    // of the first chunk take 16 bytes; then come width, height, bit depth (byte 8 from here) and
    // colour type (byte 9).
    const auto *header = reinterpret_cast<const uchar *>(image.constData()) + 16;
    EXPECT_EQ(qFromBigEndian<quint32>(header), quint32(side));
    EXPECT_EQ(header[8], 8);
    EXPECT_EQ(header[9], 6);
  }
  EXPECT_EQ(sides, (QList<int>{256, 64, 48, 32, 16}));
}

TEST(RunnerResources, TheManifestAsksForNoElevationAndPerMonitorScaling) {
  const QString manifest = QString::fromUtf8(resourceFile("Tavrolinde.exe.manifest"));
  EXPECT_TRUE(manifest.contains(QStringLiteral(R"(level="asInvoker" uiAccess="false")")));
  EXPECT_TRUE(manifest.contains(QStringLiteral(">PerMonitorV2<")));
  EXPECT_TRUE(manifest.contains(QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")));
}

TEST(RunnerResources, TheDevelopmentUpdateKeyIsADsaPublicKeyInPem) {
  const QByteArray pem = resourceFile("update_key_dev.pem");
  const QList<QByteArray> lines = pem.trimmed().split('\n');
  EXPECT_EQ(lines.size(), 20);
  // The exact size also pins the line endings: CRLF would add one byte to each line.
  EXPECT_EQ(pem.size(), 1190);
  ASSERT_EQ(lines.first(), "-----BEGIN PUBLIC KEY-----");
  ASSERT_EQ(lines.last(), "-----END PUBLIC KEY-----");
  QByteArray base64;
  for (qsizetype i = 1; i + 1 < lines.size(); ++i) base64 += lines.at(i);
  // With this option a stray character yields an empty array instead of being skipped, so a
  // damaged key fails the search below.
  const QByteArray der = QByteArray::fromBase64(base64, QByteArray::AbortOnBase64DecodingErrors);
  // The algorithm identifier of DSA, 1.2.840.10040.4.1.
  EXPECT_TRUE(der.contains(QByteArray::fromHex("06072a8648ce380401")));
}

}  // namespace
}  // namespace tavro::host
