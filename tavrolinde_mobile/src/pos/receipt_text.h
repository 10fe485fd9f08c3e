// A sale in words outside the printed layouts: the plain-text receipt the WhatsApp button sends, the
// cleaned receipt note and its labels, the warranty window of a sold item, and the texts both the
// plain-text and the thermal receipt share (tender labels, money, the receipt title).
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// What decides whether a shop may call its receipt the VAT invoice "Mushak 6.3": a registered identity
// (confirmed, with a printable BIN or TIN) and a VAT rate above 0. Only such a pharmacy prints the title.
struct TaxInvoiceStanding {
  std::optional<QString> bin;
  std::optional<QString> tin;
  std::optional<QString> identityConfirmedAt;
  std::optional<double> vatPercentage;

  bool operator==(const TaxInvoiceStanding &other) const = default;
};

// True for a pharmacy whose standing allows the VAT invoice title.
bool printsVatInvoiceTitle(bool isPharmacy, const TaxInvoiceStanding &standing);

// "Cash" / "নগদ", "bKash", "Nagad", "Card" / "কার্ড", "Bank transfer" / "ব্যাংক ট্রান্সফার", "On account (due)" /
// "বাকি (খাতা)".
QString paymentKindReceiptLabel(PaymentKind kind, bool bengali);

// An amount as receipts print it: two decimals, locale "bn_BD" or "en_BD", with or without the display
// currency's symbol ("Tk " in English, "৳" in Bengali for taka).
QString receiptMoneyText(qint64 minor, bool bengali, bool withSymbol);

// A sold line's quantity as receipts write it: "1.25 kg" for a weighed line (the weight, then the unit as
// stored), else the count in ASCII digits and the word of the sold unit (for a loose line the loose piece
// of its form, else the product's unit): "10 tablet", "2 strip", "3".
QString receiptQuantityText(const CartLine &line, bool bengali);

// "Loyalty redeem (500 pts)" / "লয়্যালটি রিডিম (500 পয়েন্ট)", the points in ASCII digits.
QString loyaltyRedeemLabel(qint64 points, bool bengali);

struct ReceiptTextInput {
  // The branch's business name, or the brand name when that is blank.
  QString businessName;
  Cart cart;
  QDateTime createdAt;
  std::optional<QString> liveInvoiceUrl;
  // The pharmacy vertical; the VAT title also needs the standing.
  bool isPharmacy = false;
  TaxInvoiceStanding standing;
  std::optional<QString> khataAsOf;
  std::optional<qint64> khataBalanceAfterMinor;
  QString languageCode;
  QList<Payment> payments;
  QString saleNo;
  // Loyalty points redeemed and their value (paisa): the sale charged the cart total less that value.
  qint64 loyaltyRedeemPoints = 0;
  qint64 loyaltyRedeemMinor = 0;
};

// The whole sale as a message, lines ending in line feeds, trailing white space removed.
QString buildReceiptText(const ReceiptTextInput &input);

// The note with C0, DEL and C1 controls blanked, white space collapsed and trimmed, cut to 200 UTF-16 units
// (199 when a cut would split a surrogate pair); none when nothing is left.
std::optional<QString> normalizeReceiptNote(const std::optional<QString> &note);

struct ReceiptNoteLabels {
  // In front of the note on the thermal receipt: "Note:" / "নোট:".
  QString lineLabel;
  // The note field's label and the A4 heading: "Note" / "নোট".
  QString headingLabel;

  bool operator==(const ReceiptNoteLabels &other) const = default;
};
ReceiptNoteLabels receiptNoteLabels(const QString &languageCode);

// The warranty's last day, "dd-MM-yyyy" of the sale in Dhaka time plus the days; none below 1 day.
std::optional<QString> warrantyUntilDhaka(qint64 warrantyDays, const QDateTime &soldAt);
// "365 days (until 01-03-2027)" / "365 দিন (01-03-2027 পর্যন্ত)"; none without days or below 1.
std::optional<QString> warrantyWindowText(std::optional<qint64> warrantyDays, const QDateTime &soldAt, bool bengali);

}  // namespace tavro
