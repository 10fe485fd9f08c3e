// Every API path the program's sources name has an answer in the stand-in. The sources of tavrolinde_mobile/src
// are read for their "/api/..." texts, comments too (a client's comment names the whole path its code builds
// over two lines); a text that ends in "/" is the start of a path whose id follows (and
// whose tail, when the same line names one, follows the id). Each path is asked with every method by the
// pharmacy's owner; a path that no method of the stand-in knows is one the program would meet as "Not
// found". Those left unanswered on purpose are listed below with their reason; the list only shrinks.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

// Paths the stand-in leaves unanswered, each with why.
const std::map<QString, const char *> kKeptPaths = {
    {QStringLiteral("/api/live"), "the live channel: a websocket upgrade, which the upgrade handler takes (the live tests)"},
    {QStringLiteral("/api/{id}/{id}"), "the purchasing clients' collection template; each collection is a path of its own"},
    {QStringLiteral("/api/x/{id}"), "the worker paths' comment on their own shape, naming no path"},
    {QStringLiteral("/api/customers/{id}/{id}"), "the due client's comment on its paths' shape; each path is named whole"},
    {QStringLiteral("/api/sms/{id}"), "the SMS client's comment naming its prefix; its paths (summary, packs, topup, send) are named whole"},
    {QStringLiteral("/api/auth/oauth/{id}/token"), "needs a Google identity token, which only Google's sign-in in the browser gives"},
    {QStringLiteral("/api/auth/oauth/{id}/link"), "needs a Google identity token, which only Google's sign-in in the browser gives"},
    {QStringLiteral("/api/public/product-units/{id}"), "the public page of a unit's label, opened in the browser from its QR code"},
    {QStringLiteral("/api/courier/config/{id}"), "answered for each courier a shop can set (Pathao, Steadfast, ...); the probe's made-up one has no route"},
    {QStringLiteral("/api/payment-config/{id}"), "answered for each gateway a shop can set (bKash, Nagad, ...); the probe's made-up one has no route"},
    // Not taught yet: each books what its page changes, and is listed until its books are kept here.
    {QStringLiteral("/api/distribution-orders/{id}"), "not taught yet: a distribution order's steps, each approved by a manager's PIN"},
    {QStringLiteral("/api/products/{id}/serialize"), "not taught yet: a pooled product turned into units one by one"},
};

// The path shapes the sources name: ids as "{id}", queries left off.
std::set<QString> pathsTheSourcesName() {
  std::set<QString> paths;
  static const QRegularExpression literal(QStringLiteral("\"(/api/[^\"]*)\""));
  static const QRegularExpression tail(QStringLiteral("\"(/[^\"]*)\""));
  static const QRegularExpression placeholder(QStringLiteral("%[0-9]+|<[a-z_]+>"));
  QDirIterator files(QStringLiteral(QT_TESTCASE_SOURCEDIR "/tavrolinde_mobile/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly)) continue;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
      for (auto found = literal.globalMatch(line); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        QString path = match.captured(1).section(QLatin1Char('?'), 0, 0);
        path.replace(placeholder, QStringLiteral("{id}"));
        if (path.endsWith(QLatin1Char('/'))) {
          path += QStringLiteral("{id}");
          for (auto after = tail.globalMatch(line, match.capturedEnd()); after.hasNext();) {
            const QString next = after.next().captured(1);
            if (next.startsWith(QLatin1String("/api"))) continue;
            path += next;
            break;
          }
        }
        paths.insert(path);
      }
    }
  }
  return paths;
}

TEST(ApiStandinPaths, EveryPathTheProgramNamesIsAnsweredOrKeptWithItsReason) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ApiStandin standin(ApiStandin::Options{dir.path(), 0, /*unknownRouteFails=*/false});
  ASSERT_TRUE(standin.isListening());
  HttpTransport transport;
  const auto ask = [&](const char *method, const QString &path, const Json &body, const QString &token) {
    return awaitTask(transport.send(standinRequest(standin, method, path, body, token)));
  };
  const ApiResult signedIn = readHttpResult(ask("POST", QStringLiteral("/api/auth/login"),
                                                Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}}, {}));
  ASSERT_TRUE(signedIn.isOk());
  const QString token = QString::fromStdString(signedIn.value().value("token", ""));

  const std::set<QString> named = pathsTheSourcesName();
  ASSERT_GT(named.size(), 200u) << "the sources were not found under " << QT_TESTCASE_SOURCEDIR;
  std::set<QString> unanswered;
  for (const QString &shape : named) {
    QString path = shape;
    path.replace(QStringLiteral("{id}"), QStringLiteral("probe-id"));
    int unknown = 0;
    for (const char *method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
      const qsizetype before = standin.unanswered().size();
      // A request that got no answer says nothing of the routes.
      EXPECT_TRUE(ask(method, path, Json::object(), token).isOk()) << method << " " << path.toStdString();
      if (standin.unanswered().size() > before) ++unknown;
    }
    if (unknown == 5) unanswered.insert(shape);
  }
  for (const QString &path : unanswered) {
    EXPECT_TRUE(kKeptPaths.count(path)) << path.toStdString() << " is named by the program and answered by no route of the stand-in";
  }
  for (const auto &[path, reason] : kKeptPaths) {
    EXPECT_TRUE(unanswered.count(path)) << path.toStdString() << (named.count(path) ? " is answered now" : " is named nowhere")
                                        << ": take it off the list (" << reason << ")";
  }
}

}  // namespace
}  // namespace tavro::test
