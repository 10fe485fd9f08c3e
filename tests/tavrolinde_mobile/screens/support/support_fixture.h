// The real program's window over a loopback server that answers the help centre and the support desk:
// articles, one article, the assistant, the tickets with one ticket's thread and its changes, and the desk's
// contact. Each test replaces what it needs; requests are recorded. Pages are opened through the router.
#pragma once

#include "tavrolinde_mobile/src/screens/support/help_screen_p.h"
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QUrlQuery>

namespace tavro::support_test {

using settings_test::errorCode;
using settings_test::okData;
using settings_test::SettingsSetup;
using settings_test::SettingsUser;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

inline const QString kArticlesPath = QStringLiteral("/api/help/articles");
inline const QString kAskPath = QStringLiteral("/api/support/ai");
// One ticket is read at this path plus its id, as in /t1, and one article at the articles path
// plus its slug.
inline const QString kTicketsPath = QStringLiteral("/api/support/tickets");
inline const QString kContactPath = QStringLiteral("/api/support-contact");

// Builds one entry of the article list. The id is derived from the slug, so "first-sale" gets
// "id-first-sale", and slugs must differ within a list for the ids to differ.
inline Json helpArticle(const char *slug, const char *category, const char *titleEn, const char *titleBn = "", const char *source = "platform") {
  return Json{{"id", std::string("id-") + slug}, {"slug", slug}, {"category", category}, {"title_en", titleEn}, {"title_bn", titleBn}, {"source", source}};
}

// Starts from an explicit array, so calling it with no items still sends an empty list under
// "items".
inline Json articlesOf(std::initializer_list<Json> items) {
  Json list = Json::array();
  for (const Json &item : items) list.push_back(item);
  return Json{{"items", list}};
}

// The label is Json rather than a string so that a caller can pass null for an author without a
// name.
inline Json supportMessage(const char *id, const char *kind, Json label, const char *body, qint64 at = 1'765'000'000'000) {
  return Json{{"id", id}, {"author_kind", kind}, {"author_label", std::move(label)}, {"body", body}, {"created_at", at}};
}

// Number, subject, priority and creation time are fixed. The digits test counts the characters of
// this subject, so changing its length changes the counter expected there.
inline Json supportTicket(const char *id, const char *status = "open", const char *category = "pos", Json messages = Json::array()) {
  return Json{{"id", id},          {"ticket_no", "1042"},     {"subject", "Printer stops after one line"},
              {"category", category}, {"priority", "high"},   {"status", status},
              {"created_at", 1'764'000'000'000}, {"messages", std::move(messages)}};
}

// Adds the support routes and input helpers to the settings fixture. A test replaces an answer by
// routing the same method and path again, before the action that makes the page ask; this also
// works later in a test, when the page is already open.
class SupportFixture : public settings_test::SettingsFixture {
 public:
  // Defaults keep pages quiet: one article, a contact without numbers and no tickets. The
  // assistant, a single article and a single ticket have no answer here, so a test that reaches
  // them must add its own route.
  explicit SupportFixture(SettingsSetup setup = {}) : SettingsFixture(setup) {
    server.route(QStringLiteral("GET"), kArticlesPath, okData(articlesOf({helpArticle("first-sale", "pos", "Ringing up your first sale")})));
    server.route(QStringLiteral("GET"), kContactPath, okData(Json::object()));
    server.route(QStringLiteral("GET"), kTicketsPath, okData(Json{{"items", Json::array()}}));
  }

  // Opens `path` above Today, as the More hub does, and lets it load.
  void openPage(const QString &path) {
    router().go(QStringLiteral("/home/today"));
    settle();
    router().push(path);
    settle(80);
  }
  HelpScreen *help() { return shown<HelpScreen>("help-screen"); }
  QPlainTextEdit *question() { return shown<QPlainTextEdit>("ai-input"); }
  // Types into a plain-text field as the keyboard does (Bengali through key events).
  void typePlain(const char *name, const QString &text) {
    auto *field = shown<QPlainTextEdit>(name);
    // Throws because a void helper cannot hand a failure back; the test ends here instead of going
    // on with a null field.
    if (!field) throw std::runtime_error(std::string("no field ") + name);
    field->setFocus();
    for (const QChar ch : text) {
      // Line breaks go in as Shift+Return, so no plain Return reaches the field.
      if (ch == QLatin1Char('\n')) {
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
      } else if (ch.unicode() < 128) {
        QTest::keyClicks(field, QString(ch));
      } else {
        // Bengali letters have no key code, so the event carries the letter as its text under
        // Key_unknown. Each one fits in a single QChar, which lets the loop send them one at a
        // time.
        QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      }
    }
    settle();
  }
  // Clears the line field and types `text` into it.
  void retype(const char *name, const QString &text) {
    auto *field = shown<QLineEdit>(name);
    if (!field) throw std::runtime_error(std::string("no field ") + name);
    // Selecting everything first lets one Backspace remove the old text through key events, as a
    // user would. With an empty `text` the field is simply left cleared.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) type(name, text);
    settle();
  }
  // Moves the fixture's timers on by `ms` and then settles, so that work waiting on a timer, such
  // as the help search, gets to run.
  void advance(int ms) {
    timers.advance(std::chrono::milliseconds(ms));
    settle(10);
  }
  int count(const char *method, const QString &path) const { return server.requestCount(QString::fromLatin1(method), path); }
  QList<LoopbackHttpRequest> sent(const char *method, const QString &path) const { return server.requestsTo(QString::fromLatin1(method), path); }
  // Gives a null Json when no such request was sent, so check the count first if that must be told
  // apart from a null body.
  Json lastBody(const char *method, const QString &path) const {
    const QList<LoopbackHttpRequest> all = sent(method, path);
    return all.isEmpty() ? Json() : Json(all.last().bodyJson());
  }
  QString lastQuery(const char *method, const QString &path, const char *key) const {
    const QList<LoopbackHttpRequest> all = sent(method, path);
    if (all.isEmpty()) return QStringLiteral("<none>");
    if (!all.last().query.hasQueryItem(QString::fromLatin1(key))) return QStringLiteral("<absent>");
    return all.last().query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
  }
  // A missing label and an empty one both give an empty string, so a test that expects no text
  // should also check that the label is shown.
  QString label(const char *name) {
    auto *found = shown<QLabel>(name);
    return found ? found->text() : QString();
  }
  // Also false when the widget is not shown, so false alone does not prove that a disabled widget
  // is there.
  bool enabled(const char *name) {
    QWidget *found = shown<QWidget>(name);
    return found && found->isEnabled();
  }
};

}  // namespace tavro::support_test
