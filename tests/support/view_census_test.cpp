// The census of views: every view class the program's sources define (a page, screen, sheet, dialog, gate or
// banner: a widget class named so) is shown by some gallery render, or kept in tests/support/views_kept.txt with
// the reason it cannot be shown here. The gallery's renders write the classes they show beside their pictures
// (render_checks.h); this reads them once every other suite has run (ctest runs it last, with
// TAVRO_VIEW_CENSUS=1), so alone it skips.
#include "tests/support/screen_rig.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

// The toolkit's widget classes a view of the program derives from.
const QSet<QString> &toolkitWidgets() {
  static const QSet<QString> names = {
      QStringLiteral("QWidget"),      QStringLiteral("QFrame"),         QStringLiteral("QDialog"),
      QStringLiteral("QScrollArea"),  QStringLiteral("QAbstractScrollArea"), QStringLiteral("QStackedWidget"),
      QStringLiteral("QMainWindow"),  QStringLiteral("QLabel"),         QStringLiteral("QAbstractButton"),
      QStringLiteral("QPushButton"),  QStringLiteral("QToolButton"),    QStringLiteral("QPlainTextEdit"),
      QStringLiteral("QTextEdit"),    QStringLiteral("QTabWidget"),     QStringLiteral("QSplitter"),
      QStringLiteral("QListWidget"),  QStringLiteral("QTableWidget"),   QStringLiteral("QListView"),
  };
  return names;
}

// What names a class as a view rather than a part of one.
bool viewName(const QString &name) {
  static const QRegularExpression ending(QStringLiteral("(Page|Screen|Sheet|Dialog|Gate|Banner)$"));
  return ending.match(name).hasMatch();
}

struct SourceClasses {
  QHash<QString, QString> baseOf;  // class → the class it derives from
  QHash<QString, QString> fileOf;  // class → the file that defines it
};

SourceClasses classesOfTheSources() {
  static const QRegularExpression declared(
      QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:[\w]+::)*(\w+))"));
  QHash<QString, QString> baseOf;
  QHash<QString, QString> fileOf;
  const QString root = QStringLiteral(QT_TESTCASE_SOURCEDIR);
  for (const QString &folder : {QStringLiteral("/tavrolinde_mobile/src"), QStringLiteral("/tavrolinde_shared/src")}) {
    QDirIterator files(root + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString source = QString::fromUtf8(file.readAll());
      for (auto it = declared.globalMatch(source); it.hasNext();) {
        const auto match = it.next();
        baseOf.insert(match.captured(1), match.captured(2));
        fileOf.insert(match.captured(1), path.mid(root.size() + 1));
      }
    }
  }
  return {baseOf, fileOf};
}

// Every widget class the sources define whose name makes it a view, with the file that defines it.
QHash<QString, QString> viewClassesOfTheSources() {
  const auto [baseOf, fileOf] = classesOfTheSources();
  QHash<QString, QString> views;
  for (auto it = baseOf.cbegin(); it != baseOf.cend(); ++it) {
    if (!viewName(it.key())) continue;
    QString base = it.value();
    for (int depth = 0; depth < 16 && baseOf.contains(base); ++depth) base = baseOf.value(base);
    if (toolkitWidgets().contains(base)) views.insert(it.key(), fileOf.value(it.key()));
  }
  return views;
}

// The classes every render of the gallery showed.
QSet<QString> classesTheGalleryShowed() {
  QSet<QString> shown;
  QDirIterator files(QFileInfo(galleryPath(QStringLiteral("census"), false, Brightness::light)).absolutePath(),
                     {QStringLiteral("*.classes")}, QDir::Files);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      shown.insert(line.trimmed());
    }
  }
  return shown;
}

// tests/support/views_kept.txt: class → reason.
QHash<QString, QString> keptViews() {
  QHash<QString, QString> kept;
  QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/tests/support/views_kept.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return kept;
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('\t'))) continue;
    kept.insert(line.section(QLatin1Char('\t'), 0, 0).trimmed(), line.section(QLatin1Char('\t'), 1).trimmed());
  }
  return kept;
}

TEST(ViewCensus, FindsTheViewClassesOfTheSources) {
  const QHash<QString, QString> views = viewClassesOfTheSources();
  struct Case {
    const char *name;
    bool view;
  };
  const Case cases[] = {
      {"LoginScreen", true},       // a page, straight on a toolkit widget
      {"TwoFactorScreen", true},   // defined in a private header
      {"ModalOverlay", false},     // the barrier every sheet opens in, not a view of its own
      {"ButtonSpinner", false},    // a part of a control
      {"CashierPerformanceScreen", true},  // through a report page of the program's own
  };
  for (const Case &c : cases) EXPECT_EQ(views.contains(QString::fromLatin1(c.name)), c.view) << c.name;
}

TEST(ViewCensus, EveryViewClassHasARenderOrAKeptReason) {
  if (qEnvironmentVariableIntValue("TAVRO_VIEW_CENSUS") != 1) GTEST_SKIP() << "run by ctest after the gallery";
  const QHash<QString, QString> views = viewClassesOfTheSources();
  // A view shows as the class it is and as each class of the program it derives from (a base without a
  // meta-object of its own is not in a render's list).
  QSet<QString> shown = classesTheGalleryShowed();
  const SourceClasses sources = classesOfTheSources();
  for (const QString &name : QSet<QString>(shown)) {
    QString base = sources.baseOf.value(name);
    for (int depth = 0; depth < 16 && !base.isEmpty(); ++depth, base = sources.baseOf.value(base)) shown.insert(base);
  }
  const QHash<QString, QString> kept = keptViews();
  ASSERT_FALSE(shown.isEmpty()) << "the gallery wrote no census of its renders";
  QStringList missing;
  QStringList keptButShown;
  int rendered = 0;
  for (auto it = views.cbegin(); it != views.cend(); ++it) {
    if (shown.contains(it.key())) {
      ++rendered;
      if (kept.contains(it.key())) keptButShown.append(it.key());
    } else if (!kept.contains(it.key())) {
      missing.append(QStringLiteral("%1 (%2)").arg(it.key(), it.value()));
    }
  }
  QStringList keptGone;
  for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
    if (!views.contains(it.key())) keptGone.append(it.key());
  }
  missing.sort();
  keptButShown.sort();
  keptGone.sort();
  std::printf("view census: %lld view classes in the sources, %d rendered, %lld kept with a reason, %lld missing\n",
              static_cast<long long>(views.size()), rendered, static_cast<long long>(kept.size()),
              static_cast<long long>(missing.size()));
  EXPECT_TRUE(missing.isEmpty()) << "view classes no render shows:\n" << missing.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(keptButShown.isEmpty()) << "kept as not shown, but a render shows them:\n"
                                      << keptButShown.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(keptGone.isEmpty()) << "kept, but the sources define no such view:\n" << keptGone.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tavro::test
