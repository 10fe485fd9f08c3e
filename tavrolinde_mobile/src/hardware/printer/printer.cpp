/*
 * Supplies the cashier's wording for each refusal reason and the base transport's connect and
 * disconnect, which touch no device; a transport with something to select overrides them.
 */
#include "tavrolinde_mobile/src/hardware/printer/printer.h"

namespace tavro {

QString printRefusalText(PrintRefusal refusal, bool bengali) {
  switch (refusal) {
    case PrintRefusal::queueOffline:
      return bengali ? QStringLiteral("প্রিন্ট হয়নি — সিস্টেমে প্রিন্টারটি বন্ধ বা অফলাইন। সেখানে চালু করে আবার প্রিন্ট করুন।")
                     : QStringLiteral("Not printed — the system reports the printer stopped or offline. Start it there and "
                                      "print again.");
    case PrintRefusal::queueMissing:
      return bengali ? QStringLiteral("প্রিন্ট হয়নি — বেছে নেওয়া প্রিন্টারটি আর ইনস্টল করা নেই। প্রিন্টার ও হার্ডওয়্যার থেকে আবার বেছে নিন।")
                     : QStringLiteral("Not printed — the chosen printer is no longer installed. Choose it again under "
                                      "Printers & hardware.");
    case PrintRefusal::hostOffShopNetwork:
      return bengali ? QStringLiteral("প্রিন্ট হয়নি — নেটওয়ার্ক প্রিন্টারের ঠিকানা এই দোকানের নেটওয়ার্কে নয়। প্রিন্টার ও হার্ডওয়্যার থেকে লোকাল ঠিকানা দিন।")
                     : QStringLiteral("Not printed — the network printer's address is not on this shop's network. Enter a "
                                      "local address under Printers & hardware.");
  }
  // Reached only by a value outside the enumeration, and then the text is empty. The switch has no
  // default, so compilers that warn about unhandled enumerators can point out a new reason that
  // still lacks its text.
  return {};
}

QCoro::Task<bool> Printer::connect(QString) { co_return true; }

// There is no selection at this level, so there is nothing to forget.
QCoro::Task<void> Printer::disconnect() { co_return; }

}  // namespace tavro
