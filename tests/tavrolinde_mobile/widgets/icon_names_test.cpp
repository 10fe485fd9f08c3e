// Every icon name the program's sources ask for by its text is one the bundled set holds: a name missing from
// the set draws nothing where the icon should be, and only a page that happens to be rendered would tell (the
// tests' message handler fails a test whose page asks for one). Names handed on through a variable are held by
// the renders; this reads the names written at the call.
#include "tavrolinde_shared/src/tokens/themed_icon.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavro::icon_names_test {
namespace {

// The first argument of each themedIcon( or themedPixmap( call in `source`, up to its comma at the call's own
// depth.
QStringList firstArguments(const QString &source) {
  static const QRegularExpression call(QStringLiteral(R"re(\bthemed(?:Icon|Pixmap)\()re"));
  QStringList arguments;
  for (auto it = call.globalMatch(source); it.hasNext();) {
    const qsizetype start = it.next().capturedEnd();
    int depth = 0;
    qsizetype at = start;
    bool inString = false;
    for (; at < source.size(); ++at) {
      const QChar c = source.at(at);
      if (inString) {
        if (c == QLatin1Char('\\')) ++at;
        else if (c == QLatin1Char('"')) inString = false;
        continue;
      }
      if (c == QLatin1Char('"')) inString = true;
      else if (c == QLatin1Char('(')) ++depth;
      else if (c == QLatin1Char(')')) {
        if (depth == 0) break;
        --depth;
      } else if (c == QLatin1Char(',') && depth == 0) {
        break;
      }
    }
    arguments.append(source.mid(start, at - start));
  }
  return arguments;
}

struct AskedName {
  QString name;
  QString file;
};

QList<AskedName> namesAskedBySources() {
  static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\("([^"]+)"\))re"));
  QList<AskedName> asked;
  const QString root = QStringLiteral(QT_TESTCASE_SOURCEDIR);
  for (const QString &folder : {QStringLiteral("/tavrolinde_mobile/src"), QStringLiteral("/tavrolinde_shared/src")}) {
    QDirIterator files(root + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      for (const QString &argument : firstArguments(QString::fromUtf8(file.readAll()))) {
        for (auto it = literal.globalMatch(argument); it.hasNext();) {
          asked.append({it.next().captured(1), path.mid(root.size() + 1)});
        }
      }
    }
  }
  return asked;
}

TEST(IconNames, TheArgumentReaderTakesTheNamesOfTheFirstArgumentOnly) {
  const QString source = QStringLiteral(
      "auto a = themedIcon(QStringLiteral(\"search\"), ColorToken::fg);\n"
      "auto b = themedPixmap(open ? QStringLiteral(\"chevron-up\") : QStringLiteral(\"chevron-down\"), ColorToken::fg, 16);\n"
      "auto c = themedIcon(iconFor(QStringLiteral(\"x,y\")), tokenOf(QStringLiteral(\"not-an-icon\")));\n");
  const QStringList arguments = firstArguments(source);
  ASSERT_EQ(arguments.size(), 3);
  EXPECT_EQ(arguments[0], QStringLiteral("QStringLiteral(\"search\")"));
  EXPECT_TRUE(arguments[1].contains(QStringLiteral("chevron-down")));
  EXPECT_FALSE(arguments[2].contains(QStringLiteral("not-an-icon")));
}

TEST(IconNames, EveryNameTheSourcesWriteAtTheCallIsBundled) {
  const QList<AskedName> asked = namesAskedBySources();
  ASSERT_GT(asked.size(), 100) << "the sources were not found under " << QT_TESTCASE_SOURCEDIR;
  QStringList missing;
  for (const AskedName &a : asked) {
    if (!hasBundledIcon(a.name)) missing.append(a.name + QStringLiteral(" (") + a.file + QLatin1Char(')'));
  }
  EXPECT_TRUE(missing.isEmpty()) << "icons the bundled set does not hold:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tavro::icon_names_test
