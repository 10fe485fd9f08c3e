// The census of views: every view the program's sources define is shown by some gallery render, or kept in
// tests/support/views_kept.txt (states: states_kept.txt) with the reason it cannot be shown here. Three kinds
// are counted:
// - view classes: a widget class named as a page, screen, sheet, dialog, gate or banner;
// - panels: each call that opens a sheet or dialog of the kit (showAppModalSheet and its kin), which also
//   counts the sheets a function builds in place from plain widgets; a panel is named "<file>:<function>"
//   (with "#2"… for a function's later calls);
// - page states: the object names the sources give a page's loading, empty, failed, offline or skeleton view.
// The gallery's renders write what they show beside their pictures (render_checks.h); this reads them once
// every other suite has run (ctest runs it last, with TAVRO_VIEW_CENSUS=1), so alone it skips.
#include "tests/support/render_checks.h"
#include "tests/support/screen_rig.h"

#include "tavrolinde_mobile/src/screens/branches/branch_detail_screen.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_shared/src/widgets/shown_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdio>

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

// Each file of the program's sources, by its path from the sources' root, with its text.
QHash<QString, QString> sourceFiles() {
  QHash<QString, QString> texts;
  const QString root = QStringLiteral(QT_TESTCASE_SOURCEDIR);
  for (const QString &folder : {QStringLiteral("/tavrolinde_mobile/src"), QStringLiteral("/tavrolinde_shared/src")}) {
    QDirIterator files(root + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) texts.insert(path.mid(root.size() + 1), QString::fromUtf8(file.readAll()));
    }
  }
  return texts;
}

SourceClasses classesOfTheSources() {
  static const QRegularExpression declared(
      QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:[\w]+::)*(\w+))"));
  QHash<QString, QString> baseOf;
  QHash<QString, QString> fileOf;
  const QHash<QString, QString> texts = sourceFiles();
  for (auto file = texts.cbegin(); file != texts.cend(); ++file) {
    for (auto it = declared.globalMatch(file.value()); it.hasNext();) {
      const auto match = it.next();
      baseOf.insert(match.captured(1), match.captured(2));
      fileOf.insert(match.captured(1), file.key());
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


// The path of a source file from the sources' root, whatever folder the build named it from.
QString sourcePath(const QString &path) {
  for (const QLatin1String folder : {QLatin1String("tavrolinde_mobile/src/"), QLatin1String("tavrolinde_shared/src/")}) {
    const qsizetype at = path.lastIndexOf(folder);
    if (at >= 0) return path.mid(at);
  }
  return path;
}

// The calls of `text` that open a panel of the kit, by their line ("<file>:<line>", as the kit records the call
// that opened a panel): each named "<file>:<function>", the function being the one whose definition starts on
// the last line at the left margin before it, "#2"… for its later calls. The kit's own header is no call.
void panelsOfTheFile(const QString &file, const QString &text, QHash<QString, QString> &panels) {
  static const QRegularExpression opener(QStringLiteral(R"(\b(?:showAppModalSheet|showAdaptiveDraggableSheet|showAppTopPanel)\s*<)"));
  static const QRegularExpression definition(
      QStringLiteral(R"(^(?!namespace\b|class\b|struct\b|enum\b|union\b|template\b|using\b|typedef\b|static_assert\b)[A-Za-z_].*?([A-Za-z_~][\w:~]*)\s*\()"));
  if (file.endsWith(QLatin1String("/adaptive_modal.h"))) return;
  const QStringList lines = text.split(QLatin1Char('\n'));
  QString function;
  QHash<QString, int> callsOf;
  for (int i = 0; i < lines.size(); ++i) {
    const QString &line = lines[i];
    if (const auto defined = definition.match(line); defined.hasMatch()) function = defined.captured(1);
    const qsizetype comment = line.indexOf(QLatin1String("//"));
    const auto call = opener.match(line);
    if (!call.hasMatch() || (comment >= 0 && comment < call.capturedStart())) continue;
    const int nth = ++callsOf[function];
    const QString name = file + QLatin1Char(':') + function + (nth > 1 ? QStringLiteral("#%1").arg(nth) : QString());
    panels.insert(QStringLiteral("%1:%2").arg(file).arg(i + 1), name);
  }
}

// Every call of the sources that opens a panel: "<file>:<line>" → its name.
QHash<QString, QString> panelsOfTheSources() {
  QHash<QString, QString> panels;
  const QHash<QString, QString> files = sourceFiles();
  for (auto it = files.cbegin(); it != files.cend(); ++it) panelsOfTheFile(it.key(), it.value(), panels);
  return panels;
}

// Every page state the sources name: its object name → the file that names it.
QHash<QString, QString> statesOfTheSources() {
  static const QRegularExpression literal(QStringLiteral(R"re("([a-z0-9-]+)")re"));
  QHash<QString, QString> states;
  const QHash<QString, QString> files = sourceFiles();
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    for (auto match = literal.globalMatch(it.value()); match.hasNext();) {
      const QString name = match.next().captured(1);
      if (pageStateName().match(name).hasMatch() && !states.contains(name)) states.insert(name, it.key());
    }
  }
  return states;
}

// The states of the views one file declares: each value of an enumeration named as a state or a mode
// ("…State", "…Mode", "Shown"), as "<Owner>:<value>" → the file; the owner is the class the enumeration is
// declared in, or the enumeration itself where it stands at the namespace's level.
void viewStatesOfTheFile(const QString &file, const QString &text, QHash<QString, QString> &states) {
  static const QRegularExpression enumeration(
      QStringLiteral(R"(^([ \t]*)enum\s+class\s+(\w*(?:State|Mode|Shown))\b[^{;]*\{([^}]*)\})"),
      QRegularExpression::MultilineOption);
  static const QRegularExpression classLine(QStringLiteral(R"(^class\s+(\w+)\b[^;]*$)"), QRegularExpression::MultilineOption);
  static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*)"));
  for (auto it = enumeration.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    QString owner = match.captured(2);
    if (!match.captured(1).isEmpty()) {
      // Nested: the class whose definition opens last before it at the left margin.
      for (auto c = classLine.globalMatch(text.left(match.capturedStart())); c.hasNext();) owner = c.next().captured(1);
    }
    QString body = match.captured(3);
    body.remove(comment);
    for (QString value : body.split(QLatin1Char(','))) {
      value = value.section(QLatin1Char('='), 0, 0).trimmed();
      if (!value.isEmpty()) states.insert(owner + QLatin1Char(':') + value, file);
    }
  }
}

// Every state of a view the sources declare, from the folders of the views.
QHash<QString, QString> viewStatesOfTheSources() {
  QHash<QString, QString> states;
  const QHash<QString, QString> files = sourceFiles();
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    if (it.key().startsWith(QLatin1String("tavrolinde_mobile/src/screens/")) ||
        it.key().startsWith(QLatin1String("tavrolinde_mobile/src/widgets/"))) {
      viewStatesOfTheFile(it.key(), it.value(), states);
    }
  }
  return states;
}

// The lines every render of the gallery wrote: the classes it showed, "panel <file>:<line>", "state <name>".
QSet<QString> whatTheGalleryShowed() {
  QSet<QString> shown;
  QDirIterator files(QFileInfo(galleryPath(QStringLiteral("census"), false, Brightness::light)).absolutePath(),
                     {QStringLiteral("*.classes")}, QDir::Files);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QString entry = line.trimmed();
      shown.insert(entry.startsWith(QLatin1String("panel ")) ? QStringLiteral("panel ") + sourcePath(entry.mid(6)) : entry);
    }
  }
  return shown;
}

// A kept list of tests/support: name → reason.
QHash<QString, QString> keptList(const QString &fileName) {
  QHash<QString, QString> kept;
  QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/tests/support/") + fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return kept;
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('\t'))) continue;
    kept.insert(line.section(QLatin1Char('\t'), 0, 0).trimmed(), line.section(QLatin1Char('\t'), 1).trimmed());
  }
  return kept;
}

// One kind of view counted: the views of the sources (name → where), which of them the gallery showed, and
// the kept list of that kind.
struct Census {
  QString kind;
  QHash<QString, QString> inSources;
  QSet<QString> shown;
  QHash<QString, QString> kept;
};

// The rendered count of the kind.
int expectEveryViewShownOrKept(const Census &census) {
  QStringList missing;
  QStringList keptButShown;
  QStringList keptGone;
  int rendered = 0;
  for (auto it = census.inSources.cbegin(); it != census.inSources.cend(); ++it) {
    if (census.shown.contains(it.key())) {
      ++rendered;
      if (census.kept.contains(it.key())) keptButShown.append(it.key());
    } else if (!census.kept.contains(it.key())) {
      missing.append(QStringLiteral("%1 (%2)").arg(it.key(), it.value()));
    }
  }
  for (auto it = census.kept.cbegin(); it != census.kept.cend(); ++it) {
    if (!census.inSources.contains(it.key())) keptGone.append(it.key());
  }
  missing.sort();
  keptButShown.sort();
  keptGone.sort();
  const std::string kind = census.kind.toStdString();
  std::printf("view census, %s: %lld in the sources, %d rendered, %lld kept with a reason, %lld missing\n", kind.c_str(),
              static_cast<long long>(census.inSources.size()), rendered,
              static_cast<long long>(census.inSources.size() - rendered - missing.size()),
              static_cast<long long>(missing.size()));
  EXPECT_TRUE(missing.isEmpty()) << kind << " no render shows:\n" << missing.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(keptButShown.isEmpty()) << kind << " kept as not shown, but a render shows them:\n"
                                      << keptButShown.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(keptGone.isEmpty()) << kind << " kept, but the sources have no such view:\n"
                                  << keptGone.join(QLatin1Char('\n')).toStdString();
  return rendered;
}

// The narrowest width each class of the program was drawn at over the whole gallery.
QHash<QString, int> narrowestWidths(const QSet<QString> &shownLines) {
  QHash<QString, int> narrowest;
  for (const QString &line : shownLines) {
    if (!line.startsWith(QLatin1String("width "))) continue;
    const QString cls = line.section(QLatin1Char(' '), 1, 1);
    const int width = line.section(QLatin1Char(' '), 2, 2).toInt();
    narrowest[cls] = narrowest.contains(cls) ? std::min(narrowest[cls], width) : width;
  }
  return narrowest;
}

// The views whose host gives them less room than a window does, each with the narrowest width the host
// allows (view_widths.txt: "Class<TAB>pixels<TAB>where that width comes from"): each must be drawn at that width
// or narrower somewhere in the gallery. The count of those that are.
int expectEveryViewDrawnAtItsNarrowest(const QHash<QString, int> &drawn) {
  QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/tests/support/view_widths.txt"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList tooWide;
  int listed = 0;
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('#')) || line.count(QLatin1Char('\t')) < 2) continue;
    ++listed;
    const QString cls = line.section(QLatin1Char('\t'), 0, 0).trimmed();
    const int narrowest = line.section(QLatin1Char('\t'), 1, 1).trimmed().toInt();
    if (!drawn.contains(cls)) {
      tooWide.append(QStringLiteral("%1: never drawn").arg(cls));
    } else if (drawn.value(cls) > narrowest) {
      tooWide.append(QStringLiteral("%1: drawn %2 px wide at the narrowest, its host allows %3").arg(cls).arg(drawn.value(cls)).arg(narrowest));
    }
  }
  std::printf("view census, widths: %lld classes drawn, %d views with a narrowest width of their host, %lld not drawn at it\n",
              static_cast<long long>(drawn.size()), listed, static_cast<long long>(tooWide.size()));
  EXPECT_TRUE(tooWide.isEmpty()) << "views not drawn at the narrowest width their host gives them:\n"
                                 << tooWide.join(QLatin1Char('\n')).toStdString();
  return listed - static_cast<int>(tooWide.size());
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

TEST(ViewCensus, NamesEachCallThatOpensAPanelByItsFunction) {
  const QString text = QStringLiteral(
      "// showAppModalSheet<int>(this, ...) in a comment opens nothing\n"
      "QCoro::Task<void> DevicesScreen::openActions(QWidget *context) {\n"
      "  co_await showAppModalSheet<int>(\n"
      "      context, [](ModalRoute<int> &) { return nullptr; });\n"
      "  if (more) co_await showAdaptiveDraggableSheet<int>(context, build);  // a second sheet\n"
      "}\n"
      "\n"
      "QCoro::Task<std::optional<BranchPick>> showBranchPickSheet(QWidget *context,\n"
      "                                                           ProviderContainer &container) {\n"
      "  return showAppTopPanel<BranchPick>(context, build, 320, 48);\n"
      "}\n");
  QHash<QString, QString> panels;
  panelsOfTheFile(QStringLiteral("tavrolinde_mobile/src/screens/x.cpp"), text, panels);
  const QHash<QString, QString> expected = {
      {QStringLiteral("tavrolinde_mobile/src/screens/x.cpp:3"), QStringLiteral("tavrolinde_mobile/src/screens/x.cpp:DevicesScreen::openActions")},
      {QStringLiteral("tavrolinde_mobile/src/screens/x.cpp:5"), QStringLiteral("tavrolinde_mobile/src/screens/x.cpp:DevicesScreen::openActions#2")},
      {QStringLiteral("tavrolinde_mobile/src/screens/x.cpp:10"), QStringLiteral("tavrolinde_mobile/src/screens/x.cpp:showBranchPickSheet")},
  };
  EXPECT_EQ(panels, expected);
  EXPECT_EQ(sourcePath(QStringLiteral("/work/any/tavrolinde_mobile/src/screens/x.cpp:3")), QStringLiteral("tavrolinde_mobile/src/screens/x.cpp:3"));
}

TEST(ViewCensus, ListsEachValueOfAViewsStateOrModeByItsOwner) {
  const QString text = QStringLiteral(
      "namespace tavro {\n"
      "enum class BranchExpiryState { none, ok = 2, soon, expired };\n"
      "enum class Fit { cover, contain };  // no state: not counted\n"
      "class QLabel;\n"
      "class VersionPolicyGate final : public QWidget {\n"
      "  Q_OBJECT\n"
      " public:\n"
      "  enum class Shown {\n"
      "    page,    // the page alone\n"
      "    banner,\n"
      "    required,\n"
      "  };\n"
      "  Q_ENUM(Shown)\n"
      "};\n"
      "class SaleRefundScreen : public QWidget {\n"
      "  enum class Mode : int { full, partial };\n"
      "};\n"
      "}\n");
  QHash<QString, QString> states;
  viewStatesOfTheFile(QStringLiteral("x.h"), text, states);
  QStringList found = states.keys();
  found.sort();
  EXPECT_EQ(found, (QStringList{QStringLiteral("BranchExpiryState:expired"), QStringLiteral("BranchExpiryState:none"),
                                QStringLiteral("BranchExpiryState:ok"), QStringLiteral("BranchExpiryState:soon"),
                                QStringLiteral("SaleRefundScreen:full"), QStringLiteral("SaleRefundScreen:partial"),
                                QStringLiteral("VersionPolicyGate:banner"), QStringLiteral("VersionPolicyGate:page"),
                                QStringLiteral("VersionPolicyGate:required")}));
}

// A state a view reports of itself (an enumeration of a namespace of its own) is read as "<Enum>:<value>", the
// value it holds now, from shown widgets only.
TEST(ViewCensus, ReadsTheStateAViewReportsOfItself) {
  QWidget window;
  auto *rows = new QWidget(&window);
  markShownState(rows, ListState::failed);
  auto *licence = new QWidget(&window);
  markShownState(licence, BranchExpiryState::soon);
  auto *hidden = new QWidget(&window);
  markShownState(hidden, BranchExpiryState::expired);
  hidden->hide();
  EXPECT_EQ(shownViewStatesBelow(&window), (QStringList{QStringLiteral("state BranchExpiryState:soon"), QStringLiteral("state ListState:failed")}));
  markShownState(rows, ListState::rows);
  EXPECT_TRUE(shownViewStatesBelow(&window).contains(QStringLiteral("state ListState:rows"))) << "the state shown before was kept";
  EXPECT_FALSE(shownViewStatesBelow(&window).contains(QStringLiteral("state ListState:failed")));
}

TEST(ViewCensus, EveryViewHasARenderOrAKeptReason) {
  if (qEnvironmentVariableIntValue("TAVRO_VIEW_CENSUS") != 1) GTEST_SKIP() << "run by ctest after the gallery";
  const QSet<QString> shownLines = whatTheGalleryShowed();
  ASSERT_FALSE(shownLines.isEmpty()) << "the gallery wrote no census of its renders";
  const QHash<QString, QString> kept = keptList(QStringLiteral("views_kept.txt"));

  // A view shows as the class it is and as each class of the program it derives from (a base without a
  // meta-object of its own is not in a render's list).
  Census classes{QStringLiteral("view classes"), viewClassesOfTheSources(), {}, {}};
  const SourceClasses sources = classesOfTheSources();
  for (const QString &name : shownLines) {
    for (QString cls = name; !cls.isEmpty() && !classes.shown.contains(cls); cls = sources.baseOf.value(cls)) {
      classes.shown.insert(cls);
    }
  }

  Census panels{QStringLiteral("panels"), {}, {}, {}};
  const QHash<QString, QString> calls = panelsOfTheSources();
  for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
    panels.inSources.insert(it.value(), it.key());
    if (shownLines.contains(QStringLiteral("panel ") + it.key())) panels.shown.insert(it.value());
  }

  for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
    (it.key().contains(QLatin1Char('/')) ? panels.kept : classes.kept).insert(it.key(), it.value());
  }

  Census states{QStringLiteral("page states"), statesOfTheSources(), {}, keptList(QStringLiteral("states_kept.txt"))};
  // A page state is an object name; a view's state is "<Class>:<value>".
  Census viewStates{QStringLiteral("view states"), viewStatesOfTheSources(), {}, keptList(QStringLiteral("view_states_kept.txt"))};
  for (const QString &line : shownLines) {
    if (!line.startsWith(QLatin1String("state "))) continue;
    (line.contains(QLatin1Char(':')) ? viewStates : states).shown.insert(line.mid(6));
  }

  const int views = expectEveryViewShownOrKept(classes) + expectEveryViewShownOrKept(panels);
  const int shownStates = expectEveryViewShownOrKept(states) + expectEveryViewShownOrKept(viewStates);
  const int widths = expectEveryViewDrawnAtItsNarrowest(narrowestWidths(shownLines));
  std::printf("view census, rendered: %d views (classes and panels) x %d states (page and view) x %d narrowest widths of a host\n",
              views, shownStates, widths);
}

}  // namespace
}  // namespace tavro::test
