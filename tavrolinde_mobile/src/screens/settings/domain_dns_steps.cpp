/*
 * Builds the DNS instruction panel for one hostname, in a single pass of the constructor over its
 * input. The helpers in the detail namespace make labels, numbered steps and bordered record
 * tables, and the constructor stacks their results top to bottom in one column. dnsRecordNameFor
 * turns the hostname into the Name value of the CNAME row, and its "@" result also switches on the
 * note about bare domains. The claim record appears above the steps or below them, depending on
 * the input, while the validation records and the failure note appear only when the input calls
 * for them.
 */
#include "tavrolinde_mobile/src/screens/settings/domain_dns_steps_p.h"

#include "tavrolinde_mobile/src/screens/settings/domain_validation_records_p.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace tavro {

namespace domain_dns_steps_detail {

// Second-level labels under a country-code label that are public suffixes: a name under them registers
// one label deeper.
bool isTwoLabelPublicSuffix(const QString &suffix) {
  // Built on the first call and kept. The match is exact and case-sensitive, so an entry must be
  // lower case, without a leading dot, and exactly two labels long, because the caller passes the
  // last two labels of a hostname.
  static const QStringList known = {
      QStringLiteral("com.bd"),  QStringLiteral("net.bd"), QStringLiteral("org.bd"), QStringLiteral("edu.bd"), QStringLiteral("ac.bd"),
      QStringLiteral("gov.bd"),  QStringLiteral("mil.bd"), QStringLiteral("info.bd"), QStringLiteral("co.uk"),  QStringLiteral("org.uk"),
      QStringLiteral("me.uk"),   QStringLiteral("ac.uk"),  QStringLiteral("com.au"), QStringLiteral("net.au"), QStringLiteral("org.au"),
      QStringLiteral("co.in"),   QStringLiteral("co.nz"),  QStringLiteral("com.pk"), QStringLiteral("com.my"), QStringLiteral("com.sg"),
      QStringLiteral("co.id"),   QStringLiteral("com.np"), QStringLiteral("com.lk")};
  return known.contains(suffix);
}

// The default style is evaluated afresh at each call that omits it, so kitTextTheme() is asked
// every time and not once at start-up.
QLabel *line(const QString &text, int weight, ColorToken color, QWidget *parent, const TextStyle &style = kitTextTheme().bodySmall) {
  QLabel *label = wrappedPlainTextLabel(style, weight, color, parent);
  label->setText(text);
  return label;
}

// A numbered step: the number in a narrow column, the text and what goes under it beside.
QWidget *step(int number, const QString &text, QWidget *content, QWidget *parent) {
  // The step number goes into the object name, so step 2 is found as "domain-dns-step-2"; numbers
  // must stay unique within a panel for that lookup to work.
  auto *holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("domain-dns-step-%1").arg(number));
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  QLabel *mark = line(QString::number(number) + QLatin1Char('.'), 600, ColorToken::fgMuted, holder);
  // The helper returns a wrapping label; the mark is a single short token such as "1." in a 20
  // pixel column and must stay on one line.
  mark->setWordWrap(false);
  mark->setFixedWidth(20);
  row->addWidget(mark, 0, Qt::AlignTop);
  auto *column = new QVBoxLayout;
  column->setSpacing(8);
  column->addWidget(line(text, 400, ColorToken::fgMuted, holder));
  // Steps that are only text pass null. Content arrives with the caller's parent and is moved to
  // the holder, which from then on owns it and deletes it.
  if (content) {
    content->setParent(holder);
    column->addWidget(content);
  }
  // The stretch gives the text column all the width that the fixed number column leaves.
  row->addLayout(column, 1);
  return holder;
}

struct TableRow {
  QString label;
  QString value;
  QString key;  // "" for the Type row, which has no copy button
};

// A bordered table of label and value rows separated by thin rules.
QWidget *recordTable(const QString &key, const QList<TableRow> &rows, const DomainCopyAction &copy, bool bn, QWidget *parent) {
  auto *table = new TonePanel(ColorToken::surface, ColorToken::border, 8, parent);
  table->setObjectName(key);
  auto *column = new QVBoxLayout(table);
  column->setContentsMargins(10, 4, 6, 4);
  column->setSpacing(0);
  for (int i = 0; i < rows.size(); ++i) {
    const TableRow &row = rows.at(i);
    // Rules go between rows only, so three rows get two rules and the table never starts or ends
    // with one.
    if (i > 0) {
      auto *rule = new QWidget(table);
      rule->setFixedHeight(1);
      // The rule is a bare widget whose only visible part is its style sheet background, and this
      // attribute asks Qt to paint that.
      rule->setAttribute(Qt::WA_StyledBackground);
      bindStyleSheet(rule, [](const ViraroziColors &colors) { return QStringLiteral("background: %1;").arg(cssColor(colors, ColorToken::borderSubtle)); });
      column->addWidget(rule);
    }
    // This local hides the helper line() for the rest of the loop body, which is why the label
    // below is made with wrappedPlainTextLabel directly.
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(8);
    QLabel *label = wrappedPlainTextLabel(kitTextTheme().labelSmall, 500, ColorToken::fgMuted, table);
    label->setText(row.label);
    // One fixed width for each label makes the values start at the same x in every row; longer
    // labels wrap inside it.
    label->setFixedWidth(96);
    line->addWidget(label, 0, Qt::AlignVCenter);
    // A row with an empty key gets this default-constructed action instead of the real one, and a
    // key made from the table's own: "domain-record-table" gives "-domain-record-table-type".
    const DomainCopyAction none;
    line->addWidget(domainCopyableValue(row.value, row.key.isEmpty() ? none : copy, row.key.isEmpty() ? QStringLiteral("-") + key + QStringLiteral("-type") : row.key, 0,
                                        trEnBn(bn, QStringLiteral("Copy"), QStringLiteral("কপি")), table),
                    1);
    column->addLayout(line);
  }
  return table;
}

// Serves both places where the claim can appear. The object names are the same in each, which
// works because the constructor's two conditions exclude each other and a panel holds at most one
// claim table.
QWidget *claimTable(const DomainClaimRecord &claim, const DomainCopyAction &copy, bool bn, QWidget *parent) {
  return recordTable(QStringLiteral("domain-claim-table"),
                     {{QStringLiteral("Type"), QStringLiteral("TXT"), QString()},
                      {QStringLiteral("Name (Host)"), claim.name, QStringLiteral("-claim-name")},
                      {QStringLiteral("Value"), claim.value, QStringLiteral("-claim-value")}},
                     copy, bn, parent);
}

}  // namespace domain_dns_steps_detail

namespace ddsd = domain_dns_steps_detail;

QString dnsRecordNameFor(const QString &hostname) {
  const QStringList labels = hostname.split(QLatin1Char('.'));
  // A hostname with a single label has no last two labels to take, so it stands for itself; it
  // then falls through to "@".
  const QString candidate = labels.size() >= 2 ? labels.mid(labels.size() - 2).join(QLatin1Char('.')) : hostname;
  const qsizetype registrable = ddsd::isTwoLabelPublicSuffix(candidate) ? 3 : 2;
  // The comparison is strict so that at least one label remains to join; with equal counts the
  // result would be an empty name.
  if (labels.size() > registrable) return labels.mid(0, labels.size() - registrable).join(QLatin1Char('.'));
  return QStringLiteral("@");
}

DomainDnsSteps::DomainDnsSteps(const DomainDnsStepsInput &input, QWidget *parent)
    : TonePanel(ColorToken::surfaceSunken, ColorToken::border, 10, parent) {
  setObjectName(QStringLiteral("domain-dns-steps-") + input.hostname);
  // Read once, so all texts of the panel share one language. The parent is asked when there is
  // one, the panel itself only otherwise.
  const bool bn = isBengaliContext(parent ? parent : this);
  const QString &host = input.hostname;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(10);

  // With showClaim the record comes before the steps, with the full explanation; otherwise the
  // block near the end shows the same table under a short caption. Both conditions test the claim
  // before it is dereferenced.
  if (input.claim && input.showClaim) {
    auto *required = new QWidget(this);
    required->setObjectName(QStringLiteral("domain-claim-txt-required"));
    auto *lines = new QVBoxLayout(required);
    lines->setContentsMargins(0, 0, 0, 4);
    lines->setSpacing(8);
    // Sentences that contain the hostname are joined here per language, because it stands at a
    // different place in each: first in Bengali, after "To claim" in English.
    lines->addWidget(ddsd::line(bn ? host + QStringLiteral(" দাবি করতে আপনার DNS-এ এই TXT রেকর্ডটি যোগ করুন। এটি শুধু এই দোকানের জন্য, তাই এটি প্রমাণ করে ডোমেইনটি আপনার — কেউ একজন এটি নিয়ন্ত্রণ করে শুধু তা নয়।")
                                   : QStringLiteral("To claim ") + host +
                                         QStringLiteral(", add this TXT record to your DNS. It is unique to this store, so it proves the domain is yours and not just that someone controls it."),
                                600, ColorToken::fg, required));
    lines->addWidget(ddsd::claimTable(*input.claim, input.copy, bn, required));
    lines->addWidget(ddsd::line(trEnBn(bn, QStringLiteral("Keep this record in place. Verification is re-checked regularly, and a domain that can no longer prove control is released after a warning."),
                                       QStringLiteral("রেকর্ডটি রেখে দিন। যাচাই নিয়মিত আবার পরীক্ষা করা হয়, এবং যে ডোমেইন আর নিয়ন্ত্রণ প্রমাণ করতে পারে না তা সতর্কবার্তার পর ছেড়ে দেওয়া হয়।")),
                                400, ColorToken::fgMuted, required));
    column->addWidget(required);
  }

  QLabel *heading = ddsd::line(bn ? host + QStringLiteral(" চালু করুন — ধাপে ধাপে") : QStringLiteral("Set up ") + host + QStringLiteral(" — step by step"), 600,
                               ColorToken::fg, this, kitTextTheme().titleSmall);
  heading->setObjectName(QStringLiteral("domain-dns-heading"));
  column->addWidget(heading);
  column->addWidget(ddsd::step(1,
                               bn ? QStringLiteral("আপনার ডোমেইন প্রোভাইডারে লগ ইন করুন — যেখানে ") + host +
                                        QStringLiteral("-এর DNS ম্যানেজ হয় (Cloudflare, Namecheap, GoDaddy, BTCL…) — এবং DNS রেকর্ড পেজ খুলুন।")
                                  : QStringLiteral("Log in at your domain provider — wherever the DNS for ") + host +
                                        QStringLiteral(" is managed (Cloudflare, Namecheap, GoDaddy, BTCL…) — and open the DNS records page."),
                               nullptr, this));

  // Computed once for both the table row and the test below, so the note about "@" can't disagree
  // with the name shown.
  const QString recordName = dnsRecordNameFor(host);
  auto *record = new QWidget(this);
  auto *recordLines = new QVBoxLayout(record);
  recordLines->setContentsMargins(0, 0, 0, 0);
  recordLines->setSpacing(6);
  recordLines->addWidget(ddsd::recordTable(QStringLiteral("domain-record-table"),
                                           {{QStringLiteral("Type"), QStringLiteral("CNAME"), QString()},
                                            {QStringLiteral("Name (Host)"), recordName, QStringLiteral("-record-name")},
                                            {QStringLiteral("Target (Value / Points to)"), input.target, QStringLiteral("-record-target")}},
                                           input.copy, bn, record));
  if (recordName == QLatin1String("@")) {
    QLabel *bare = ddsd::line(bn ? QStringLiteral("\"@\" মানে খালি ডোমেইনটি নিজেই। আপনার প্রোভাইডার @-এ CNAME না নিলে বদলে www.") + host +
                                       QStringLiteral(" কাস্টম ডোমেইন হিসেবে যোগ করুন এবং Name-এ www দিন।")
                                 : QStringLiteral("\"@\" means the bare domain itself. If your provider rejects a CNAME on @, add www.") + host +
                                       QStringLiteral(" as the custom domain instead and set Name to www."),
                              400, ColorToken::fgMuted, record);
    bare->setObjectName(QStringLiteral("domain-dns-bare-note"));
    recordLines->addWidget(bare);
  }
  recordLines->addWidget(ddsd::line(trEnBn(bn, QStringLiteral("DNS on Cloudflare? The proxy (orange cloud) can stay on — proxied and DNS-only both work."),
                                           QStringLiteral("DNS কি Cloudflare-এ? প্রক্সি (কমলা মেঘ) চালু থাকলেও চলবে — প্রক্সিড ও DNS-only দুটোই কাজ করে।")),
                                    400, ColorToken::fgMuted, record));
  // The record block was created as a child of the panel; step() moves it under the step's own
  // holder.
  column->addWidget(ddsd::step(2, trEnBn(bn, QStringLiteral("Add this record, then save it:"), QStringLiteral("এই রেকর্ডটি যোগ করে সেভ করুন:")), record, this));
  column->addWidget(ddsd::step(3,
                               trEnBn(bn, QStringLiteral("Come back here and press \"Check status\". DNS usually spreads within a few minutes, rarely up to a few hours."),
                                      QStringLiteral("এখানে ফিরে এসে \"স্ট্যাটাস চেক\" চাপুন। DNS সাধারণত কয়েক মিনিটে ছড়িয়ে যায়, কদাচিৎ কয়েক ঘণ্টা লাগতে পারে।")),
                               nullptr, this));
  column->addWidget(ddsd::step(4,
                               trEnBn(bn, QStringLiteral("That's it — the SSL certificate (https padlock) is issued automatically once the record is found. Nothing else to configure."),
                                      QStringLiteral("ব্যস — রেকর্ড পাওয়া গেলে SSL সার্টিফিকেট (https তালা) স্বয়ংক্রিয়ভাবে ইস্যু হবে। আর কিছু কনফিগার করতে হবে না।")),
                               nullptr, this));

  if (domainValidationHasRecords(input.validation)) {
    QLabel *advanced = ddsd::line(trEnBn(bn, QStringLiteral("Advanced: manual verification records (usually not needed) — the steps above are enough."),
                                         QStringLiteral("অ্যাডভান্সড: ম্যানুয়াল যাচাই রেকর্ড (সাধারণত লাগে না) — উপরের ধাপগুলোই যথেষ্ট।")),
                                  400, ColorToken::fgMuted, this, kitTextTheme().labelSmall);
    advanced->setObjectName(QStringLiteral("domain-dns-advanced-caption"));
    column->addWidget(advanced);
  }
  // Created whether or not there are records. If it has hidden itself it stays out of the layout,
  // so it adds no spacing, but it is still a child of the panel and is deleted with it. The test
  // is isHidden() because the panel isn't on screen yet, and isVisible() would be false even for a
  // widget meant to show.
  auto *records = new DomainValidationRecords(input.validation, input.copy, this);
  if (!records->isHidden()) column->addWidget(records);

  // The counterpart of the block at the top, for a claim that exists but isn't asked for
  // prominently.
  if (input.claim && !input.showClaim) {
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("domain-claim-txt-bottom"));
    auto *lines = new QVBoxLayout(bottom);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    lines->addWidget(ddsd::line(trEnBn(bn, QStringLiteral("Verification TXT (this store)"), QStringLiteral("যাচাই TXT (এই দোকান)")), 500,
                                ColorToken::fgMuted, bottom, kitTextTheme().labelSmall));
    lines->addWidget(ddsd::claimTable(*input.claim, input.copy, bn, bottom));
    column->addWidget(bottom);
  }
  // Independent of the other conditions: the steps and records stay above it, so the user can
  // compare them with what was entered at the provider.
  if (input.failed) {
    QLabel *failed = ddsd::line(trEnBn(bn, QStringLiteral("Validation failed. Fix the record and retry, or remove and re-add."),
                                       QStringLiteral("যাচাই ব্যর্থ। রেকর্ড ঠিক করে আবার চেষ্টা করুন, অথবা সরিয়ে আবার যোগ করুন।")),
                                500, ColorToken::dangerStrong, this);
    failed->setObjectName(QStringLiteral("domain-dns-failed-note"));
    column->addWidget(failed);
  }
}

}  // namespace tavro
