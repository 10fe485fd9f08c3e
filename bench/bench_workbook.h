// A one-sheet XLSX workbook for the import benchmarks: the sheet data XML wrapped in the parts a spreadsheet
// program writes, zipped with minizip into `folder`.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <minizip/zip.h>

#include <stdexcept>
#include <utility>

namespace tavro::bench {

// Writes bench.xlsx into `folder`, reads it back and returns its bytes; the file itself stays
// there. `sheetData` goes between the sheetData tags as it stands, with no escaping, so it must
// already be well-formed row elements. Throws std::runtime_error when the archive can't be created
// or read back.
inline QByteArray benchWorkbook(const QString &folder, const QByteArray &sheetData) {
  const QByteArray sheet = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
                           sheetData + "</sheetData></worksheet>";
  // A reader finds the sheet by following these parts: the root relationships name
  // xl/workbook.xml, whose sheet asks for rId1, which the workbook's own relationships resolve to
  // worksheets/sheet1.xml. An entry renamed here must be renamed in the part that points to it
  // too.
  const QList<std::pair<const char *, QByteArray>> entries = {
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"S\" sheetId=\"1\" "
       "r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", sheet},
  };
  const QString path = QDir(folder).filePath(QStringLiteral("bench.xlsx"));
  QFile::remove(path);
  zipFile zip = zipOpen64(path.toUtf8().constData(), APPEND_STATUS_CREATE);
  if (!zip) throw std::runtime_error("zipOpen failed");
  for (const auto &[name, bytes] : entries) {
    // Zeroed, so no clock reading goes into the entries.
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1);
    zipWriteInFileInZip(zip, bytes.constData(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
  }
  // Closing writes the zip's central directory, so the file can be read as an archive only after
  // this.
  zipClose(zip, nullptr);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no workbook");
  return file.readAll();
}

}  // namespace tavro::bench
