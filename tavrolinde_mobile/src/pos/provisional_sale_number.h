// The sale number a till prints before the server has seen the sale. The server gives the final number
// later; until then each device numbers its own sales from a sequence of its own and a short till token,
// so two tills never print the same number without talking to each other:
//
//   BRANCH-TILL-FYyyzz-NNNNN       7F3C2A91-K7PX2M-FY2526-00042
//
// queued and printed as "PROV-" followed by that text. The device's sequence and token are kept in its
// database (db/sale_no_counter.h).
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace tavro {

// The 32 characters a till token is drawn from: letters without I and O, digits without 0 and 1, so a token
// read aloud or copied from a receipt cannot be misread.
inline constexpr const char *kTillTokenAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
inline constexpr qsizetype kTillTokenLength = 6;

// A new token: six characters, each drawn uniformly from the alphabet by the system's secure random source.
QString mintTillToken();

// The ASCII letters and digits of `token`, upper-cased and cut to six; a freshly minted token when none
// remain.
QString normaliseTillToken(const QString &token);

// Formats a provisional number. BRANCH is the branch id's ASCII letters and digits, upper-cased, cut to
// eight ("BR" when none remain); TILL the normalised token; FYyyzz the July-to-June fiscal year of the
// calendar date of `at` as it stands (the caller passes the device's local time); NNNNN the sequence
// zero-padded to five digits (longer numbers in full).
QString nextSaleNo(const QString &branchId, const QDateTime &at, qint64 seq, const QString &tillToken);

// The printed and queued form: the text unchanged when it already begins with "PROV-" (case counts), else
// "PROV-" followed by it.
QString provisionalPrintedSaleNo(const QString &saleNo);

}  // namespace tavro
