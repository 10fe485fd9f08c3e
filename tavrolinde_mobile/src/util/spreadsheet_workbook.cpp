// The XLSX side of the import table reader: the archive is read in memory with minizip, each part with
// QXmlStreamReader. The first sheet is the first <sheet> of the workbook part (found through the package
// relationships), never a guessed file name.
#include "tavrolinde_mobile/src/util/spreadsheet_table.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <cmath>
#include <cstring>
#include <string_view>

namespace tavro {

namespace spreadsheet_workbook_detail {
[[noreturn]] void failRead(const char *what) { throw ImportReadError(what); }

// minizip over bytes held in memory.
struct MemoryStream {
  // Borrowed, not copied: the byte array has to outlive the stream.
  const QByteArray *bytes = nullptr;
  // Stays between 0 and the size of the bytes, because memRead clips its count and memSeek refuses
  // targets outside.
  qint64 position = 0;
};

// The opaque pointer is the MemoryStream that MemoryArchive registers. Returning it makes it the
// stream the other callbacks receive; the file name is ignored, and write modes get null, which
// minizip takes as a failed open.
voidpf ZCALLBACK memOpen(voidpf opaque, const void *, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_WRITE) != 0) return nullptr;
  return opaque;
}
uLong ZCALLBACK memRead(voidpf, voidpf stream, void *buffer, uLong size) {
  auto *memory = static_cast<MemoryStream *>(stream);
  const qint64 available = memory->bytes->size() - memory->position;
  // Clipped to what is left, so a read across the end gives a short count and a read at the end
  // gives 0.
  const qint64 count = std::max<qint64>(0, std::min<qint64>(available, static_cast<qint64>(size)));
  if (count > 0) std::memcpy(buffer, memory->bytes->constData() + memory->position, static_cast<size_t>(count));
  memory->position += count;
  return static_cast<uLong>(count);
}
// Reports nothing written; memOpen already turns write modes away.
uLong ZCALLBACK memWrite(voidpf, voidpf, const void *, uLong) { return 0; }
ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream) { return static_cast<ZPOS64_T>(static_cast<MemoryStream *>(stream)->position); }
long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto *memory = static_cast<MemoryStream *>(stream);
  qint64 base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = memory->position;
  else if (origin == ZLIB_FILEFUNC_SEEK_END) base = memory->bytes->size();
  else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
  // A target equal to the size is allowed: minizip seeks to the end and asks memTell for the
  // position to learn how long the archive is.
  const qint64 target = base + static_cast<qint64>(offset);
  if (target < 0 || target > memory->bytes->size()) return -1;
  memory->position = target;
  return 0;
}
// Nothing to release here: the stream is a member of MemoryArchive and the bytes belong to its
// caller.
int ZCALLBACK memClose(voidpf, voidpf) { return 0; }
int ZCALLBACK memError(voidpf, voidpf) { return 0; }

// The end of the first `marker` at or after `from`, or `end` when there is none.
const char *pastMarker(const char *from, const char *end, std::string_view marker) {
  const std::string_view rest(from, static_cast<std::size_t>(end - from));
  const std::size_t found = rest.find(marker);
  // Giving `end` for a missing marker makes the scan in xmlDepthWithinLimit finish, as nothing is
  // left to look at.
  return found == std::string_view::npos ? end : from + found + marker.size();
}

// Whether no element of the part lies deeper than kMaxImportXmlDepth, counted over the raw text in one pass,
// before the reader opens it. Comments, CDATA and processing instructions are skipped; quoted attribute
// values may hold '>'. A document type declaration is refused outright: no workbook part has one, and its
// entities would expand into markup this count never sees. A part that is not well formed the reader refuses
// anyway.
bool xmlDepthWithinLimit(const QByteArray &xml) {
  const char *p = xml.constData();
  const char *const end = p + xml.size();
  int depth = 0;
  while (p < end) {
    p = static_cast<const char *>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
    // Steps past the '<', so p stands on the character that tells what kind of markup this is.
    if (!p || ++p == end) break;
    const std::string_view rest(p, static_cast<std::size_t>(end - p));
    if (*p == '?') {
      p = pastMarker(p, end, "?>");
    } else if (rest.starts_with("!--")) {
      // The search starts behind the opening "!--"; otherwise the dashes of "<!-->" would serve as
      // both the opening and the closing.
      p = pastMarker(p + 3, end, "-->");
    } else if (rest.starts_with("![CDATA[")) {
      p = pastMarker(p, end, "]]>");
    } else if (*p == '!') {
      // This test has to follow those for comments and CDATA, which begin with '!' as well and
      // would be refused here.
      return false;
    } else if (*p == '/') {
      --depth;
      p = pastMarker(p, end, ">");
    } else {
      // With the limit at 64, the 64th open element passes and a start tag inside it is refused,
      // even one that closes itself.
      if (++depth > kMaxImportXmlDepth) return false;
      char quote = 0;
      // Runs to the '>' that ends the tag. One inside quotes does not count: in <a b="x>y"> the
      // scan stops at the last character.
      for (; p < end; ++p) {
        if (quote) {
          if (*p == quote) quote = 0;
        } else if (*p == '"' || *p == '\'') {
          quote = *p;
        } else if (*p == '>') {
          break;
        }
      }
      // For <c r="A1"/> the character before '>' is the slash, so the count goes back down. In <a
      // b="/"> it is the quote, so the element stays open.
      if (p < end && p[-1] == '/') --depth;  // an empty element closes itself
    }
  }
  return true;
}

// Holds one open zip archive over borrowed bytes, which must live as long as the object. entry
// moves minizip's single current-file position, so entries are read one after another, each closed
// before the next is located. Copying is off because two objects would close the same handle.
class MemoryArchive {
 public:
  explicit MemoryArchive(const QByteArray &bytes) {
    stream_.bytes = &bytes;
    zlib_filefunc64_def functions{};
    functions.zopen64_file = memOpen;
    functions.zread_file = memRead;
    functions.zwrite_file = memWrite;
    functions.ztell64_file = memTell;
    functions.zseek64_file = memSeek;
    functions.zclose_file = memClose;
    functions.zerror_file = memError;
    functions.opaque = &stream_;
    // The name is a label that memOpen ignores; the bytes come through the opaque pointer.
    file_ = unzOpen2_64("workbook.xlsx", &functions);
    // When a constructor throws, the destructor does not run, but at this point there is no handle
    // to close.
    if (!file_) failRead("not a zip archive");
  }
  ~MemoryArchive() {
    if (file_) unzClose(file_);
  }
  MemoryArchive(const MemoryArchive &) = delete;
  MemoryArchive &operator=(const MemoryArchive &) = delete;

  // The inflated entry, none when the archive has no such entry. Inflation stops, and the reading fails,
  // once the output passes the cap: the declared size is not trusted.
  std::optional<QByteArray> entry(const QString &name) {
    // The 2 asks minizip to compare names without regard to case, so a part stored as
    // "XL/Workbook.xml" is found as well.
    if (unzLocateFile(file_, name.toUtf8().constData(), 2) != UNZ_OK) return std::nullopt;
    if (unzOpenCurrentFile(file_) != UNZ_OK) failRead("damaged archive entry");
    QByteArray out;
    char chunk[65536];
    for (;;) {
      // A negative result is an error and 0 is the end of the entry. Both throwing branches below
      // close the entry first, so the archive is not left with one open.
      const int read = unzReadCurrentFile(file_, chunk, sizeof chunk);
      if (read < 0) {
        unzCloseCurrentFile(file_);
        failRead("damaged archive entry");
      }
      if (read == 0) break;
      // Tested before appending, so `out` does not grow past the cap; an entry of exactly the cap
      // still passes.
      if (out.size() + read > kMaxImportEntryBytes) {
        unzCloseCurrentFile(file_);
        failRead("archive entry too large");
      }
      out.append(chunk, read);
    }
    // minizip compares the checksum when an entry that was read to its end is closed, so damaged
    // content can show up first in this result.
    if (unzCloseCurrentFile(file_) != UNZ_OK) failRead("damaged archive entry");
    // Done for each entry here, so the parsers below receive parts that already passed the depth
    // count.
    if (!xmlDepthWithinLimit(out)) failRead("workbook part nested too deep");
    return out;
  }

 private:
  // minizip keeps a pointer to this member, so it must stay at the same address while file_ is
  // open.
  MemoryStream stream_;
  unzFile file_ = nullptr;
};

// Call this after each reading loop: atEnd is also true once the reader has hit an error, so
// without the check a part cut off halfway would pass for a shorter complete one.
void checkXml(const QXmlStreamReader &xml) {
  if (xml.hasError()) failRead("malformed workbook part");
}

struct Relationship {
  QString type;
  QString target;
};

// The part a relationship points at, from the folder of the part that holds the relationships.
QString resolvePart(const QString &folder, const QString &target) {
  // Entry names in the archive have no leading slash: "/xl/styles.xml" becomes "xl/styles.xml". A
  // relative target starts at the folder: "xl" and "worksheets/sheet1.xml" give
  // "xl/worksheets/sheet1.xml", and cleanPath folds any ".." steps.
  if (target.startsWith(QLatin1Char('/'))) return QDir::cleanPath(target.mid(1));
  return QDir::cleanPath(folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
}

QString folderOf(const QString &part) {
  const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : part.left(slash);
}

// Puts the "_rels" folder beside the part: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels",
// and a part at the root, "workbook.xml", gives "_rels/workbook.xml.rels".
QString relsPartFor(const QString &part) {
  const QString folder = folderOf(part);
  const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
  return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

QHash<QString, Relationship> readRelationships(const QByteArray &xmlBytes) {
  QHash<QString, Relationship> relationships;
  QXmlStreamReader xml(xmlBytes);
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")) {
      const QXmlStreamAttributes attributes = xml.attributes();
      // Keyed by Id, which is how a sheet names its part. A repeated Id keeps the later entry, and
      // a missing attribute is stored as an empty string.
      relationships.insert(attributes.value(QLatin1String("Id")).toString(),
                           Relationship{attributes.value(QLatin1String("Type")).toString(),
                                        attributes.value(QLatin1String("Target")).toString()});
    }
  }
  checkXml(xml);
  return relationships;
}

// Compares the end of the type because the transitional and strict forms of the format use
// different URI prefixes with the same last segment. If several relationships match, the hash's
// unspecified order decides which is returned.
std::optional<QString> targetOfType(const QHash<QString, Relationship> &relationships, QLatin1String typeSuffix) {
  for (const Relationship &relationship : relationships) {
    if (relationship.type.endsWith(typeSuffix)) return relationship.target;
  }
  return std::nullopt;
}

// The text of a shared or inline string: plain <t>, or every run's <t> joined; phonetic runs left out. No
// longer than a cell may be.
QString readStringItem(QXmlStreamReader &xml) {
  QString text;
  // The reader already stands on the start tag of the string item, hence 1. The loop ends on that
  // element's own end tag, so the caller goes on right behind it.
  int depth = 1;
  int phonetic = 0;
  while (depth > 0 && !xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (xml.name() == QLatin1String("t")) {
        // readElementText also consumes the closing tag, which is why this branch leaves depth
        // alone. The text of a phonetic run must still be read to get past it, but is not added.
        const QString part = xml.readElementText();
        if (phonetic == 0) text += part;
        // Tested on the joined text, so many short runs cannot add up to more than one cell may
        // hold.
        if (text.size() > kMaxImportCellChars) throw ImportLimitError(ImportLimit::cellLength);
        continue;
      }
      if (xml.name() == QLatin1String("rPh")) ++phonetic;
      ++depth;
    } else if (token == QXmlStreamReader::EndElement) {
      if (xml.name() == QLatin1String("rPh")) --phonetic;
      --depth;
    }
  }
  checkXml(xml);
  return text;
}

QStringList readSharedStrings(const QByteArray &xmlBytes) {
  QStringList strings;
  qsizetype chars = 0;
  QXmlStreamReader xml(xmlBytes);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("si")) continue;
    if (strings.size() >= kMaxImportSharedStrings) throw ImportLimitError(ImportLimit::sharedStrings);
    QString text = readStringItem(xml);
    chars += text.size();
    if (chars > kMaxImportSharedStringChars) throw ImportLimitError(ImportLimit::sharedStringChars);
    // Empty strings are stored too: cells refer to their text by position, and leaving one out
    // would shift all the later ones.
    strings.append(std::move(text));
  }
  checkXml(xml);
  return strings;
}

enum class DateFormatKind { none, date, dateTime, time };

// What a number format shows: a date, a date and a time, a time of day, or none of them. Quoted texts,
// escaped characters, colours and locale tags are not format letters; elapsed-time brackets ([h], [mm],
// [ss]) are time.
DateFormatKind classifyFormatCode(const QString &code) {
  QString letters;
  bool elapsed = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    // The sections of a format code are split by semicolons; the first one decides, so "yyyy;@" is
    // a date.
    if (c == QLatin1Char(';')) break;
    if (c == QLatin1Char('"')) {
      const qsizetype close = code.indexOf(QLatin1Char('"'), i + 1);
      if (close < 0) break;
      i = close;
      continue;
    }
    // A backslash shows the next character as it is, '_' leaves a gap of its width and '*' repeats
    // it. The next character is therefore no format letter and is skipped.
    if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('[')) {
      const qsizetype close = code.indexOf(QLatin1Char(']'), i + 1);
      if (close < 0) break;
      const QString inner = code.mid(i + 1, close - i - 1).toLower();
      if (!inner.isEmpty() && (inner[0] == QLatin1Char('h') || inner[0] == QLatin1Char('m') || inner[0] == QLatin1Char('s'))) {
        elapsed = true;
      }
      i = close;
      continue;
    }
    letters += c.toLower();
  }
  // Taken out before the search for "m", or the m of AM/PM would be taken for a month or minutes.
  letters.replace(QLatin1String("am/pm"), QLatin1String(" ")).replace(QLatin1String("a/p"), QLatin1String(" "));
  bool date = letters.contains(QLatin1Char('y')) || letters.contains(QLatin1Char('d'));
  bool time = elapsed || letters.contains(QLatin1Char('h')) || letters.contains(QLatin1Char('s'));
  // "m" is minutes right after an hour or right before seconds, months otherwise.
  for (qsizetype i = 0; i < letters.size(); ++i) {
    if (letters[i] != QLatin1Char('m')) continue;
    // In "yyyy-mm-dd hh:mm:ss" the first run has y before and d after it, so it is months; the
    // second follows h, so it is minutes, and the format is a date and a time. In "mm:ss" the s
    // behind the run makes it minutes.
    qsizetype run = i;
    while (run < letters.size() && letters[run] == QLatin1Char('m')) ++run;
    qsizetype before = i - 1;
    while (before >= 0 && !letters[before].isLetter()) --before;
    qsizetype after = run;
    while (after < letters.size() && !letters[after].isLetter()) ++after;
    const bool minutes = (before >= 0 && letters[before] == QLatin1Char('h')) ||
                         (after < letters.size() && letters[after] == QLatin1Char('s'));
    if (minutes) time = true;
    else date = true;
    // Continues behind the whole run, so "mmmm" is judged once.
    i = run - 1;
  }
  if (date && time) return DateFormatKind::dateTime;
  if (date) return DateFormatKind::date;
  if (time) return DateFormatKind::time;
  return DateFormatKind::none;
}

// Serves ids for which the styles part gives no format code of its own: 14 is a date, 22 a date
// and a time. An id outside these ranges leaves the number a plain number.
DateFormatKind builtInFormatKind(int id) {
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58)) {
    return DateFormatKind::date;
  }
  if ((id >= 18 && id <= 21) || id == 32 || id == 33 || (id >= 45 && id <= 47)) return DateFormatKind::time;
  if (id == 22) return DateFormatKind::dateTime;
  return DateFormatKind::none;
}

// The date kind of each cell style (the index a cell's "s" names).
QList<DateFormatKind> readStyleKinds(const QByteArray &xmlBytes) {
  // Filled in the same pass that uses it. This works because the styles part lists its number
  // formats ahead of the cell styles.
  QHash<int, QString> customFormats;
  QList<DateFormatKind> kinds;
  QXmlStreamReader xml(xmlBytes);
  // xf elements also occur in the cellStyleXfs list. Counting those would shift the positions, and
  // a cell's "s" would then point at the wrong style.
  bool inCellXfs = false;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (xml.name() == QLatin1String("numFmt")) {
        customFormats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                             xml.attributes().value(QLatin1String("formatCode")).toString());
      } else if (xml.name() == QLatin1String("cellXfs")) {
        inCellXfs = true;
      } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
        const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
        const auto custom = customFormats.constFind(id);
        // A code from the file takes precedence over the built-in meaning of the same id.
        kinds.append(custom != customFormats.constEnd() ? classifyFormatCode(*custom) : builtInFormatKind(id));
      }
    } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs")) {
      inCellXfs = false;
    }
  }
  checkXml(xml);
  return kinds;
}

// Column from a reference such as "AB12": 0 for A. -1 without letters.
int columnOfReference(QStringView reference) {
  int column = 0;
  qsizetype i = 0;
  for (; i < reference.size(); ++i) {
    const QChar c = reference[i].toUpper();
    if (c < QLatin1Char('A') || c > QLatin1Char('Z')) break;
    // Base 26 with digits from 1 to 26: for "AB12", A gives 1, B gives 1 * 26 + 2 = 28, the digit
    // 1 stops the loop, and the result is column 27.
    column = column * 26 + (c.unicode() - 'A' + 1);
    // Checked after each letter, so a long run of letters ends here before the int can overflow.
    if (column > 16384) failRead("cell reference out of range");
  }
  return i == 0 ? -1 : column - 1;
}

// What cells refer to by index, plus the date system. It has to be filled before the sheet is
// read, because readCell looks texts and styles up at once.
struct WorkbookContext {
  QStringList sharedStrings;
  QList<DateFormatKind> styleKinds;
  bool date1904 = false;
};

// A spreadsheet serial date as milliseconds since the epoch. In the 1900 system day 60 is the 29th of
// February 1900, a day that never was; it reads as the 28th, and the days before it are one day later than
// the plain count from 1899-12-30 gives.
qint64 serialToEpochMillis(double serial, bool date1904) {
  constexpr qint64 kDay = 86400000;
  // Rounding the whole serial to milliseconds first lets a fraction just short of 1 carry into the
  // next day instead of giving a time of 24:00.
  const qint64 total = std::llround(serial * static_cast<double>(kDay));
  // Rounds down for negative serials too: -1 ms gives day -1 and 86399999 ms into it, so inDay
  // stays between 0 and one day less a millisecond.
  qint64 days = total >= 0 ? total / kDay : -((-total + kDay - 1) / kDay);
  const qint64 inDay = total - days * kDay;
  QDate base;
  if (date1904) {
    base = QDate(1904, 1, 1);
  } else if (days >= 61) {
    base = QDate(1899, 12, 30);
  } else if (days == 60) {
    base = QDate(1899, 12, 31);
    days = 59;
  } else {
    base = QDate(1899, 12, 31);
  }
  const QDate date = base.addDays(days);
  return QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() + inDay;
}

WorkbookCell numberCell(const QString &value, int style, const WorkbookContext &context) {
  WorkbookCell cell;
  // Judged by the text, not the value: "5" is a whole number, while "5.0" and "5E0" go on as
  // floating numbers.
  const bool whole = !value.contains(QLatin1Char('.')) && !value.contains(QLatin1Char('e')) && !value.contains(QLatin1Char('E'));
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) failRead("unreadable number cell");
  const DateFormatKind kind = style >= 0 && style < context.styleKinds.size() ? context.styleKinds.at(style) : DateFormatKind::none;
  // The bound keeps the milliseconds near 2.6e14, far inside a qint64. A larger or non-finite
  // number stays a number even under a date style.
  if (kind != DateFormatKind::none && std::isfinite(number) && std::fabs(number) < 3e6) {
    const qint64 millis = serialToEpochMillis(number, context.date1904);
    if (kind == DateFormatKind::time) {
      constexpr qint64 kDay = 86400000;
      // The remainder is negative for moments before 1970, where the low serials of plain times
      // fall; adding a day and reducing again brings it into 0 to 86399999.
      qint64 inDay = ((millis % kDay) + kDay) % kDay;
      // Rounded to the nearest second, as cellString shows no fraction. 23:59:59.6 rounds to 86400
      // seconds, which the remainder turns into 00:00:00, still a valid time of day.
      inDay = ((inDay + 500) / 1000 % 86400) * 1000;
      cell.kind = WorkbookCell::Kind::timeOfDay;
      cell.millis = inDay;
    } else if (kind == DateFormatKind::date) {
      cell.kind = WorkbookCell::Kind::date;
      // Drops the time part, so a date-styled 45000.75 reads as midnight of that day.
      cell.millis = QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC).date().startOfDay(Qt::UTC).toMSecsSinceEpoch();
    } else {
      cell.kind = WorkbookCell::Kind::dateTime;
      cell.millis = millis;
    }
    return cell;
  }
  if (whole) {
    // Digits beyond the range of a qint64 fail here and fall through to the floating number.
    const qint64 integer = value.toLongLong(&ok);
    if (ok) {
      cell.kind = WorkbookCell::Kind::wholeNumber;
      cell.whole = integer;
      return cell;
    }
  }
  cell.kind = WorkbookCell::Kind::floatingNumber;
  cell.floating = number;
  return cell;
}

WorkbookCell isoDateCell(const QString &value) {
  WorkbookCell cell;
  QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
  if (!parsed.isValid()) {
    const QDate date = QDate::fromString(value, Qt::ISODate);
    if (!date.isValid()) {
      // Text that parses as neither form stays text; an unreadable number cell, by contrast, fails
      // the file.
      cell.kind = WorkbookCell::Kind::text;
      cell.text = value;
      return cell;
    }
    cell.kind = WorkbookCell::Kind::date;
    cell.millis = date.startOfDay(Qt::UTC).toMSecsSinceEpoch();
    return cell;
  }
  // Without an offset the time is read as UTC with its digits unchanged, so 10:00 stays 10:00
  // whatever the device's time zone. A value with its own offset is left as parsed.
  if (parsed.timeSpec() == Qt::LocalTime) parsed.setTimeSpec(Qt::UTC);
  cell.kind = WorkbookCell::Kind::dateTime;
  cell.millis = parsed.toMSecsSinceEpoch();
  return cell;
}

// One <c>: its type, style, cached value or inline string. A formula cell gives its cached value.
WorkbookCell readCell(QXmlStreamReader &xml, const WorkbookContext &context) {
  // Taken before the loop, because the reader's attributes change with the next token.
  const QXmlStreamAttributes attributes = xml.attributes();
  const QString type = attributes.value(QLatin1String("t")).toString();
  const int style = attributes.hasAttribute(QLatin1String("s")) ? attributes.value(QLatin1String("s")).toInt() : 0;
  std::optional<QString> value;
  std::optional<QString> inlineText;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) break;
    if (token != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("v")) {
      value = xml.readElementText();
    } else if (xml.name() == QLatin1String("is")) {
      inlineText = readStringItem(xml);
    } else {
      // Skips the formula among others, together with anything nested in it.
      xml.skipCurrentElement();
    }
  }
  checkXml(xml);
  WorkbookCell cell;
  if (type == QLatin1String("inlineStr")) {
    cell.kind = WorkbookCell::Kind::text;
    cell.text = inlineText.value_or(QString());
    return cell;
  }
  // A cell with a style but no value has kind none, which cellString turns into an empty text.
  if (!value) return cell;
  if (type == QLatin1String("s")) {
    bool ok = false;
    const int index = value->trimmed().toInt(&ok);
    // Also the end for a workbook whose shared strings part is absent: the list is then empty and
    // no index fits.
    if (!ok || index < 0 || index >= context.sharedStrings.size()) failRead("shared string out of range");
    cell.kind = WorkbookCell::Kind::text;
    cell.text = context.sharedStrings.at(index);
  } else if (type == QLatin1String("b")) {
    cell.kind = WorkbookCell::Kind::boolean;
    cell.boolean = value->trimmed() == QLatin1String("1") || value->trimmed() == QLatin1String("true");
  } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
    // Shared and inline texts were measured in readStringItem; these come straight from the value
    // and are measured here.
    if (value->size() > kMaxImportCellChars) throw ImportLimitError(ImportLimit::cellLength);
    cell.kind = WorkbookCell::Kind::text;
    cell.text = *value;
  } else if (type == QLatin1String("d")) {
    cell = isoDateCell(value->trimmed());
  } else {
    const QString number = value->trimmed();
    // A value of white space alone counts as an empty cell rather than an unreadable number.
    if (number.isEmpty()) return cell;
    cell = numberCell(number, style, context);
  }
  return cell;
}

void readSheetInto(const QByteArray &xmlBytes, const WorkbookContext &context, ImportTable &table) {
  QXmlStreamReader xml(xmlBytes);
  qint64 rows = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("row")) continue;
    // Counts blank rows as well, since each costs reading time even though it does not reach the
    // table.
    if (++rows > kMaxImportSheetRows) failRead("more rows than a sheet holds");
    // A row past the kept ones is only counted: its filled cells tell whether it is blank, without the
    // empty ones between them, and only the leading columns the table's row check reads keep their places.
    const bool keep = table.keepsNextRow();
    QStringList cells;
    int next = 0;
    while (!xml.atEnd()) {
      const QXmlStreamReader::TokenType token = xml.readNext();
      if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row")) break;
      if (token != QXmlStreamReader::StartElement) continue;
      if (xml.name() != QLatin1String("c")) {
        xml.skipCurrentElement();
        continue;
      }
      int column = columnOfReference(xml.attributes().value(QLatin1String("r")));
      // A cell without a reference goes right after the previous one: behind C5 it takes column D.
      if (column < 0) column = next;
      // Cells without a reference each take the next column: the sheet's own width bounds them too.
      if (column >= kMaxImportColumns) throw ImportLimitError(ImportLimit::columns);
      const QString text = cellString(readCell(xml, context));
      next = column + 1;
      if (!keep && column >= table.countedWidth()) {
        if (!text.isEmpty()) cells.append(text);
        continue;
      }
      while (cells.size() < column) cells.append(QString());
      // A reference that goes back to an earlier column, or repeats one, overwrites what is there.
      // Otherwise the padding above has made the list exactly as long as the column's index, so
      // appending puts the text in its place.
      if (column < cells.size()) cells[column] = text;
      else cells.append(text);
    }
    bool empty = true;
    for (const QString &cell : cells) empty = empty && cell.isEmpty();
    // Leaving empty rows out here also lets the first row with content become the header.
    if (!empty) table.addRow(std::move(cells));
  }
  checkXml(xml);
}

// Where the workbook's parts are, and its first sheet read into the table.
bool readWorkbookInto(const QByteArray &bytes, ImportTable &table) {
  MemoryArchive archive(bytes);
  // The usual place, kept when the package relationships are absent or name no main document.
  QString workbookPart = QStringLiteral("xl/workbook.xml");
  if (const std::optional<QByteArray> rootRels = archive.entry(QStringLiteral("_rels/.rels"))) {
    if (const auto target = targetOfType(readRelationships(*rootRels), QLatin1String("/officeDocument"))) {
      workbookPart = resolvePart(QString(), *target);
    }
  }
  const std::optional<QByteArray> workbook = archive.entry(workbookPart);
  if (!workbook) failRead("no workbook part");

  WorkbookContext context;
  std::optional<QString> firstSheetId;
  {
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QLatin1String("workbookPr")) {
        const QString flag = xml.attributes().value(QLatin1String("date1904")).toString().toLower();
        context.date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
      } else if (xml.name() == QLatin1String("sheet") && !firstSheetId) {
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
          // The relationship id is the "id" attribute with a namespace. Any namespace is accepted,
          // so the prefix and the variant of the format do not matter.
          if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty()) firstSheetId = attribute.value().toString();
        }
        if (!firstSheetId) failRead("sheet without relationship");
      }
    }
    checkXml(xml);
  }
  // Reached before anything is added, so the table is untouched when the answer is false.
  if (!firstSheetId) return false;

  const std::optional<QByteArray> workbookRels = archive.entry(relsPartFor(workbookPart));
  if (!workbookRels) failRead("workbook without relationships");
  const QHash<QString, Relationship> relationships = readRelationships(*workbookRels);
  const QString folder = folderOf(workbookPart);
  const auto sheet = relationships.constFind(*firstSheetId);
  if (sheet == relationships.constEnd()) failRead("first sheet not found");

  // Shared strings and styles are optional. Without styles, date cells come out as plain numbers.
  if (const auto target = targetOfType(relationships, QLatin1String("/sharedStrings"))) {
    if (const auto part = archive.entry(resolvePart(folder, *target))) context.sharedStrings = readSharedStrings(*part);
  }
  if (const auto target = targetOfType(relationships, QLatin1String("/styles"))) {
    if (const auto part = archive.entry(resolvePart(folder, *target))) context.styleKinds = readStyleKinds(*part);
  }
  const std::optional<QByteArray> sheetXml = archive.entry(resolvePart(folder, sheet->target));
  if (!sheetXml) failRead("first sheet part missing");
  // Rows go into the table as they are read, so when this throws, the table may already hold some
  // of them.
  readSheetInto(*sheetXml, context, table);
  return true;
}

}  // namespace spreadsheet_workbook_detail

bool readWorkbookTable(const QByteArray &bytes, ImportTable &table) {
  return spreadsheet_workbook_detail::readWorkbookInto(bytes, table);
}

}  // namespace tavro
