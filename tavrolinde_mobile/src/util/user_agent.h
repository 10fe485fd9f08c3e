// User agents of signed-in sessions, read into what a session list shows ("This app", "Chrome · Android"),
// and the user agent this program itself sends.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace tavro {

enum class UaKind { app, browser, unknown };

struct ParsedUserAgent {
  UaKind kind = UaKind::unknown;
  std::optional<QString> browser;  // "Edge", "Firefox", "Chrome", "Safari"
  std::optional<QString> os;       // "Windows", "Android", "iOS", "macOS", "Linux"

  // Kind unknown, no browser, no OS.
  static ParsedUserAgent unknown() { return {}; }
  friend bool operator==(const ParsedUserAgent &, const ParsedUserAgent &) = default;
};

// A user-agent mark that identifies one of the system's own clients rather than a browser: the default
// agents of the HTTP stacks and client libraries those clients are built on. Marks are lower case and
// compared with the lower-cased, trimmed agent.
struct OwnClientUserAgentMark {
  enum class Match { wholeText, contains };
  const char *mark;
  Match match;
  const char *sentBy;  // who sends it, for the reader of the table
};

// The table of marks, in the order they are tested.
std::span<const OwnClientUserAgentMark> ownClientUserAgentMarks();

// Blank gives the unknown agent. An agent that contains "tavrolinde" or one of the own-client marks is
// kind app with its OS and no browser. Otherwise browser and OS are detected (first match wins); both
// missing gives the unknown agent, else kind browser.
ParsedUserAgent parseUserAgent(QStringView userAgent);

// "This app" / "এই অ্যাপ" for the program's own clients; the browser and OS that were recognised joined by
// " · " for a browser; otherwise "Unknown device" / "অজানা ডিভাইস".
QString deviceLabelFor(QStringView userAgent, bool bengali);

// What the API client sends as its User-Agent: "Tavrolinde/<version> (<platform>) Qt/<qt version>", for
// example "Tavrolinde/1.0.11 (Windows NT 10.0; x86_64) Qt/6.4.2". An empty `version` takes the
// application's version (QCoreApplication::applicationVersion); when that is empty too, the product token
// stands alone ("Tavrolinde (X11; Linux x86_64) Qt/6.4.2"). parseUserAgent reads it as this app with the
// platform's OS.
QString tavrolindeUserAgent(const QString &version = {});

}  // namespace tavro
