#include "tavrolinde_mobile/src/util/friendly_id.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace tavro::friendly_id_test {

TEST(TextRulesFriendlyId, ShortensKnownIdShapesAndShowsOthersTrimmed) {
  struct Case {
    const char *id;
    const char *batch;
    const char *ref;
  };
  const std::vector<Case> cases = {
      {"bat_9f2c4a1b-77e3", "#b77e3", "#b77e3"},                // dashes go before the last five are taken
      {"lot_0123abcd", "#3abcd", "#3abcd"},
      {"  bat_9F2C4A1B-77E3 ", "#B77E3", "#B77E3"},            // trimmed first; hex of either case
      {"bat_9f2c4a1", "bat_9f2c4a1", "bat_9f2c4a1"},           // 7 characters after the prefix: too short
      {"bat_9f2c4a1g", "bat_9f2c4a1g", "bat_9f2c4a1g"},        // not hexadecimal
      {"exp_1f0e9d8c-7b6a-4c5d-9e8f-0a1b2c3d4e5f", "exp_1f0e9d8c-7b6a-4c5d-9e8f-0a1b2c3d4e5f", "#d4e5f"},
      {"cash_drop_deadbeef00", "cash_drop_deadbeef00", "#eef00"},
      {"Exp_deadbeef", "Exp_deadbeef", "Exp_deadbeef"},         // the prefix is lower case
      {"_deadbeef", "_deadbeef", "_deadbeef"},
      {"bat_deadbeef\n", "#dbeef", "#dbeef"},                   // a final newline is trimmed
      {"bat_dead\nbeef", "bat_dead\nbeef", "bat_dead\nbeef"},
      {"B-42", "B-42", "B-42"},
      {"   ", "\u2014", "\u2014"},
      {"", "\u2014", "\u2014"},
  };
  for (const Case &c : cases) {
    const QString id = QString::fromUtf8(c.id);
    EXPECT_EQ(friendlyBatchCode(id).toStdString(), c.batch) << c.id;
    EXPECT_EQ(friendlyRefCode(id).toStdString(), c.ref) << c.id;
  }
}

}  // namespace tavro::friendly_id_test
