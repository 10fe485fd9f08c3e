// The census of the client's writes in docs/writes.md holds: every source file of the program that posts,
// puts, patches or deletes (a call of the API client that writes, or a raw request with a write method)
// has its row in the census with the number of such calls it makes, so a write added anywhere without
// being named in the census (with its key or why it needs none) fails here.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

namespace tavro {
namespace {

const QString kRoot = QStringLiteral(TAVRO_SOURCE_ROOT);

QString readText(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of a source without its comments: a whole-line comment, or the rest of a line after " // ".
QString withoutComments(const QString &source) {
  QStringList lines;
  for (const QString &line : source.split(QLatin1Char('\n'))) {
    if (line.trimmed().startsWith(QLatin1String("//"))) continue;
    lines.append(line.section(QStringLiteral(" // "), 0, 0));
  }
  return lines.join(QLatin1Char('\n'));
}

// How many writes a source makes: calls of the API client's writing operations, and the write methods it
// names for a raw request.
int writesIn(const QString &code) {
  static const QRegularExpression write(QStringLiteral(
      R"re(\b(postJson|patchJson|putJson|deleteJson|postBooking|patchBooking|putBooking|deleteBooking|sendBooking|postKept|sendKept)\s*\(|"(POST|PUT|PATCH|DELETE)")re"));
  int count = 0;
  for (auto match = write.globalMatch(code); match.hasNext(); match.next()) ++count;
  return count;
}

// Every source of the program with writes, by its path under tavrolinde_mobile/src (the API client's own
// definitions left out).
QMap<QString, int> writesOfTheProgram() {
  QMap<QString, int> found;
  const QDir base(kRoot + QStringLiteral("/tavrolinde_mobile/src"));
  for (const QString &folder : {QStringLiteral("/tavrolinde_mobile/src"), QStringLiteral("/tavrolinde_shared/src"), QStringLiteral("/platform")}) {
    QDirIterator it(kRoot + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString name = base.relativeFilePath(path);
      if (name == QLatin1String("net/api_client.cpp") || name == QLatin1String("net/api_client.h")) continue;
      const int count = writesIn(withoutComments(readText(path)));
      if (count > 0) found.insert(name, count);
    }
  }
  return found;
}

// The census rows of docs/writes.md: "| `<source>` | <writes> | ..." under its census heading.
QMap<QString, int> censusRows() {
  const QString page = readText(kRoot + QStringLiteral("/docs/writes.md"));
  const qsizetype start = page.indexOf(QStringLiteral("## Census of the client's writes"));
  QMap<QString, int> rows;
  if (start < 0) return rows;
  static const QRegularExpression row(QStringLiteral(R"(^\| `([^`]+)` \| (\d+) \|)"), QRegularExpression::MultilineOption);
  for (auto match = row.globalMatch(page.mid(start)); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    rows.insert(m.captured(1), m.captured(2).toInt());
  }
  return rows;
}

TEST(WritesCensus, EverySourceThatWritesIsCountedInTheCensus) {
  const QMap<QString, int> program = writesOfTheProgram();
  const QMap<QString, int> census = censusRows();
  ASSERT_FALSE(program.isEmpty()) << "no sources under " << kRoot.toStdString();
  ASSERT_FALSE(census.isEmpty()) << "docs/writes.md has no census";
  for (auto it = program.cbegin(); it != program.cend(); ++it) {
    EXPECT_TRUE(census.contains(it.key())) << it.key().toStdString() << " writes " << it.value()
                                           << " times and is not in the census of docs/writes.md";
    if (census.contains(it.key())) {
      EXPECT_EQ(census.value(it.key()), it.value())
          << it.key().toStdString() << ": a write was added or removed; name it in docs/writes.md with its key";
    }
  }
  for (auto it = census.cbegin(); it != census.cend(); ++it) {
    EXPECT_TRUE(program.contains(it.key())) << it.key().toStdString() << " is in the census but writes nothing (moved?)";
  }
}

// The counting itself, on small sources: a write named in a comment is not a write; a raw request's method is.
TEST(WritesCensus, TheCountSeesCallsAndRawMethodsButNotComments) {
  const struct {
    const char *source;
    int writes;
  } cases[] = {
      {"co_await api_->postKept(QStringLiteral(\"/api/sms/send\"), body);", 1},
      {"// api_->postJson(\"/api/x\") was here\nconst ApiResult a = co_await api_->getJson(path);", 0},
      {"request.method = QByteArrayLiteral(\"PATCH\");\nco_await api_->send(request);", 1},
      {"co_await api->deleteJson(path); // then postJson(...) again", 1},
      {"api_->putBooking(p, b, key); api_->sendBooking(r, key); api_->patchJson(p, b);", 3},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(writesIn(withoutComments(QString::fromLatin1(c.source))), c.writes) << c.source;
  }
}

}  // namespace
}  // namespace tavro
