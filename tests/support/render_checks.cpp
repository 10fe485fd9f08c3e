#include "tests/support/render_checks.h"

#include "tavrolinde_shared/src/widgets/ascii_digits.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/dark_render_check.h"
#include "tests/support/screen_rig.h"
#include "tests/support/switch_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSizePolicy>
#include <QSet>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tavro::test {
namespace {

QString describe(const QWidget *widget) {
  QString name = widget->objectName();
  if (name.isEmpty()) name = QString::fromLatin1(widget->metaObject()->className());
  const QString text = drawnTextOf(widget);
  return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text.left(40));
}

// Whether a person sees any of `widget` in `window`: shown, not scrolled away, not covered whole.
bool seenIn(QWidget *window, QWidget *widget) {
  return widget->isVisibleTo(window) && !widget->visibleRegion().isEmpty();
}

// A scroll view's own parts (its viewport, bars, corner) and the content it scrolls may be wider than their
// frame: that is what the view is for.
bool scrolledOrScrollPart(const QWidget *widget) {
  const QWidget *parent = widget->parentWidget();
  if (!parent) return true;
  if (qobject_cast<const QScrollBar *>(widget)) return true;
  if (qobject_cast<const QAbstractScrollArea *>(parent)) return true;
  if (const QWidget *grand = parent->parentWidget()) {
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(grand)) {
      if (area->viewport() == parent) return true;
    }
  }
  // The toolkit's composite controls lay their own parts out (a drop-down's line, a tab bar's scroll buttons).
  if (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QTabBar *>(parent) ||
      qobject_cast<const QLineEdit *>(parent)) {
    return true;
  }
  return false;
}

// The narrowest a layout may make `widget`: its minimum size hint where its policy lets it shrink, else its size
// hint (a button's policy, Minimum, keeps it at its preferred width); an explicit minimum width either way.
int leastWidth(const QWidget *widget) {
  const QSizePolicy::Policy policy = widget->sizePolicy().horizontalPolicy();
  const int hinted = (policy & QSizePolicy::ShrinkFlag) ? widget->minimumSizeHint().width() : widget->sizeHint().width();
  return std::max(widget->minimumWidth(), hinted);
}

// Below `content` (wider than the `viewport` that shows it), what makes it so: followed down through the widgets
// that cross the view's right edge at their least width, the first that keeps more width than its own
// children need (a policy that does not let it shrink to them), else the deepest one (a text that does not wrap,
// a fixed width). The view cuts each at the right.
QList<QWidget *> widgetsHoldingWidth(QWidget *window, QWidget *content, QWidget *viewport) {
  QList<QWidget *> holding;
  const std::function<bool(QWidget *)> visit = [&](QWidget *widget) {
    // One wholly past the edge is not cut but hidden with what holds it.
    const int left = widget->mapTo(viewport, QPoint(0, 0)).x();
    if (left >= viewport->width() || left + widget->width() <= viewport->width() + 1 || widget->width() > leastWidth(widget) + 1) {
      return false;
    }
    if (widget != content && !(widget->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag) &&
        widget->sizeHint().width() > widget->minimumSizeHint().width() + 1) {
      holding.append(widget);
      return true;
    }
    bool below = false;
    for (QObject *child : widget->children()) {
      auto *w = qobject_cast<QWidget *>(child);
      if (w && !w->isWindow() && w->isVisibleTo(window) && visit(w)) below = true;
    }
    if (!below && widget != content) holding.append(widget);
    return below || widget != content;
  };
  visit(content);
  return holding;
}

QString plainLabelText(const QLabel *label) {
  if (label->textFormat() == Qt::RichText ||
      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
    return {};
  }
  return label->text();
}

// Every literal the program's own sources write as a QStringLiteral, and the English texts whose Bengali twin is
// the same words (kept in English on purpose: a brand, a code).
struct SourceLiterals {
  QSet<QString> literals;
  QSet<QString> sameInBoth;
};

QString unescapeLiteral(QString text) {
  text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
  text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
  text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
  return text;
}

const SourceLiterals &sourceLiterals() {
  static const SourceLiterals read = [] {
    SourceLiterals out;
    static const QRegularExpression literal(QString::fromUtf8(R"re(QStringLiteral\("((?:[^"\\]|\\.)*)"\))re"));
    static const QRegularExpression pair(QString::fromUtf8(
        R"re(QStringLiteral\("((?:[^"\\]|\\.)*)"\)\s*,\s*QStringLiteral\("((?:[^"\\]|\\.)*)"\))re"));
    const QString root = QStringLiteral(QT_TESTCASE_SOURCEDIR);
    for (const QString &folder : {QStringLiteral("/tavrolinde_mobile/src"), QStringLiteral("/tavrolinde_shared/src")}) {
      QDirIterator files(root + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
      while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto it = literal.globalMatch(source); it.hasNext();) {
          out.literals.insert(unescapeLiteral(it.next().captured(1)).simplified());
        }
        for (auto it = pair.globalMatch(source); it.hasNext();) {
          const auto match = it.next();
          if (match.captured(1) == match.captured(2)) out.sameInBoth.insert(unescapeLiteral(match.captured(1)).simplified());
        }
      }
    }
    return out;
  }();
  return read;
}

bool hasBengali(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0980 && c.unicode() <= 0x09FF; });
}

// Words a page keeps in English in both languages: names of services and codes the shop reads as they are.
bool keptInEnglish(const QString &text) {
  static const QSet<QString> words = {
      QStringLiteral("bKash"), QStringLiteral("Nagad"), QStringLiteral("Rocket"), QStringLiteral("Upay"),
      QStringLiteral("VAT"),   QStringLiteral("BIN"),   QStringLiteral("TIN"),    QStringLiteral("IMEI"),
      QStringLiteral("SKU"),   QStringLiteral("QR"),    QStringLiteral("PIN"),    QStringLiteral("OTP"),
      QStringLiteral("SMS"),   QStringLiteral("PDF"),   QStringLiteral("CSV"),    QStringLiteral("XLSX"),
      QStringLiteral("ESC/POS"), QStringLiteral("USB"), QStringLiteral("Wi-Fi"),  QStringLiteral("Bluetooth"),
      QStringLiteral("Google"), QStringLiteral("WhatsApp"), QStringLiteral("Facebook"), QStringLiteral("Messenger"),
      QStringLiteral("Tavrolinde"), QStringLiteral("Mushak"), QStringLiteral("NBR"), QStringLiteral("Z"),
  };
  return words.contains(text);
}

// A finding's key: its text without the figures that move from run to run (sizes, colours, ratios).
QString findingKey(const QString &kind, const QString &render, const QString &detail) {
  static const QRegularExpression figures(QStringLiteral("#[0-9a-f]{6}|[0-9]+"));
  return kind + QLatin1Char('\t') + render + QLatin1Char('\t') + QString(detail).remove(figures).simplified();
}

// tests/support/render_checks_known.txt: the findings not held against a render, each under a comment that says
// why (one its page asks for, or one not mended yet); "kind<TAB>render<TAB>finding" a line, figures left out, and
// "*" for a render stands for every render.
const QSet<QString> &knownFindings() {
  static const QSet<QString> known = [] {
    QSet<QString> out;
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/tests/support/render_checks_known.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
      const QStringList parts = line.split(QLatin1Char('\t'));
      if (line.startsWith(QLatin1Char('#')) || parts.size() < 3) continue;
      out.insert(findingKey(parts[0], parts[1], parts.mid(2).join(QLatin1Char('\t'))));
    }
    return out;
  }();
  return known;
}

}  // namespace

void reportRenderFindings(const QString &name, QList<RenderFinding> findings) {
  const QSet<QString> &known = knownFindings();
  const auto listed = [&](const RenderFinding &f) {
    return known.contains(findingKey(f.kind, name, f.detail)) || known.contains(findingKey(f.kind, QStringLiteral("*"), f.detail));
  };
  const QByteArray path = qgetenv("TAVRO_RENDER_CHECKS_REPORT");
  if (!path.isEmpty()) {
    QFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::Append | QIODevice::Text)) {
      for (const RenderFinding &f : findings) {
        file.write(QStringLiteral("%1\t%2\t%3\t%4\n")
                       .arg(f.kind, name, QString(f.detail).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                            listed(f) ? QStringLiteral("listed") : QStringLiteral("new"))
                       .toUtf8());
      }
    }
    return;
  }
  findings.removeIf(listed);
  if (findings.isEmpty()) return;
  QStringList lines;
  for (const RenderFinding &f : findings) lines.append(f.kind + QStringLiteral(": ") + f.detail);
  ADD_FAILURE() << "the render " << name.toStdString() << " shows " << findings.size() << " faults:\n"
                << lines.join(QLatin1Char('\n')).toStdString();
}

namespace {

struct LanguagePair {
  QStringList english;
  QStringList bengali;
  bool haveEnglish = false;
  bool haveBengali = false;
  bool compared = false;
};

QHash<QString, LanguagePair> &languagePairs() {
  static QHash<QString, LanguagePair> pairs;
  return pairs;
}

}  // namespace

QStringList darkContrastFindings(QWidget *window, QWidget *root, const QImage &shot) {
  return lowContrastTextsIn(window, root, shot);
}

QStringList cutOffFindings(QWidget *window, QWidget *root) {
  QStringList found;
  QList<QWidget *> widgets = root->findChildren<QWidget *>();
  widgets.prepend(root);
  for (QWidget *widget : widgets) {
    if (!seenIn(window, widget) || widget->isWindow()) continue;
    if (auto *label = qobject_cast<QLabel *>(widget)) {
      const QString text = plainLabelText(label);
      if (!text.trimmed().isEmpty() && !label->wordWrap() && label->pixmap().isNull()) {
        const int needed = label->sizeHint().width();
        if (needed > label->width() + 1) {
          found.append(QStringLiteral("%1: its text needs %2 px, it has %3").arg(describe(label)).arg(needed).arg(label->width()));
          continue;
        }
      }
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
      const auto *tool = qobject_cast<QToolButton *>(button);
      const bool textShown = !button->text().trimmed().isEmpty() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
      if (textShown) {
        // A button that lays out its own content (a card of title and wrapping lines) needs what its layout does.
        const int needed = button->layout() ? button->minimumSizeHint().width() : button->sizeHint().width();
        // A few pixels of the style's padding may go before any letter is lost.
        if (needed > button->width() + 6) {
          found.append(QStringLiteral("%1: its text needs %2 px, it has %3").arg(describe(button)).arg(needed).arg(button->width()));
          continue;
        }
      }
    }
    // The content a view scrolls may be wider than the view only where the view scrolls sideways.
    if (QWidget *viewport = widget->parentWidget()) {
      if (const auto *area = qobject_cast<const QAbstractScrollArea *>(viewport->parentWidget())) {
        if (area->viewport() == viewport && !area->horizontalScrollBar()->isVisibleTo(area) &&
            widget->width() > viewport->width() + 1 && widget->x() < viewport->width()) {
          found.append(QStringLiteral("%1 is %2 px wider than the view that shows it, which does not scroll sideways")
                           .arg(describe(widget))
                           .arg(widget->width() - viewport->width()));
          for (QWidget *holding : widgetsHoldingWidth(window, widget, viewport)) {
            found.append(QStringLiteral("%1 keeps %2 px, more than the %3 px its view gives, and is cut at the right")
                             .arg(describe(holding))
                             .arg(holding->width())
                             .arg(viewport->width() - holding->mapTo(viewport, QPoint(0, 0)).x()));
          }
          continue;
        }
      }
    }
    if (scrolledOrScrollPart(widget)) continue;
    const QWidget *parent = widget->parentWidget();
    const int past = widget->geometry().right() - parent->rect().right();
    if (past > 1 && widget->x() < parent->width()) {
      found.append(QStringLiteral("%1 reaches %2 px past the right edge of %3 (%4 px wide)")
                       .arg(describe(widget))
                       .arg(past)
                       .arg(describe(parent))
                       .arg(parent->width()));
    }
  }
  return found;
}

QStringList digitFindings(QWidget *window, QWidget *root, bool bengali) {
  // A number whose digits are of both scripts was written in part by one rule and in part by another.
  static const QRegularExpression number(QStringLiteral("[0-9০-৯]+(?:[.,][0-9০-৯]+)*"));
  static const QRegularExpression bengaliDigit(QStringLiteral("[০-৯]"));
  static const QRegularExpression asciiDigit(QStringLiteral("[0-9]"));
  QStringList found;
  QList<QWidget *> widgets = root->findChildren<QWidget *>();
  widgets.prepend(root);
  for (QWidget *widget : widgets) {
    if (!seenIn(window, widget)) continue;
    const QString text = drawnTextOf(widget);
    if (text.isEmpty()) continue;
    if (bengali && keepsAsciiDigits(widget) && text.contains(bengaliDigit)) {
      found.append(QStringLiteral("%1: Bengali digits in a text whose figures stay ASCII").arg(describe(widget)));
      continue;
    }
    for (auto it = number.globalMatch(text); it.hasNext();) {
      const QString figures = it.next().captured();
      if (figures.contains(bengaliDigit) && figures.contains(asciiDigit)) {
        found.append(QStringLiteral("%1: the number \"%2\" mixes Bengali and ASCII digits").arg(describe(widget), figures));
        break;
      }
    }
  }
  return found;
}

QStringList shownTextsForLanguageCheck(QWidget *window, QWidget *root) {
  QSet<QString> seen;
  QStringList texts;
  const auto add = [&](const QString &text) {
    const QString t = text.simplified();
    if (!t.isEmpty() && !seen.contains(t)) {
      seen.insert(t);
      texts.append(t);
    }
  };
  QList<QWidget *> widgets = root->findChildren<QWidget *>();
  widgets.prepend(root);
  for (QWidget *widget : widgets) {
    if (!seenIn(window, widget)) continue;
    if (auto *label = qobject_cast<QLabel *>(widget)) add(plainLabelText(label));
    if (auto *pill = qobject_cast<TokenPill *>(widget)) add(pill->text());
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) add(QString(button->text()).remove(QLatin1Char('&')));
    if (auto *field = qobject_cast<QLineEdit *>(widget)) add(field->placeholderText());
    if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i));
    }
    add(widget->toolTip());
  }
  return texts;
}

QStringList englishInBengaliFindings(const QStringList &englishTexts, const QStringList &bengaliTexts) {
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  const QSet<QString> english(englishTexts.cbegin(), englishTexts.cend());
  QStringList found;
  for (const QString &text : bengaliTexts) {
    if (hasBengali(text) || !word.match(text).hasMatch() || !english.contains(text)) continue;
    // Read on the first text that could be a literal: a process whose renders hold none reads no source.
    const SourceLiterals &sources = sourceLiterals();
    if (!sources.literals.contains(text) || sources.sameInBoth.contains(text) || keptInEnglish(text)) continue;
    found.append(QStringLiteral("\"%1\"").arg(text));
  }
  return found;
}

// A barrier that is not the kit's overlay is named so.
QWidget *readableRoot(QWidget *window) {
  QWidget *root = window;
  for (ModalOverlay *overlay : window->findChildren<ModalOverlay *>()) {
    if (overlay->isVisibleTo(window)) root = overlay;
  }
  if (root != window) return root;
  for (QObject *child : window->children()) {
    auto *barrier = qobject_cast<QWidget *>(child);
    if (barrier && barrier->isVisibleTo(window) && barrier->objectName().endsWith(QLatin1String("-barrier"))) root = barrier;
  }
  return root;
}

void checkRender(QWidget *window, const QString &name, bool bengali, Brightness brightness, const QImage &shot,
                 bool switchNow) {
  QList<RenderFinding> findings;
  QWidget *const root = readableRoot(window);
  if (brightness == Brightness::dark) {
    for (const QString &f : darkContrastFindings(window, root, shot)) findings.append({QStringLiteral("dark-contrast"), f});
  }
  for (const QString &f : cutOffFindings(window, root)) findings.append({QStringLiteral("cut-off"), f});
  for (const QString &f : digitFindings(window, root, bengali)) findings.append({QStringLiteral("digits"), f});
  LanguagePair &pair = languagePairs()[name];
  QStringList &texts = bengali ? pair.bengali : pair.english;
  for (const QString &t : shownTextsForLanguageCheck(window, root)) {
    if (!texts.contains(t)) texts.append(t);
  }
  (bengali ? pair.haveBengali : pair.haveEnglish) = true;
  if (pair.haveEnglish && pair.haveBengali && !pair.compared) {
    pair.compared = true;
    for (const QString &f : englishInBengaliFindings(pair.english, pair.bengali)) {
      findings.append({QStringLiteral("english-in-bengali"), f});
    }
  }
  reportRenderFindings(name, findings);
  if (switchNow) {
    checkSwitches(window, name, bengali, brightness, shot);
  } else {
    readFreshLook(window, name, bengali, brightness, shot);
    switchWhenClosed(window, name, bengali, brightness);
  }
}

bool saveGalleryRender(QWidget *window, const QString &name, bool bengali, Brightness brightness, bool switchNow) {
  const QImage shot = window->grab().toImage();
  checkRender(window, name, bengali, brightness, shot, switchNow);
  return shot.save(galleryPath(name, bengali, brightness));
}

}  // namespace tavro::test
