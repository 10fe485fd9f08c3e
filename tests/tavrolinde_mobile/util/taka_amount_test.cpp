#include "tavrolinde_mobile/src/util/taka_amount.h"

#include <QString>
#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(PaisaOf, ReadsTheTypedDecimalExactly) {
  struct Case {
    const char *text;
    std::optional<qint64> paisa;
  };
  const Case cases[] = {
      {"", std::nullopt},          {"   ", std::nullopt},       {"abc", std::nullopt},
      {"-1", std::nullopt},        {"-0.01", std::nullopt},     {"1e400", std::nullopt},
      {".", std::nullopt},         {"1.2.3", std::nullopt},     {"12a", std::nullopt},
      {"1e", std::nullopt},        {"Infinity", std::nullopt},  {"1,000", 100000},
      {"12.345", 1235},            {"1.005", 101},              {"1,250.50", 125050},
      {"19.99", 1999},             {"0", 0},                    {"-0", 0},
      {"0.005", 1},                {"0.00499", 0},              {" 5. ", 500},
      {".5", 50},                  {"+7", 700},                 {"1.5e3", 150000},
      {"25e-1", 250},              {"1e-400", 0},               {"10000000000", 1'000'000'000'000},
      {"10000000000.01", std::nullopt},
      {"1,250.5", 125050},         {"1,2,3", 12300},            {"1e3", 100000},
      {"inf", std::nullopt},       {"-5", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(paisaOf(QString::fromUtf8(c.text)), c.paisa) << c.text;
  }
}

}  // namespace
}  // namespace tavro
