#include "tests/support/switch_check.h"

#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/dark_render_check.h"
#include "tests/support/event_loop.h"
#include "tests/support/hold_still.h"
#include "tests/support/render_checks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace tavro::test {
namespace {

// An object name without the ids made anew each time a page is opened (a row's record id), so that the rows of
// two pages opened apart compare.
QString withoutMadeIds(QString name) {
  static const QRegularExpression madeIds(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}|(?=[a-f]*[0-9])[0-9a-f]{6,}"));
  return name.replace(madeIds, QStringLiteral("…"));
}

// A text as two openings of one page are compared on: without the ids and figures that differ from one opening
// to the next (a record's id, a loopback server's port, the time now), which no switch puts there. A figure left
// in the other script's digits still differs.
QString comparedText(const QString &text) {
  static const QRegularExpression figures(QStringLiteral("[0-9]+"));
  static const QRegularExpression bengaliFigures(QStringLiteral("[০-৯]+"));
  return withoutMadeIds(text).replace(figures, QStringLiteral("0")).replace(bengaliFigures, QStringLiteral("০"));
}

QString stableName(const QWidget *widget) { return withoutMadeIds(widget->objectName()); }

QString widgetKey(const QWidget *widget, const QWidget *window) {
  if (!widget->objectName().isEmpty()) return stableName(widget);
  const QString own = QString::fromLatin1(widget->metaObject()->className());
  for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
    if (!up->objectName().isEmpty()) return stableName(up) + QLatin1Char('/') + own;
  }
  return own;
}

// Whether a sheet or dialog of the kit is open over the page: the language is switched from the settings, which
// cannot be reached then, so a sheet keeps the language it opened in (the brightness may still follow the
// system's while it is open).
bool modalOpenIn(QWidget *window) {
  const QList<ModalOverlay *> overlays = window->findChildren<ModalOverlay *>();
  return std::any_of(overlays.cbegin(), overlays.cend(), [window](ModalOverlay *o) { return o->isVisibleTo(window); });
}

QStringList textsOf(QWidget *widget) {
  QStringList texts;
  const auto add = [&](const QString &text) {
    const QString t = comparedText(text.simplified());
    if (!t.isEmpty()) texts.append(t);
  };
  if (auto *label = qobject_cast<QLabel *>(widget)) add(label->text());
  if (auto *pill = qobject_cast<TokenPill *>(widget)) add(pill->text());
  if (auto *button = qobject_cast<QAbstractButton *>(widget)) add(QString(button->text()).remove(QLatin1Char('&')));
  // The field's own text is what the person typed; its hint shows only while it is empty.
  if (auto *field = qobject_cast<QLineEdit *>(widget); field && field->text().isEmpty()) add(field->placeholderText());
  if (auto *combo = qobject_cast<QComboBox *>(widget)) add(combo->currentText());
  if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
    for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i));
  }
  if (auto *block = qobject_cast<PaintedTextBlock *>(widget)) {
    for (int i = 0; i < block->lineCount(); ++i) add(block->lineText(i));
    add(block->trailingText());
  }
  add(widget->toolTip());
  return texts;
}

// A notice says what just happened in the words of that moment, and goes a few seconds later.
bool inNotice(const QWidget *widget) {
  for (const QWidget *w = widget; w; w = w->parentWidget()) {
    if (w->objectName().startsWith(QLatin1String("app-snack-bar"))) return true;
  }
  return false;
}

// The window's look after a switch, once its texts stop changing (a page that reloads on a switch has
// answered): read twice a little apart, or what shows at the deadline.
PageLook settledLookOf(QWidget *window) {
  const auto read = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    holdStill(window);
    return pageLookOf(window, window->grab().toImage());
  };
  PageLook last = read();
  processEventsUntil(
      [&] {
        processEventsUntil([] { return false; }, 40);
        PageLook now = read();
        const bool same = now.texts == last.texts;
        last = std::move(now);
        return same;
      },
      1500);
  return last;
}

// The preset whose map for some brightness the holder shows, if any.
const Preset *presetShownBy(const ViraroziColors &holder) {
  for (const QList<Preset> *list : {&corePresets(), &brandPresets()}) {
    for (const Preset &preset : *list) {
      if (preset.light == holder.map() || preset.dark == holder.map()) return &preset;
    }
  }
  return nullptr;
}

// What was read of the renders of one name: each fresh render, and each page switched to a language or a
// brightness, by "<en|bn>-<light|dark>".
struct NameLooks {
  QHash<QString, PageLook> fresh;
  QHash<QString, PageLook> switchedLanguage;
  QHash<QString, PageLook> switchedBrightness;
  QSet<QString> compared;  // "<kind> <look>"
};

QHash<QString, NameLooks> &namesRead() {
  static QHash<QString, NameLooks> names;
  return names;
}

QString lookName(bool bengali, Brightness brightness) {
  return QStringLiteral("%1-%2").arg(bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                                     brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

QString directionTo(const QString &look, bool language) {
  if (language) return look.startsWith(QLatin1String("bn")) ? QStringLiteral("switched to Bengali") : QStringLiteral("switched to English");
  return look.endsWith(QLatin1String("dark")) ? QStringLiteral("switched to dark") : QStringLiteral("switched to light");
}

// Each switched page whose fresh twin was read, compared once.
void compareRead(NameLooks &looks, QList<RenderFinding> &findings) {
  for (const bool language : {true, false}) {
    const QString kind = language ? QStringLiteral("language-switch") : QStringLiteral("brightness-switch");
    const QHash<QString, PageLook> &switched = language ? looks.switchedLanguage : looks.switchedBrightness;
    for (auto it = switched.cbegin(); it != switched.cend(); ++it) {
      const auto fresh = looks.fresh.constFind(it.key());
      if (fresh == looks.fresh.cend() || looks.compared.contains(kind + QLatin1Char(' ') + it.key())) continue;
      looks.compared.insert(kind + QLatin1Char(' ') + it.key());
      for (const QString &d : pageLookDifferences(*it, *fresh, !language)) {
        findings.append({kind, directionTo(it.key(), language) + QStringLiteral(": ") + d});
      }
    }
  }
}

}  // namespace

PageLook pageLookOf(QWidget *window, const QImage &shot) {
  PageLook look;
  QList<QWidget *> widgets = window->findChildren<QWidget *>();
  for (QWidget *widget : widgets) {
    if (!widget->isVisibleTo(window) || inNotice(widget)) continue;
    const QStringList texts = textsOf(widget);
    if (texts.isEmpty()) continue;
    look.texts[widgetKey(widget, window)].append(texts);
  }
  for (QStringList &texts : look.texts) std::sort(texts.begin(), texts.end());
  // Colours only of what a person reads: what an open sheet's barrier dims is not read, and its ink in a grab
  // depends on where the sheet stood that instant.
  for (const TextContrast &t : textContrastsIn(window, readableRoot(window), shot)) {
    if (t.name.startsWith(QLatin1String("app-snack-bar"))) continue;
    look.colours.insert(QStringLiteral("%1 \"%2\"").arg(withoutMadeIds(t.name), comparedText(t.text)), {t.ink, t.ground});
  }
  return look;
}

QStringList pageLookDifferences(const PageLook &switched, const PageLook &fresh, bool compareColours) {
  QStringList found;
  const auto quoted = [](const QStringList &texts) {
    QStringList q;
    for (const QString &t : texts) q.append(QLatin1Char('"') + t.left(40) + QLatin1Char('"'));
    return q.join(QStringLiteral(", "));
  };
  QSet<QString> keys;
  for (auto it = switched.texts.cbegin(); it != switched.texts.cend(); ++it) keys.insert(it.key());
  for (auto it = fresh.texts.cbegin(); it != fresh.texts.cend(); ++it) keys.insert(it.key());
  QStringList sortedKeys(keys.cbegin(), keys.cend());
  std::sort(sortedKeys.begin(), sortedKeys.end());
  for (const QString &key : sortedKeys) {
    QStringList left = switched.texts.value(key);
    QStringList missing = fresh.texts.value(key);
    // What both show is set aside one text at a time: a widget may show the same text twice.
    for (auto it = left.begin(); it != left.end();) {
      const qsizetype at = missing.indexOf(*it);
      if (at >= 0) {
        missing.removeAt(at);
        it = left.erase(it);
      } else {
        ++it;
      }
    }
    if (left.isEmpty() && missing.isEmpty()) continue;
    if (missing.isEmpty()) {
      found.append(QStringLiteral("%1 shows %2, which the page opened fresh does not").arg(key, quoted(left)));
    } else if (left.isEmpty()) {
      found.append(QStringLiteral("%1 does not show %2").arg(key, quoted(missing)));
    } else {
      found.append(QStringLiteral("%1 shows %2 where the page opened fresh shows %3").arg(key, quoted(left), quoted(missing)));
    }
  }
  if (!compareColours) return found;
  // Antialiasing moves a colour a little from one render to another; a colour that did not follow is another
  // colour altogether.
  const auto apart = [](QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 32;
  };
  QStringList colourKeys;
  for (auto it = switched.colours.cbegin(); it != switched.colours.cend(); ++it) {
    const auto other = fresh.colours.constFind(it.key());
    if (other == fresh.colours.cend()) continue;
    if (apart(it->first, other->first) || apart(it->second, other->second)) colourKeys.append(it.key());
  }
  std::sort(colourKeys.begin(), colourKeys.end());
  for (const QString &key : colourKeys) {
    const auto s = switched.colours.value(key);
    const auto f = fresh.colours.value(key);
    found.append(QStringLiteral("%1 is drawn %2 on %3 where the page opened fresh draws it %4 on %5")
                     .arg(key, QColor(s.first).name(), QColor(s.second).name(), QColor(f.first).name(), QColor(f.second).name()));
  }
  return found;
}

namespace {

// The last render of each window whose switch waits for the window to close, and what it showed then.
struct LastRender {
  QString name;
  bool bengali = false;
  Brightness brightness = Brightness::light;
};

QHash<const QWidget *, LastRender> &lastRenders() {
  static QHash<const QWidget *, LastRender> renders;
  return renders;
}

void switchAndCompare(QWidget *window, const QString &name, bool bengali, Brightness brightness) {
  NameLooks &looks = namesRead()[name];
  // The language: the window's locale, as the program's switch sets the locale of every window (a part of a page
  // that set one of its own keeps it, there too).
  const QString otherLanguage = lookName(!bengali, brightness);
  if (looks.switchedLanguage.isEmpty() && !modalOpenIn(window)) {
    const QLocale before = window->locale();
    window->setLocale(bengali ? localeOf(AppLanguage::en) : QLocale(QLocale::Bengali, QLocale::Bangladesh));
    looks.switchedLanguage.insert(otherLanguage, settledLookOf(window));
    window->setLocale(before);
    processEventsUntil([] { return false; }, 40);
  }
  // The brightness: the window's own theme, in the preset it shows.
  const Brightness other = brightness == Brightness::dark ? Brightness::light : Brightness::dark;
  ViraroziColors *holder = ViraroziColors::attachedTo(window);
  const Preset *preset = holder && holder->brightness() == brightness ? presetShownBy(*holder) : nullptr;
  if (preset && looks.switchedBrightness.isEmpty()) {
    applyThemeTo(window, buildTheme(*preset, other));
    looks.switchedBrightness.insert(lookName(bengali, other), settledLookOf(window));
    applyThemeTo(window, buildTheme(*preset, brightness));
    processEventsUntil([] { return false; }, 40);
  }
  QList<RenderFinding> findings;
  compareRead(looks, findings);
  reportRenderFindings(name, findings);
}

}  // namespace

void readFreshLook(QWidget *window, const QString &name, bool bengali, Brightness brightness, const QImage &shot) {
  NameLooks &looks = namesRead()[name];
  const QString own = lookName(bengali, brightness);
  if (!looks.fresh.contains(own)) looks.fresh.insert(own, pageLookOf(window, shot));
  QList<RenderFinding> findings;
  compareRead(looks, findings);
  reportRenderFindings(name, findings);
}

void checkSwitches(QWidget *window, const QString &name, bool bengali, Brightness brightness, const QImage &shot) {
  readFreshLook(window, name, bengali, brightness, shot);
  switchAndCompare(window, name, bengali, brightness);
}

void switchWhenClosed(QWidget *window, const QString &name, bool bengali, Brightness brightness) {
  lastRenders().insert(window, {name, bengali, brightness});
}

void checkSwitchesBeforeClose(QWidget *window) {
  const auto last = lastRenders().constFind(window);
  if (last == lastRenders().cend()) return;
  const LastRender render = *last;
  lastRenders().erase(last);
  // Only a window that still shows what its last render showed is compared with that render's twins.
  const auto fresh = namesRead()[render.name].fresh.constFind(lookName(render.bengali, render.brightness));
  if (fresh == namesRead()[render.name].fresh.cend()) return;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  holdStill(window);
  if (pageLookOf(window, window->grab().toImage()).texts != fresh->texts) return;
  switchAndCompare(window, render.name, render.bengali, render.brightness);
}

}  // namespace tavro::test
