// The full identity check's rules that read only values: the seller's age, the e-mail's shape, how long a
// phone verification counts, and the labels of the identity choices and media kinds.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro::trade_in {

inline const QStringList kIdTypes{"nid", "passport", "driving_license", "birth_cert"};
inline const QStringList kNomineeRelations{"spouse", "parent", "child", "sibling", "friend", "other"};
inline constexpr int kMaxDevicePhotos = 8;
// A verification counts for a day.
inline constexpr qint64 kPhoneVerifiedFreshSeconds = 86400;

// An unknown value comes back unchanged.
QString idTypeLabel(const QString &value, bool bn);
QString nomineeRelationLabel(const QString &value, bool bn);
QString kycKindLabel(const QString &kind, bool bn);

// `years` after `date` on the calendar, a day that month lacks rolling into the next (29 February → 1 March).
QDate sameDayYearsLater(QDate date, int years);
// Of age from the 18th birthday itself.
bool isAdultOn(const std::optional<QDate> &dob, QDate today);
// The latest birth date the picker offers: today's month and day 18 years earlier (rolled over as above).
QDate latestAdultBirthDate(QDate today);
// "2007-03-09".
QString dobText(QDate date);

// Empty passes; else exactly one "@", neither first nor last, and no space.
bool emailLooksValid(const QString &email);
// A verification time counts while less than a day old.
bool phoneVerifiedFresh(const std::optional<qint64> &verifiedAt, qint64 nowSeconds);
// The stored number matches what the field holds now (normalised) and is fresh.
bool phoneStillVerified(const QString &fieldText, const std::optional<QString> &verifiedMsisdn,
                        const std::optional<qint64> &verifiedAt, qint64 nowSeconds);

// The part after the last "/" (the whole text without one): the file-name extension of a phone capture.
QString captureExtension(const QString &contentType);

}  // namespace tavro::trade_in
