#include "tests/support/render_checks.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/ascii_digits.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/dark_render_check.h"
#include "tests/support/screen_rig.h"
#include "tests/support/switch_check.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QAccessible>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSizePolicy>
#include <QSet>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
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

namespace {

// Every widget below `root` (and `root`) a person sees in `window`, windows of their own left out.
QList<QWidget *> seenWidgets(QWidget *window, QWidget *root) {
  QList<QWidget *> widgets = root->findChildren<QWidget *>();
  widgets.prepend(root);
  widgets.removeIf([&](QWidget *w) { return (w->isWindow() && w != window) || !seenIn(window, w); });
  return widgets;
}

// Whether a button draws its text (an icon-only tool button draws none).
bool buttonTextShown(const QAbstractButton *button) {
  const auto *tool = qobject_cast<const QToolButton *>(button);
  return !button->text().trimmed().isEmpty() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
}

// The height a line of `text` in `font` takes: a Bengali line stands taller than a Latin one, its letters drawn
// from a fallback font the font's own metrics do not know. Without a text, a line in either script.
qreal lineHeightOf(const QFont &font, const QString &text = QString::fromUtf8("Wgকৌ")) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return std::max<qreal>(line.height(), QFontMetricsF(font).height());
}

// What of `widget` its parents let show, in its own coordinates: a child taller than the row that holds it is
// cut at the row's edge (a view that scrolls it out of sight does not cut it).
QRect unclippedPart(const QWidget *widget, const QWidget *window) {
  QRect part = widget->rect();
  for (const QWidget *up = widget->parentWidget(); up && part.isValid(); up = up->parentWidget()) {
    // What a view scrolls out of sight is not cut: it scrolls back.
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget()); area && area->viewport() == up) break;
    part &= QRect(widget->mapFrom(up, QPoint(0, 0)), up->size());
    if (up == window || up->isWindow()) break;
  }
  return part;
}

// The picture of a label that shows one, in logical pixels; an empty size for none.
QSize pictureOf(const QLabel *label) {
  const QPixmap pixmap = label->pixmap();
  if (pixmap.isNull()) return {};
  return pixmap.deviceIndependentSize().toSize();
}

// A small picture in a row: a label showing only a picture, or a button showing only its icon.
bool smallPicture(const QWidget *widget) {
  if (widget->width() > 48 || widget->height() > 48) return false;
  if (const auto *label = qobject_cast<const QLabel *>(widget)) return !pictureOf(label).isEmpty() && label->text().isEmpty();
  if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) return !button->icon().isNull() && !buttonTextShown(button);
  return false;
}

// The one-line title a row's item holds: a label of one line, or a column that shows only one.
QLabel *rowTitle(QLayoutItem *item, QWidget *window) {
  const auto oneLine = [&](QWidget *w) -> QLabel * {
    auto *label = qobject_cast<QLabel *>(w);
    if (!label || !seenIn(window, label) || plainLabelText(label).trimmed().isEmpty() || !pictureOf(label).isEmpty()) return nullptr;
    const int twoLines = 2 * QFontMetrics(label->font()).lineSpacing();
    if (plainLabelText(label).contains(QLatin1Char('\n')) || (label->wordWrap() && label->heightForWidth(label->width()) >= twoLines)) {
      return nullptr;
    }
    return label;
  };
  if (QWidget *w = item->widget()) return oneLine(w);
  QLayout *column = item->layout();
  if (!column || !qobject_cast<QVBoxLayout *>(column)) return nullptr;
  QLabel *only = nullptr;
  for (int i = 0; i < column->count(); ++i) {
    QWidget *w = column->itemAt(i)->widget();
    // A subtitle scrolled or cut out of sight still stands below its title.
    if (!w || !w->isVisibleTo(window)) continue;
    // A title above a subtitle is a block of lines, centred as one.
    QLabel *label = oneLine(w);
    if (!label || only) return nullptr;
    only = label;
  }
  return only;
}

// The middle of the line a one-line label draws, in `space`'s coordinates.
qreal titleLineMiddle(const QLabel *label, const QWidget *space) {
  const QRect box = label->contentsRect();
  const qreal line = QFontMetricsF(label->font()).height();
  qreal middle = box.center().y() + 0.5;
  if (label->alignment() & Qt::AlignTop) middle = box.top() + line / 2;
  if (label->alignment() & Qt::AlignBottom) middle = box.bottom() + 1 - line / 2;
  return label->mapTo(space, QPoint(0, 0)).y() + middle;
}

bool isControl(const QWidget *widget) {
  return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
         qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
         qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QTabBar *>(widget) ||
         qobject_cast<const QProgressBar *>(widget) || qobject_cast<const QHeaderView *>(widget);
}

QString colourName(QRgb rgb) { return QColor(rgb).name(); }

// A class's name without its namespaces or template arguments.
QString bareClassName(QString name) {
  const int angle = name.indexOf(QLatin1Char('<'));
  if (angle >= 0) name.truncate(angle);
  const int colons = name.lastIndexOf(QStringLiteral("::"));
  return colons >= 0 ? name.mid(colons + 2) : name;
}

}  // namespace

QStringList contentOverflowFindings(QWidget *window, QWidget *root) {
  QStringList found;
  for (QWidget *widget : seenWidgets(window, root)) {
    if (auto *label = qobject_cast<QLabel *>(widget)) {
      const QSize picture = pictureOf(label);
      const QRect box = label->contentsRect();
      if (!picture.isEmpty() && !label->hasScaledContents() &&
          (picture.height() > box.height() + 1 || picture.width() > box.width() + 1)) {
        found.append(QStringLiteral("%1: its picture is %2x%3 px, it shows %4x%5")
                         .arg(describe(label))
                         .arg(picture.width())
                         .arg(picture.height())
                         .arg(box.width())
                         .arg(box.height()));
      } else if (picture.isEmpty() && !plainLabelText(label).trimmed().isEmpty() && !label->wordWrap() &&
                 !plainLabelText(label).contains(QLatin1Char('\n'))) {
        const qreal line = lineHeightOf(label->font(), plainLabelText(label));
        const int shows = (box & unclippedPart(label, window)).height();
        if (line > shows + 2) {
          found.append(QStringLiteral("%1: its line needs %2 px high, %3 show").arg(describe(label)).arg(qCeil(line)).arg(shows));
        }
      }
      continue;
    }
    auto *button = qobject_cast<QPushButton *>(widget);
    if (!button || button->layout() || !buttonTextShown(button)) continue;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The text stands inside the button's padding, and only as far as the rows holding the button let it show.
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button) &
                           unclippedPart(button, window);
    const qreal line = lineHeightOf(button->font(), option.text);
    if (line > contents.height() + 2) {
      found.append(QStringLiteral("%1: its text needs %2 px high inside its padding, %3 show")
                       .arg(describe(button))
                       .arg(qCeil(line))
                       .arg(contents.height()));
    }
  }
  return found;
}

QStringList busyIndicatorFindings(QWidget *window, QWidget *root) {
  QStringList found;
  for (ButtonSpinner *spinner : root->findChildren<ButtonSpinner *>()) {
    if (!seenIn(window, spinner)) continue;
    QWidget *parent = spinner->parentWidget();
    // A button that lays out or paints its own content (a card) does not draw its text where the style would;
    // one whose layout holds nothing but a ring (set there to place it) still does.
    const auto styled = [](const QWidget *w) {
      if (!qobject_cast<const QPushButton *>(w) && !qobject_cast<const QToolButton *>(w)) return false;
      const QLayout *inside = w->layout();
      if (!inside) return true;
      for (int i = 0; i < inside->count(); ++i) {
        const QWidget *held = inside->itemAt(i)->widget();
        if (held && !qobject_cast<const ButtonSpinner *>(held)) return false;
        if (QLayout *nested = inside->itemAt(i)->layout(); nested && nested->count() > 0) return false;
      }
      return true;
    };
    if (auto *button = qobject_cast<QAbstractButton *>(parent)) {
      if (!styled(button)) continue;
      if (!button->rect().contains(spinner->geometry())) {
        found.append(QStringLiteral("the busy ring of %1 reaches out of it").arg(describe(button)));
      } else if (buttonTextShown(button)) {
        // The style centres the icon and the caption together, the icon first with a 4 px gap.
        const QFontMetrics metrics(button->font());
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        QRect drawn(0, 0, icon + metrics.horizontalAdvance(text), metrics.height());
        drawn.moveCenter(button->rect().center());
        drawn.setLeft(drawn.left() + icon);
        const QRect ring = spinner->geometry();
        if (drawn.intersects(ring)) {
          found.append(QStringLiteral("the busy ring of %1 is drawn over its text").arg(describe(button)));
        } else if (ring.right() < drawn.left()) {
          // Before the words the ring belongs where the icon goes: the icon's width and its gap at most.
          const int apart = drawn.left() - ring.right() - 1;
          if (apart > button->iconSize().width() + 4) {
            found.append(QStringLiteral("the busy ring of %1 stands %2 px before its text, not in its icon's place")
                             .arg(describe(button))
                             .arg(apart));
          }
        }
      }
      continue;
    }
    if (!parent) continue;
    // A ring beside a button that shows nothing stands for it from outside.
    const QRect ring = spinner->geometry();
    for (QAbstractButton *button : parent->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
      if (!styled(button) || !seenIn(window, button)) continue;
      const QRect beside = button->geometry().adjusted(-24, 0, 24, 0);
      if (button->width() <= 2 * ring.width() || !beside.intersects(ring)) continue;
      if (button->text().trimmed().isEmpty() && button->icon().isNull()) {
        found.append(QStringLiteral("a busy ring stands beside %1, which shows nothing while it turns")
                         .arg(describe(button)));
      } else if (buttonTextShown(button) && !button->isEnabled()) {
        // The button turned off for the work the ring shows: the ring goes inside it, where its icon was.
        found.append(QStringLiteral("a busy ring stands beside %1, which keeps its words while it turns, not in its icon's place")
                         .arg(describe(button)));
      }
    }
  }
  return found;
}

QStringList pageGroundFindings(QWidget *window, QWidget *root, const QImage &shot) {
  QSet<QRgb> theme;
  const QPalette themed = window->palette();
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    if (role == QPalette::NoRole) continue;
    theme.insert(themed.color(QPalette::Active, QPalette::ColorRole(role)).rgb());
  }
  // And every colour of the theme's tokens: a tinted disc or a sunken well may match a toolkit grey.
  const ViraroziColors &colors = ViraroziColors::of(window);
  for (const ColorToken token : allColorTokens()) theme.insert(colors.get(token).rgb());
  QSet<QRgb> toolkit;
  const QPalette standard = window->style()->standardPalette();
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                                         QPalette::Midlight, QPalette::Light}) {
    const QRgb rgb = standard.color(QPalette::Active, role).rgb();
    if (!theme.contains(rgb)) toolkit.insert(rgb);
  }
  if (toolkit.isEmpty() || shot.isNull()) return {};
  const qreal scale = qreal(shot.width()) / std::max(1, window->width());
  QStringList found;
  for (QWidget *widget : seenWidgets(window, root)) {
    if (isControl(widget) || widget->width() < 8 || widget->height() < 8) continue;
    const QRect inside = widget->rect().adjusted(3, 3, -7, -7);
    const QPoint points[] = {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight(), inside.center()};
    for (const QPoint &point : points) {
      const QPoint at = widget->mapTo(window, point);
      if (window->childAt(at) != widget) continue;
      const QPoint pixel(qFloor(at.x() * scale), qFloor(at.y() * scale));
      if (!shot.valid(pixel)) continue;
      const QRgb rgb = shot.pixel(pixel) | 0xff000000u;
      // A ground is a patch of one colour; the smoothed edge of a letter may pass through a toolkit grey.
      const auto patch = [&] {
        for (int dy = 0; dy < 4; ++dy) {
          for (int dx = 0; dx < 4; ++dx) {
            const QPoint near(pixel.x() + dx, pixel.y() + dy);
            if (!shot.valid(near) || (shot.pixel(near) | 0xff000000u) != rgb) return false;
          }
        }
        return true;
      };
      if (toolkit.contains(rgb) && patch()) {
        found.append(QStringLiteral("%1 paints the toolkit's ground %2, a colour the theme does not have")
                         .arg(describe(widget), colourName(rgb)));
        break;
      }
    }
  }
  return found;
}

QStringList textFieldFindings(QWidget *window, QWidget *root) {
  QStringList found;
  for (QWidget *widget : seenWidgets(window, root)) {
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    const auto *plain = qobject_cast<const QPlainTextEdit *>(widget);
    const auto *rich = qobject_cast<const QTextEdit *>(widget);
    if (!area || !(plain || rich)) continue;
    if (plain ? plain->isReadOnly() || !plain->toPlainText().isEmpty() : rich->isReadOnly() || !rich->toPlainText().isEmpty()) {
      continue;
    }
    if (area->verticalScrollBar()->isVisibleTo(area)) {
      found.append(QStringLiteral("%1 shows a scroll bar while empty").arg(describe(widget)));
      continue;
    }
    const QTextDocument *document = plain ? plain->document() : rich->document();
    const qreal needed = lineHeightOf(widget->font()) + 2 * document->documentMargin();
    const int has = area->viewport()->height();
    if (needed > has + 1) {
      found.append(QStringLiteral("%1 is %2 px high inside; the first line typed needs %3, so the first keystroke grows or scrolls it")
                       .arg(describe(widget))
                       .arg(has)
                       .arg(qCeil(needed)));
    }
  }
  return found;
}

QStringList titleLineFindings(QWidget *window, QWidget *root) {
  QStringList found;
  for (QWidget *row : seenWidgets(window, root)) {
    auto *line = qobject_cast<QHBoxLayout *>(row->layout());
    if (!line) continue;
    QList<QWidget *> pictures;
    QList<QLabel *> titles;
    for (int i = 0; i < line->count(); ++i) {
      QLayoutItem *item = line->itemAt(i);
      QWidget *w = item->widget();
      if (w && seenIn(window, w) && smallPicture(w)) {
        pictures.append(w);
      } else if (QLabel *title = rowTitle(item, window)) {
        titles.append(title);
      }
    }
    if (pictures.size() < 2 || titles.size() != 1) continue;
    QLabel *title = titles.front();
    const int titleX = title->mapTo(row, QPoint(0, 0)).x();
    const auto before = std::find_if(pictures.cbegin(), pictures.cend(), [&](QWidget *p) { return p->x() < titleX; });
    const auto after = std::find_if(pictures.cbegin(), pictures.cend(), [&](QWidget *p) { return p->x() > titleX; });
    if (before == pictures.cend() || after == pictures.cend()) continue;
    const qreal iconMiddle = (*before)->geometry().center().y() + 0.5;
    const qreal chevronMiddle = (*after)->geometry().center().y() + 0.5;
    if (std::abs(iconMiddle - chevronMiddle) > 2) continue;
    const qreal pictured = (iconMiddle + chevronMiddle) / 2;
    const qreal titled = titleLineMiddle(title, row);
    if (std::abs(titled - pictured) > 3) {
      found.append(QStringLiteral("%1: its line stands %2 px %3 the middle of its row's icon and chevron")
                       .arg(describe(title))
                       .arg(qRound(std::abs(titled - pictured)))
                       .arg(titled < pictured ? QStringLiteral("above") : QStringLiteral("below")));
    }
  }
  return found;
}

namespace {

// Whether `widget` is one of the toolkit's own controls, which announce themselves to a screen reader (a field,
// a drop-down, a list, a slider, a tab bar, a label's link).
bool toolkitControl(const QWidget *widget) {
  return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLabel *>(widget) ||
         qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
         qobject_cast<const QAbstractScrollArea *>(widget) || qobject_cast<const QAbstractSlider *>(widget) ||
         qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QTabBar *>(widget);
}

// An icon standing alone in a button: no text, a picture.
bool iconOnlyButton(const QWidget *widget) {
  const auto *button = qobject_cast<const QAbstractButton *>(widget);
  return button && button->text().isEmpty() && !button->icon().isNull();
}

}  // namespace

QStringList pressRoleFindings(QWidget *window, QWidget *root) {
  QStringList found;
  for (QWidget *widget : root->findChildren<QWidget *>()) {
    // What the program made pressable itself: the hand set on it, a widget of its own making, not a control of
    // the toolkit's (those speak for themselves).
    if (!seenIn(window, widget) || toolkitControl(widget) || !widget->testAttribute(Qt::WA_SetCursor) ||
        widget->cursor().shape() != Qt::PointingHandCursor) {
      continue;
    }
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(widget);
    const QAccessible::Role role = spoken ? spoken->role() : QAccessible::NoRole;
    const bool pressRole = role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::RadioButton ||
                           role == QAccessible::Link || role == QAccessible::ListItem || role == QAccessible::MenuItem ||
                           role == QAccessible::PageTab;
    QAccessibleActionInterface *actions = spoken ? spoken->actionInterface() : nullptr;
    const QStringList names = actions ? actions->actionNames() : QStringList();
    const bool pressAction = names.contains(QAccessibleActionInterface::pressAction()) ||
                             names.contains(QAccessibleActionInterface::toggleAction());
    // A row around a tick of the toolkit's: the tick is what a screen reader presses.
    const auto tick = [&](QAbstractButton *b) {
      return (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) && b->isVisibleTo(widget);
    };
    const QList<QAbstractButton *> held = widget->findChildren<QAbstractButton *>();
    if (!pressRole && std::any_of(held.cbegin(), held.cend(), tick)) continue;
    const QString name = spoken ? spoken->text(QAccessible::Name).trimmed() : QString();
    if (pressRole && pressAction && !name.isEmpty()) continue;
    found.append(QStringLiteral("%1: pressed by a click but %2 to a screen reader")
                     .arg(describe(widget), !pressRole     ? QStringLiteral("no button")
                                            : !pressAction ? QStringLiteral("has no press action")
                                                           : QStringLiteral("has no name")));
  }
  return found;
}

QStringList iconLineFindings(QWidget *window, QWidget *root) {
  QStringList found;
  QSet<QPair<QWidget *, QWidget *>> told;
  const auto compare = [&](QList<QWidget *> icons) {
    std::sort(icons.begin(), icons.end(), [&](QWidget *a, QWidget *b) {
      return a->mapTo(window, QPoint(0, 0)).x() < b->mapTo(window, QPoint(0, 0)).x();
    });
    for (qsizetype i = 0; i < icons.size(); ++i) {
      for (qsizetype j = i + 1; j < icons.size(); ++j) {
        QWidget *a = icons[i];
        QWidget *b = icons[j];
        const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
        // One line of a bar: the two overlap from top to bottom (a wrapped row stands apart).
        if (ra.bottom() < rb.top() || rb.bottom() < ra.top() || told.contains(qMakePair(a, b))) continue;
        told.insert(qMakePair(a, b));
        const qreal middleA = ra.top() + ra.height() / 2.0;
        const qreal middleB = rb.top() + rb.height() / 2.0;
        if (std::abs(middleA - middleB) > 1.5) {
          found.append(QStringLiteral("%1: its middle stands %2 px %3 that of %4")
                           .arg(describe(b))
                           .arg(qRound(std::abs(middleB - middleA)))
                           .arg(middleB < middleA ? QStringLiteral("above") : QStringLiteral("below"), describe(a)));
        }
      }
    }
  };
  QList<QWidget *> holders = root->findChildren<QWidget *>();
  holders.prepend(root);
  for (QWidget *holder : std::as_const(holders)) {
    if (!seenIn(window, holder) || toolkitControl(holder)) continue;
    // A page's bar holds its back arrow and its actions' icons in rows of their own; any other widget, the icons
    // among its own children.
    const bool bar = holder->objectName() == QLatin1String("business-page-header");
    QList<QWidget *> icons;
    for (QWidget *child : holder->findChildren<QWidget *>(QString(), bar ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly)) {
      if (iconOnlyButton(child) && seenIn(window, child) && !toolkitControl(child->parentWidget())) icons.append(child);
    }
    if (icons.size() > 1) compare(icons);
  }
  return found;
}

QStringList shownClassesBelow(QWidget *widget) {
  QSet<QString> classes;
  QList<QWidget *> widgets = widget->findChildren<QWidget *>();
  widgets.prepend(widget);
  for (QWidget *w : widgets) {
    if (w != widget && !w->isVisibleTo(widget)) continue;
    int status = 0;
    char *demangled = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    if (status == 0 && demangled) classes.insert(bareClassName(QString::fromLatin1(demangled)));
    std::free(demangled);
    for (const QMetaObject *meta = w->metaObject(); meta; meta = meta->superClass()) {
      classes.insert(bareClassName(QString::fromLatin1(meta->className())));
    }
  }
  QStringList sorted(classes.cbegin(), classes.cend());
  sorted.sort();
  return sorted;
}

const QRegularExpression &pageStateName() {
  static const QRegularExpression name(QStringLiteral("^[a-z0-9]+(?:-[a-z0-9]+)*-(?:loading|empty|failed|offline|skeleton)$"));
  return name;
}

QStringList shownPanelsAndStatesBelow(QWidget *window) {
  QSet<QString> shown;
  for (ModalOverlay *overlay : window->findChildren<ModalOverlay *>()) {
    const QString opened = overlay->property("openedAt").toString();
    if (overlay->isVisibleTo(window) && !opened.isEmpty()) shown.insert(QStringLiteral("panel ") + opened);
  }
  for (QWidget *w : window->findChildren<QWidget *>()) {
    if (pageStateName().match(w->objectName()).hasMatch() && w->isVisibleTo(window)) {
      shown.insert(QStringLiteral("state ") + w->objectName());
    }
  }
  QStringList sorted(shown.cbegin(), shown.cend());
  sorted.sort();
  return sorted;
}

QStringList shownViewStatesBelow(QWidget *window) {
  QSet<QString> shown;
  QList<QWidget *> widgets = window->findChildren<QWidget *>();
  widgets.prepend(window);
  for (QWidget *w : widgets) {
    if (w != window && !w->isVisibleTo(window)) continue;
    const QMetaObject *meta = w->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      if (!property.isEnumType()) continue;
      const QMetaEnum values = property.enumerator();
      const QString scope = QString::fromLatin1(values.scope());
      // The toolkit's own enumerations (a widget's focus policy, a frame's shape) are no state of a view.
      if (!scope.startsWith(QLatin1String("tavro::"))) continue;
      bool known = false;
      const int value = property.read(w).toInt(&known);
      const char *key = known ? values.valueToKey(value) : nullptr;
      if (key) shown.insert(QStringLiteral("state %1:%2").arg(bareClassName(scope), QString::fromLatin1(key)));
    }
    // What a view reports of itself (markShownState): a property "shown<Enum>" holding a value the meta-object
    // knows; an enumeration of a namespace is its own owner, one of a class is its class's.
    for (const QByteArray &name : w->dynamicPropertyNames()) {
      if (!name.startsWith("shown")) continue;
      const QVariant value = w->property(name.constData());
      const QMetaType type = value.metaType();
      const QMetaObject *scope = type.metaObject();
      if (!(type.flags() & QMetaType::IsEnumeration) || !scope) continue;
      const QString typeName = QString::fromLatin1(type.name());
      const QString enumName = typeName.section(QStringLiteral("::"), -1);
      const int at = scope->indexOfEnumerator(enumName.toLatin1().constData());
      if (at < 0) continue;
      const QMetaEnum values = scope->enumerator(at);
      const char *key = values.valueToKey(value.toInt());
      const QString owner = bareClassName(QString::fromLatin1(scope->className()));
      const bool ofNamespace = !owner.isEmpty() && owner.at(0).isLower();
      if (key) shown.insert(QStringLiteral("state %1:%2").arg(ofNamespace ? enumName : owner, QString::fromLatin1(key)));
    }
  }
  QStringList sorted(shown.cbegin(), shown.cend());
  sorted.sort();
  return sorted;
}

QStringList shownWidthsBelow(QWidget *window) {
  QHash<QString, int> narrowest;
  QList<QWidget *> widgets = window->findChildren<QWidget *>();
  widgets.prepend(window);
  for (QWidget *w : widgets) {
    if (w != window && !w->isVisibleTo(window)) continue;
    int status = 0;
    char *demangled = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    const QString cls = status == 0 && demangled ? QString::fromLatin1(demangled) : QString();
    std::free(demangled);
    if (!cls.startsWith(QLatin1String("tavro::"))) continue;
    const QString bare = bareClassName(cls);
    narrowest[bare] = narrowest.contains(bare) ? std::min(narrowest[bare], w->width()) : w->width();
  }
  QStringList lines;
  for (auto it = narrowest.cbegin(); it != narrowest.cend(); ++it) lines.append(QStringLiteral("width %1 %2").arg(it.key()).arg(it.value()));
  lines.sort();
  return lines;
}

void recordShownClasses(QWidget *window, const QString &name, bool bengali, Brightness brightness) {
  QString path = galleryPath(name, bengali, brightness);
  path.replace(path.size() - 4, 4, QStringLiteral(".classes"));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    const QStringList lines = shownClassesBelow(window) + shownPanelsAndStatesBelow(window) + shownViewStatesBelow(window) +
                              shownWidthsBelow(window);
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  }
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
  for (const QString &f : contentOverflowFindings(window, root)) findings.append({QStringLiteral("content-overflow"), f});
  for (const QString &f : busyIndicatorFindings(window, root)) findings.append({QStringLiteral("busy-indicator"), f});
  for (const QString &f : pageGroundFindings(window, root, shot)) findings.append({QStringLiteral("page-ground"), f});
  for (const QString &f : textFieldFindings(window, root)) findings.append({QStringLiteral("text-field"), f});
  for (const QString &f : titleLineFindings(window, root)) findings.append({QStringLiteral("title-line"), f});
  for (const QString &f : pressRoleFindings(window, root)) findings.append({QStringLiteral("press-role"), f});
  for (const QString &f : iconLineFindings(window, root)) findings.append({QStringLiteral("icon-line"), f});
  for (const QString &f : fieldLabelFindings(window, root)) findings.append({QStringLiteral("field-label"), f});
  for (const QString &f : textInkFindings(window, root)) findings.append({QStringLiteral("text-ink"), f});
  for (const QString &f : typingFocusFindings(window, root)) findings.append({QStringLiteral("typing-focus"), f});
  for (const QString &f : focusKeepFindings(window, root)) findings.append({QStringLiteral("focus-keep"), f});
  recordShownClasses(window, name, bengali, brightness);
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


namespace {

// A field's name in a finding: its object name, or its class within the nearest named widget that holds it
// (a field without a name of its own is told apart by where it stands).
QString fieldName(const QWidget *field) {
  if (!field->objectName().isEmpty()) return field->objectName();
  QString name = QString::fromLatin1(field->metaObject()->className());
  for (const QWidget *up = field->parentWidget(); up; up = up->parentWidget()) {
    if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
      return name + QStringLiteral(" in ") + up->objectName();
    }
  }
  return name;
}

// The input `widget` stands for, when it is one a person types in or picks from; null for a part of another
// (a drop-down's or a spin box's own line is judged with its owner) and for what only shows a text.
QWidget *inputOf(QWidget *widget) {
  if (auto *line = qobject_cast<QLineEdit *>(widget)) {
    const QWidget *parent = line->parentWidget();
    if (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent)) return nullptr;
    return line->isReadOnly() ? nullptr : line;
  }
  if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) return plain->isReadOnly() ? nullptr : plain;
  if (auto *rich = qobject_cast<QTextEdit *>(widget)) return rich->isReadOnly() ? nullptr : rich;
  if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) return spin->isReadOnly() ? nullptr : spin;
  if (qobject_cast<QComboBox *>(widget) || qobject_cast<PickField *>(widget)) return widget;
  return nullptr;
}

// The hint an input shows in itself while empty, and the caption the kit's own fields draw on their outline.
QString ownHintOf(const QWidget *input) {
  if (const auto *line = qobject_cast<const QLineEdit *>(input)) {
    QString hint = line->placeholderText();
    // A field that paints its own caption inside its frame tells it as "paintedCaption".
    if (hint.trimmed().isEmpty()) hint = line->property("paintedCaption").toString();
    // The sign-in kit's field paints its label on the outline around its line.
    for (const QWidget *up = line->parentWidget(); up && hint.trimmed().isEmpty(); up = up->parentWidget()) {
      if (const auto *kit = qobject_cast<const PremiumAuthField *>(up)) {
        if (kit->lineEdit() == line) hint = kit->label();
        break;
      }
    }
    return hint;
  }
  if (const auto *plain = qobject_cast<const QPlainTextEdit *>(input)) return plain->placeholderText();
  if (const auto *rich = qobject_cast<const QTextEdit *>(input)) return rich->placeholderText();
  if (const auto *combo = qobject_cast<const QComboBox *>(input)) {
    if (combo->isEditable() && combo->lineEdit()) return combo->lineEdit()->placeholderText();
    // A drop-down's placeholder shows only while nothing is chosen; a chosen value is no label.
    return combo->currentIndex() < 0 ? combo->placeholderText() : QString();
  }
  if (const auto *pick = qobject_cast<const PickField *>(input)) {
    return pick->props().label.trimmed().isEmpty() ? (pick->hasValue() ? QString() : pick->props().placeholder)
                                                   : pick->props().label;
  }
  return {};
}

}  // namespace

QStringList fieldLabelFindings(QWidget *window, QWidget *root) {
  // Every label a person sees with a text: by the widget it is the buddy of, and, for those that name none, where
  // it stands.
  QList<const QWidget *> buddies;
  QList<QRect> captions;
  QList<QWidget *> all = window->findChildren<QWidget *>();
  all.prepend(window);
  for (QWidget *widget : std::as_const(all)) {
    const auto *label = qobject_cast<const QLabel *>(widget);
    if (!label || !label->isVisibleTo(window) || label->text().trimmed().isEmpty() || !label->pixmap().isNull()) continue;
    if (label->buddy()) {
      buddies.append(label->buddy());
    } else {
      captions.append(QRect(label->mapTo(window, QPoint(0, 0)), label->size()));
    }
  }
  // A label that names no buddy still reads as a field's caption where it stands as one: right above the field,
  // over its width, or right before it on its line.
  const auto captioned = [&](const QWidget *input) {
    const QRect field(input->mapTo(window, QPoint(0, 0)), input->size());
    return std::any_of(captions.cbegin(), captions.cend(), [&](const QRect &caption) {
      const bool above = caption.bottom() < field.top() && field.top() - caption.bottom() <= 16 &&
                         caption.left() < field.right() && caption.right() > field.left();
      const bool before = caption.right() < field.left() && field.left() - caption.right() <= 24 &&
                          caption.top() < field.bottom() && caption.bottom() > field.top();
      return above || before;
    });
  };
  const auto named = [&](const QWidget *input) {
    return std::any_of(buddies.cbegin(), buddies.cend(), [&](const QWidget *buddy) {
      // The buddy may be the input, a part of it (a drop-down's line), or a frame around it that hands it the focus.
      return buddy == input || input->isAncestorOf(buddy) || buddy->focusProxy() == input ||
             (buddy->isAncestorOf(input) && input->window() == buddy->window() && buddy->focusProxy() &&
              (buddy->focusProxy() == input || buddy->focusProxy()->isAncestorOf(input)));
    });
  };
  QStringList found;
  for (QWidget *widget : seenWidgets(window, root)) {
    QWidget *input = inputOf(widget);
    if (!input || !ownHintOf(input).trimmed().isEmpty() || named(input) || captioned(input)) continue;
    found.append(QStringLiteral("%1: an input with no visible label, placeholder or caption").arg(fieldName(input)));
  }
  return found;
}

namespace {

// Where the lines of a text stand when they are laid out from 0 down: the top of the first and the foot of the
// last line's ink (its ascent and descent, in the font a script falls back to where the widget's font has no
// letters for it).
qreal inkHeightOfPlain(const QString &text, const QFont &font, qreal wrapWidth) {
  QString shown = text;
  shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(shown, font);
  QTextOption option;
  option.setWrapMode(wrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
  layout.setTextOption(option);
  // Lines follow one another by their height and the font's leading, as a painted text sets them (a font with a
  // negative leading sets them closer than their ascent and descent).
  const qreal leading = QFontMetricsF(font).leading();
  qreal y = 0;
  qreal foot = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // A line is laid out (and given its fonts' ascent and descent) only once it has a width.
    line.setLineWidth(wrapWidth > 0 ? wrapWidth : 1e6);
    line.setPosition(QPointF(0, y));
    foot = y + line.ascent() + line.descent();
    y += line.height() + leading;
  }
  layout.endLayout();
  return foot;
}

// The same for a label's rich text, laid out as the label lays it out: a document of no margin in its font.
qreal inkHeightOfRich(const QString &html, const QFont &font, qreal wrapWidth) {
  QTextDocument document;
  document.setDocumentMargin(0);
  document.setDefaultFont(font);
  document.setHtml(html);
  if (wrapWidth > 0) document.setTextWidth(wrapWidth);
  return document.size().height();
}

// The ink's span, from `top` to `top + ink`, set in `box` as `alignment` sets it.
qreal inkTop(const QRect &box, qreal ink, Qt::Alignment alignment) {
  if (alignment & Qt::AlignBottom) return box.top() + box.height() - ink;
  if (alignment & Qt::AlignVCenter) return box.top() + (box.height() - ink) / 2;
  return box.top();
}

}  // namespace

QStringList textInkFindings(QWidget *window, QWidget *root) {
  QStringList found;
  const auto judge = [&](QWidget *widget, const QRect &box, const QRect &shows, qreal ink, Qt::Alignment alignment) {
    const qreal top = inkTop(box, ink, alignment);
    const qreal head = shows.top() - top;
    const qreal foot = top + ink - (shows.top() + shows.height());
    // A font's ascent and descent hold a little room beyond its tallest and deepest letters: up to 2 px at an end
    // go before any letter's ink does.
    if (foot <= 2 && head <= 2) return;
    found.append(QStringLiteral("%1: its text's ink needs %2 px high, %3 show, and is cut at its %4")
                     .arg(describe(widget))
                     .arg(qCeil(ink))
                     .arg(shows.height())
                     .arg(foot > 1 && head > 1 ? QStringLiteral("top and foot")
                          : foot > 1           ? QStringLiteral("foot")
                                               : QStringLiteral("top")));
  };
  for (QWidget *widget : seenWidgets(window, root)) {
    if (auto *label = qobject_cast<QLabel *>(widget)) {
      if (!label->pixmap().isNull() || label->text().trimmed().isEmpty()) continue;
      const int margin = label->margin();
      const QRect box = label->contentsRect().adjusted(margin, margin, -margin, -margin);
      const bool rich = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
      const qreal wrap = label->wordWrap() ? box.width() : 0;
      const qreal ink = rich ? inkHeightOfRich(label->text(), label->font(), wrap)
                             : inkHeightOfPlain(label->text(), label->font(), wrap);
      judge(label, box, box & unclippedPart(label, window), ink, label->alignment());
      continue;
    }
    auto *button = qobject_cast<QAbstractButton *>(widget);
    // A button that lays out its own content shows its texts in labels of their own, judged above.
    if (!button || button->layout() || !buttonTextShown(button)) continue;
    if (const auto *tool = qobject_cast<const QToolButton *>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) {
      continue;
    }
    QRect box = button->rect();
    // The style centres a push button's text in the space inside its padding; the button's own edge cuts it.
    if (auto *push = qobject_cast<QPushButton *>(button)) {
      QStyleOptionButton option;
      option.initFrom(push);
      option.text = push->text();
      option.icon = push->icon();
      option.iconSize = push->iconSize();
      box = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    }
    const QString text = QString(button->text()).remove(QLatin1Char('&'));
    judge(button, box, button->rect() & unclippedPart(button, window), inkHeightOfPlain(text, button->font(), 0),
          Qt::AlignVCenter);
  }
  return found;
}

}  // namespace tavro::test
