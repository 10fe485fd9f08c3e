/*
 * Builds xlsx and zip archives as files in the caller's folder and hands their bytes back. One
 * path lets libxlsxwriter save a workbook that a callback fills. The other joins XML strings into
 * workbook parts and deflates them with minizip. The oversized workbook reuses the second path for
 * its small parts, then reopens a copy of that archive to stream the large sheet in. Each path
 * closes the archive before reading it back, and the files stay in the folder for the caller to
 * remove.
 */
#include "tests/support/xlsx_fixture.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <xlsxwriter.h>
#include <minizip/zip.h>

#include <stdexcept>

namespace tavro::test {

namespace xlsx_fixture_detail {

// A fresh UUID for each file keeps several fixtures in one folder apart; bombXlsx relies on this,
// as it makes two .zip files there. The folder must already exist, because the path is only
// joined.
QString freshPath(const QString &folder, const char *suffix) {
  return QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1String(suffix));
}

QByteArray readAll(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("fixture file missing");
  return file.readAll();
}

}  // namespace xlsx_fixture_detail

QByteArray writeXlsx(const QString &folder, const std::function<void(lxw_workbook *)> &fill) {
  const QString path = xlsx_fixture_detail::freshPath(folder, ".xlsx");
  // The UTF-8 bytes need a named variable, so that the pointer passed on stays valid.
  const QByteArray name = path.toUtf8();
  lxw_workbook *workbook = workbook_new(name.constData());
  if (!workbook) throw std::runtime_error("workbook_new failed");
  fill(workbook);
  // Closing is what writes the file and frees the workbook, so `fill` must not close it and the
  // bytes can be read only afterwards.
  if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("workbook_close failed");
  return xlsx_fixture_detail::readAll(path);
}

QByteArray zipEntries(const QString &folder, const QList<std::pair<QString, QByteArray>> &entries) {
  const QString path = xlsx_fixture_detail::freshPath(folder, ".zip");
  const QByteArray name = path.toUtf8();
  zipFile zip = zipOpen64(name.constData(), APPEND_STATUS_CREATE);
  if (!zip) throw std::runtime_error("zipOpen failed");
  for (const auto &[entry, bytes] : entries) {
    zip_fileinfo info{};
    const QByteArray entryName = entry.toUtf8();
    // The `||` chain stops at the first step that fails, so nothing is written to an entry that
    // did not open. The last argument turns on zip64 for the entry.
    if (zipOpenNewFileInZip64(zip, entryName.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_BEST_SPEED, 1) != ZIP_OK ||
        zipWriteInFileInZip(zip, bytes.constData(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK) {
      zipClose(zip, nullptr);
      throw std::runtime_error("zip write failed");
    }
  }
  zipClose(zip, nullptr);
  return xlsx_fixture_detail::readAll(path);
}

// `sheetData` goes in as it stands, without escaping, so the caller passes finished row and cell
// XML.
QByteArray worksheetXml(const QString &sheetData) {
  return QByteArrayLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>") +
         sheetData.toUtf8() + QByteArrayLiteral("</sheetData></worksheet>");
}

QByteArray HandXlsx::zip(const QString &folder) const {
  QByteArray workbook =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  // The spreadsheet schema wants workbookPr ahead of sheets, so this must be added first.
  if (date1904) workbook += "<workbookPr date1904=\"1\"/>";
  workbook += "<sheets>";
  QByteArray rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  QList<std::pair<QString, QByteArray>> entries;
  for (int i = 0; i < sheets.size(); ++i) {
    // The first sheet gets sheetId 1 but relationship rId10, so a reader has to follow r:id
    // through the rels to find the part.
    const QByteArray id = "rId" + QByteArray::number(i + 10);
    workbook += "<sheet name=\"" + sheets[i].name.toUtf8() + "\" sheetId=\"" + QByteArray::number(i + 1) + "\" r:id=\"" + id + "\"/>";
    rels += "<Relationship Id=\"" + id +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/" +
            sheets[i].file.toUtf8() + "\"/>";
    // Without the part, the workbook and the rels still name the sheet, which gives a dangling
    // reference until someone appends the entry.
    if (withSheetParts) entries.append({QStringLiteral("xl/worksheets/") + sheets[i].file, sheets[i].xml});
  }
  workbook += "</sheets></workbook>";
  // The relationship and its part are added together or not at all.
  if (!sharedStringsXml.isEmpty()) {
    rels += "<Relationship Id=\"rIdS\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/>";
    entries.append({QStringLiteral("xl/sharedStrings.xml"), sharedStringsXml});
  }
  if (!stylesXml.isEmpty()) {
    rels += "<Relationship Id=\"rIdT\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/>";
    entries.append({QStringLiteral("xl/styles.xml"), stylesXml});
  }
  rels += "</Relationships>";
  const QByteArray rootRels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"xl/workbook.xml\"/></Relationships>";
  // Each prepend goes to the front, so the archive starts with _rels/.rels, then the workbook,
  // then its rels, then the sheets.
  entries.prepend({QStringLiteral("xl/_rels/workbook.xml.rels"), rels});
  entries.prepend({QStringLiteral("xl/workbook.xml"), workbook});
  entries.prepend({QStringLiteral("_rels/.rels"), rootRels});
  return zipEntries(folder, entries);
}

QByteArray bombXlsx(const QString &folder, qint64 sheetBytes) {
  HandXlsx book;
  // The file name must match the entry name opened below, or the relationship would point at
  // nothing.
  book.sheets = {{QStringLiteral("S"), QStringLiteral("big.xml"), QByteArray()}};
  book.withSheetParts = false;
  // The archive without the sheet, then the sheet streamed in: the padding is never held in memory here.
  const QString path = xlsx_fixture_detail::freshPath(folder, ".zip");
  {
    // The inner block closes the file, and so flushes it, before minizip opens the same path.
    const QByteArray base = book.zip(folder);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(base) != base.size()) throw std::runtime_error("bomb base");
  }
  const QByteArray name = path.toUtf8();
  // This mode adds an entry to an existing archive instead of starting a new one.
  zipFile zip = zipOpen64(name.constData(), APPEND_STATUS_ADDINZIP);
  if (!zip) throw std::runtime_error("zipOpen failed");
  zip_fileinfo info{};
  if (zipOpenNewFileInZip64(zip, "xl/worksheets/big.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_SPEED,
                            1) != ZIP_OK) {
    throw std::runtime_error("zip entry failed");
  }
  // With the closing tags cut off, the padding falls inside the open sheetData element.
  const QByteArray head = worksheetXml(QString()).replace("</sheetData></worksheet>", "");
  zipWriteInFileInZip(zip, head.constData(), static_cast<unsigned>(head.size()));
  const QByteArray chunk(1 << 20, ' ');
  // Padding goes out in whole chunks of 1 MiB. For 3 MiB asked, three chunks follow the head, so
  // the sheet ends up larger by the head's length.
  for (qint64 written = head.size(); written < sheetBytes; written += chunk.size()) {
    zipWriteInFileInZip(zip, chunk.constData(), static_cast<unsigned>(chunk.size()));
  }
  zipCloseFileInZip(zip);
  zipClose(zip, nullptr);
  return xlsx_fixture_detail::readAll(path);
}

}  // namespace tavro::test
