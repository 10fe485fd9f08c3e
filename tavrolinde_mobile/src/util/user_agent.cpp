/*
 * Sorts User-Agent strings into own client, browser or unknown, turns the result into a session
 * label, and builds the agent this program sends. parseUserAgent trims and lower-cases the text
 * once, and the detectors compare it with lower-case marks, so they must be given that form. The
 * own-client test runs before browser detection and settles the kind when it matches. The agent
 * built here starts with "Tavrolinde", which that test finds again after lower-casing.
 */
#include "tavrolinde_mobile/src/util/user_agent.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QCoreApplication>
#include <QStringList>
#include <QSysInfo>
#include <QtGlobal>

#include <array>

namespace tavro {

namespace user_agent_detail {

using Match = OwnClientUserAgentMark::Match;

// A mark with a capital letter would never match, because the comparison is case-sensitive and the
// agent is already lower case. The first row has to stay wholeText: browser agents begin with the
// same token, so as a contains mark it would class them as the app.
constexpr std::array<OwnClientUserAgentMark, 16> kOwnClientMarks = {{
    // Qt's network access sends exactly this when a request sets no User-Agent; every browser adds more.
    {"mozilla/5.0", Match::wholeText, "Qt network access (QNetworkAccessManager)"},
    {"dart:io", Match::contains, "Dart HttpClient"},
    {"dart/", Match::contains, "Dart HttpClient"},
    {"okhttp/", Match::contains, "OkHttp (Android)"},
    {"dalvik/", Match::contains, "Android HttpURLConnection"},
    {"cfnetwork/", Match::contains, "Apple URLSession"},
    {"curl/", Match::contains, "libcurl"},
    {"python-requests/", Match::contains, "Python requests"},
    {"python-urllib/", Match::contains, "Python urllib"},
    {"go-http-client/", Match::contains, "Go net/http"},
    {"axios/", Match::contains, "axios"},
    {"node-fetch", Match::contains, "node-fetch"},
    {"undici", Match::contains, "Node.js fetch (undici)"},
    {"java/", Match::contains, "Java HttpURLConnection"},
    {"java-http-client/", Match::contains, "Java HttpClient"},
    {"apache-httpclient/", Match::contains, "Apache HttpClient"},
}};

bool containsAny(const QString &text, std::initializer_list<const char *> needles) {
  for (const char *needle : needles) {
    if (text.contains(QLatin1StringView(needle))) return true;
  }
  return false;
}

bool isOwnClient(const QString &lower) {
  if (lower.contains(QLatin1StringView("tavrolinde"))) return true;
  for (const OwnClientUserAgentMark &mark : kOwnClientMarks) {
    const QLatin1StringView text(mark.mark);
    if (mark.match == Match::wholeText ? lower == text : lower.contains(text)) return true;
  }
  return false;
}

std::optional<QString> browserOf(const QString &lower) {
  // The order runs from specific to general. Edge agents also carry "chrome/" and "safari/", and
  // Chrome agents carry "safari/", so testing Safari earlier would claim all three.
  if (containsAny(lower, {"edg/", "edga/", "edgios/", "edge/"})) return QStringLiteral("Edge");
  if (containsAny(lower, {"firefox/", "fxios/"})) return QStringLiteral("Firefox");
  if (containsAny(lower, {"chrome/", "crios/"})) return QStringLiteral("Chrome");
  if (containsAny(lower, {"safari/"})) return QStringLiteral("Safari");
  return std::nullopt;
}

std::optional<QString> osOf(const QString &lower) {
  if (containsAny(lower, {"windows"})) return QStringLiteral("Windows");
  // Android agents usually contain "linux" too, and iPhone agents say "like Mac OS X", so Android
  // must come before Linux and iOS before macOS.
  if (containsAny(lower, {"android"})) return QStringLiteral("Android");
  if (containsAny(lower, {"iphone", "ipad", "ipod"})) return QStringLiteral("iOS");
  if (containsAny(lower, {"mac os x", "macintosh"})) return QStringLiteral("macOS");
  if (containsAny(lower, {"cros", "linux", "x11"})) return QStringLiteral("Linux");
  return std::nullopt;
}

// Keeps what may stand in a product token or a comment of a User-Agent header.
QString headerSafe(const QString &text) {
  QString out;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // Other characters are dropped, not replaced, so a space, bracket, semicolon or line break in
    // the input can't break up the header: "1.0 (beta)" becomes "1.0beta".
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'.' ||
        u == u'_' || u == u'-') {
      out += c;
    }
  }
  return out;
}

QString platformComment() {
  const QString arch = headerSafe(QSysInfo::currentCpuArchitecture());
#if defined(Q_OS_WIN)
  const QStringList kernel = QSysInfo::kernelVersion().split(u'.');
  // Only the first two parts are kept, so kernel "10.0.22631" gives "10.0". The fixed text stands
  // in when the version has no dot.
  const QString nt = kernel.size() >= 2 ? headerSafe(kernel[0]) + u'.' + headerSafe(kernel[1]) : QStringLiteral("10.0");
  return QStringLiteral("Windows NT ") + nt + QStringLiteral("; ") + arch;
#elif defined(Q_OS_MACOS)
  return QStringLiteral("Macintosh; Mac OS X ") + headerSafe(QSysInfo::productVersion()) + QStringLiteral("; ") + arch;
#elif defined(Q_OS_LINUX)
  return QStringLiteral("X11; Linux ") + arch;
#else
  return headerSafe(QSysInfo::productType()) + QStringLiteral("; ") + arch;
#endif
}

}  // namespace user_agent_detail

// The span points at a constant with static lifetime, so callers may keep it.
std::span<const OwnClientUserAgentMark> ownClientUserAgentMarks() { return user_agent_detail::kOwnClientMarks; }

ParsedUserAgent parseUserAgent(QStringView userAgent) {
  const QString lower = trimText(userAgent).toLower();
  if (lower.isEmpty()) return ParsedUserAgent::unknown();
  if (user_agent_detail::isOwnClient(lower)) return {UaKind::app, std::nullopt, user_agent_detail::osOf(lower)};
  ParsedUserAgent parsed{UaKind::browser, user_agent_detail::browserOf(lower), user_agent_detail::osOf(lower)};
  // After this check, kind browser means at least one of the two is set, which is why
  // deviceLabelFor never joins an empty list.
  if (!parsed.browser && !parsed.os) return ParsedUserAgent::unknown();
  return parsed;
}

QString deviceLabelFor(QStringView userAgent, bool bengali) {
  const ParsedUserAgent parsed = parseUserAgent(userAgent);
  switch (parsed.kind) {
    case UaKind::app:
      return bengali ? QStringLiteral("এই অ্যাপ") : QStringLiteral("This app");
    case UaKind::browser: {
      QStringList parts;
      if (parsed.browser) parts << *parsed.browser;
      if (parsed.os) parts << *parsed.os;
      return parts.join(QStringLiteral(" \u00B7 "));
    }
    case UaKind::unknown:
      break;
  }
  return bengali ? QStringLiteral("অজানা ডিভাইস") : QStringLiteral("Unknown device");
}

QString tavrolindeUserAgent(const QString &version) {
  QString product = QStringLiteral("Tavrolinde");
  // The fallback depends on the version as passed, before filtering. A version made up only of
  // dropped characters leaves v empty and the product without a "/", and the application's version
  // is not tried.
  const QString v = user_agent_detail::headerSafe(version.isEmpty() ? QCoreApplication::applicationVersion() : version);
  if (!v.isEmpty()) product += u'/' + v;
  // qVersion() reports the Qt library loaded at run time, which can differ from the one compiled
  // against.
  return product + QStringLiteral(" (") + user_agent_detail::platformComment() + QStringLiteral(") Qt/") +
         user_agent_detail::headerSafe(QString::fromLatin1(qVersion()));
}

}  // namespace tavro
