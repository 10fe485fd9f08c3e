// Checks that every gallery render goes through, so that a page cannot add a fault of a kind no test of its own
// looks for: a text that does not stand out from its ground in the dark theme, a text or a child cut off by the
// space it is given, and English left in a Bengali page (a text built from a literal instead of the two-language
// text). A render's findings fail the test that made it; with TAVRO_RENDER_CHECKS_REPORT set to a file, they are
// appended to that file instead (one "kind<TAB>render<TAB>finding" a line) and fail nothing, to count them.
#pragma once

#include "tavrolinde_shared/src/tokens/preset.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QRegularExpression;
class QWidget;

namespace tavro::test {

struct RenderFinding {
  // "dark-contrast", "cut-off", "digits", "english-in-bengali", "language-switch", "brightness-switch",
  // "content-overflow", "busy-indicator", "page-ground", "text-field", "title-line", "press-role", "icon-line"
  QString kind;
  QString detail;
};

// Texts below `root` in a dark render whose ink stands out from their ground by less than 4.5:1.
// What a person reads in the window: the top-most open sheet, dialog or side panel when one is open (its
// barrier dims all behind it on purpose), else the whole window.
QWidget *readableRoot(QWidget *window);

QStringList darkContrastFindings(QWidget *window, QWidget *root, const QImage &shot);
// Labels and buttons below `root` whose text is wider than the space they were given (without an elision of
// their own), and children that reach past the right edge of the parent that holds them.
QStringList cutOffFindings(QWidget *window, QWidget *root);
// Texts below `root` whose digits break a rule: one number written in both scripts' digits, and, in a Bengali
// render, Bengali digits in a text the page marked as keeping ASCII ones (ascii_digits.h).
QStringList digitFindings(QWidget *window, QWidget *root, bool bengali);
// Every text below `root` that shows: labels, buttons, chips, tabs, field hints and tooltips, each once.
QStringList shownTextsForLanguageCheck(QWidget *window, QWidget *root);
// The texts of a Bengali render that are English words written as a literal in the program's own sources and
// show the same in the English render of the same page.
QStringList englishInBengaliFindings(const QStringList &englishTexts, const QStringList &bengaliTexts);

// Controls whose content needs more than the control has: a button given less height than its text and padding
// need (its text's bottom is cut), a label shorter or narrower than the picture it shows.
QStringList contentOverflowFindings(QWidget *window, QWidget *root);
// Busy rings that do not stand where a person looks for the work they show: one inside a button that reaches
// out of it, is drawn over the button's text or stands apart before it (at the button's far edge, not where its
// icon goes), one beside a button that went blank for it (the ring belongs inside the button, in place of its
// text), and one beside a button that turned off for it and kept its words (the ring belongs in its icon's place).
QStringList busyIndicatorFindings(QWidget *window, QWidget *root);
// Grounds that are not the theme's: a view, a scroll area or a plain panel whose own pixels in `shot` are a
// colour of the toolkit's standard palette that the window's theme does not have (a bare scroll area painting
// the toolkit's grey under a dark page).
QStringList pageGroundFindings(QWidget *window, QWidget *root, const QImage &shot);
// Empty multi-line text fields that show a scroll bar, or are too short for the first line typed in them (in
// the taller of the program's two scripts), so that the first keystroke grows or scrolls them.
QStringList textFieldFindings(QWidget *window, QWidget *root);
// Rows of an icon and a chevron (two small pictures whose middles agree) with a one-line title between them
// whose line stands more than 3 px above or below the pictures' middle.
QStringList titleLineFindings(QWidget *window, QWidget *root);
// Widgets of the program's own that a click presses (the pointing hand set on them) and that a screen reader is
// not told are a button it can press: no button role, no press action, or no name to say. A row whose press
// flips the toolkit check box or radio button it holds is that control's wider target: the control speaks.
QStringList pressRoleFindings(QWidget *window, QWidget *root);
// Icon buttons of one bar (a page's header, or the children of one widget) on one line, whose middles stand more
// than 1.5 px apart.
QStringList iconLineFindings(QWidget *window, QWidget *root);
// Inputs a person types in or picks from (a field, a text box, a drop-down, a spin box, the kit's pick field)
// with nothing that shows what they are for: no visible label whose buddy they are or that stands as their
// caption (right above them, or right before them on their line), no placeholder, no caption of the kit's own.
// A name only a screen reader hears does not count.
QStringList fieldLabelFindings(QWidget *window, QWidget *root);
// Labels and buttons whose text's ink (the ascent and descent of each line it wraps into) leaves the box it is
// drawn in at the top or at the foot, placed as the widget aligns it, the parts its parents cut off left out.
QStringList textInkFindings(QWidget *window, QWidget *root);
// Push and tool buttons in view inside a scroll area that, given the focus and turned off as a Save that waits
// for its answer is, scroll the page, leave the focus out of view or on a control that is off, or do not get the
// focus back when turned on again. Leaves the window as it found it (render_check_focus_keep.cpp).
QStringList focusKeepFindings(QWidget *window, QWidget *root);
// Views that ask for typed input (the open sheet, dialog or side panel, a form page, a sign-in step) that show an
// enabled, empty field while the keyboard's focus stands on a button or nowhere in them: the first keys go nowhere.
QStringList typingFocusFindings(QWidget *window, QWidget *root);

// The views a render shows, one a line, written beside the render's picture as <picture>.classes, which the
// census of the views the gallery shows reads (view_census_test.cpp): the classes of the window, each page,
// sheet, dialog or gate in it, and the classes they derive from; "panel <file>:<line>" for each sheet or dialog
// of the kit open in it, by the call that opened it; "state <name>" for each page state shown (pageStateName),
// "state <Class>:<value>" for each view state (shownViewStatesBelow) and "width <Class> <pixels>" for the widths.
void recordShownClasses(QWidget *window, const QString &name, bool bengali, Brightness brightness);
// The classes `widget` and every widget shown below it are, with the program's classes they derive from.
QStringList shownClassesBelow(QWidget *widget);
// The kit's panels open in `window` and the page states shown in it, as recordShownClasses writes them.
QStringList shownPanelsAndStatesBelow(QWidget *window);
// The state of each view shown, "state <Class>:<value>", read from every property of an enumeration of the
// program's own that a shown widget has (Q_ENUM, Q_PROPERTY): a gate's "VersionPolicyGate:required".
QStringList shownViewStatesBelow(QWidget *window);
// The width each class of the program shown below `window` is drawn at, the narrowest where it shows more
// than once: "width <Class> <pixels>".
QStringList shownWidthsBelow(QWidget *window);
// The object name of a page's state: "<page>-loading", "-empty", "-failed", "-offline" or "-skeleton".
const QRegularExpression &pageStateName();

// Reports findings of the render `name` as the checks do: each not listed fails the test (or goes to the report
// file).
void reportRenderFindings(const QString &name, QList<RenderFinding> findings);

// Runs every check that applies to the render `name` of `window` (the English and Bengali renders of one name
// are compared once both were made) and reports what they find; then whether the page follows a switch of the
// language and of the brightness (switch_check.h), which leaves the window as it found it.
// With `switchNow` false the switch waits for the window to close (switch_check.h's switchWhenClosed).
void checkRender(QWidget *window, const QString &name, bool bengali, Brightness brightness, const QImage &shot,
                 bool switchNow = true);

// Grabs `window`, checks the render and saves it as galleryPath(name, bengali, brightness); whether the file
// was written.
bool saveGalleryRender(QWidget *window, const QString &name, bool bengali, Brightness brightness, bool switchNow = true);

}  // namespace tavro::test
