// Number formats the screens use: "{0:#,##0}" for money totals and "n0" for prices.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/number_format.h"

namespace bl {
namespace {

TEST(NumberFormat, WholeNumbersWithThousandsSeparators) {
  struct Case {
    const char* format;
    long long value;
    const char* expected;
  };
  // The lowest 64-bit value is written as -9223372036854775807LL - 1 because 9223372036854775808
  // does not fit a long long literal. It has no positive twin, so a formatter that negates the
  // value first would overflow on this row.
  const Case cases[] = {
      {"{0:#,##0}", 0, "0"},
      {"{0:#,##0}", 7, "7"},
      {"{0:#,##0}", 999, "999"},
      {"{0:#,##0}", 1000, "1,000"},
      {"{0:#,##0}", 12500, "12,500"},
      {"{0:#,##0}", 1234567, "1,234,567"},
      {"{0:#,##0}", -1500, "-1,500"},
      {"{0:#,##0}", -999999999, "-999,999,999"},
      {"{0:#,##0}", -9223372036854775807LL - 1, "-9,223,372,036,854,775,808"},
      {"n0", 0, "0"},
      {"n0", 7500, "7,500"},
      {"N0", -2500000, "-2,500,000"},
      {"n2", 1234, "1,234.00"},
      {"Coins: {0:#,##0}!", 2500, "Coins: 2,500!"},
      {"{{{0}}}", 42, "{42}"},
      {"#,##0 coins", 1200, "1,200 coins"},
      {"D4", 42, "0042"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(NumberFormat, FractionsRoundHalfAwayFromZero) {
  struct Case {
    const char* format;
    double value;
    const char* expected;
  };
  // 2.5, 999.5, 1234567.25 and 2.25 are exact in binary, so these are true ties: 2.5 gives 3 and
  // -2.5 gives -3. -0.4 rounds to zero and must lose its minus sign, and "#.##" leaves out the
  // zero before the point.
  const Case cases[] = {
      {"{0:#,##0}", 2.5, "3"},          {"{0:#,##0}", -2.5, "-3"},  {"{0:#,##0}", 1234.49, "1,234"},
      {"n0", 999.5, "1,000"},           {"{0:#,##0}", -0.4, "0"},   {"n1", 1234567.25, "1,234,567.3"},
      {"0.00", 3.14159, "3.14"},        {"#.##", 0.5, ".5"},        {"F1", 2.25, "2.3"},
      {"{0}", 1.5, "1.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(NumberFormat, BrokenFormatsSayWhatIsWrongAndWhere) {
  struct Case {
    const char* format;
    const char* mentions;
  };
  const Case cases[] = {
      {"{0:#,##0", "never closed"},
      {"{1}", "value 0"},
      {"total }", "has no '{'"},
      {"{0:Q3}", "unknown number format 'Q'"},
      {"{0:n99}", "precision"},
      {"#.#.#", "more than one '.'"},
      {"coins", "no digit"},
  };
  // Each error has to hold both the reason and the whole format string, so that a log line alone
  // shows which format to look for.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(tryFormatNumber(c.format, 12LL, error)) << c.format;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.format << ": " << error;
    EXPECT_NE(error.find(c.format), std::string::npos) << c.format << ": " << error;
    // formatNumber has no error output: a failure comes back as the same message in braces, in
    // place of the number.
    EXPECT_EQ(formatNumber(c.format, 12LL), "{" + error + "}");
  }
  std::string error;
  // These formats are well formed; the values are what fails: D does not take a fraction, and NaN
  // has no digits to print.
  EXPECT_FALSE(tryFormatNumber("D", 2.5, error));
  EXPECT_FALSE(tryFormatNumber("n0", std::nan(""), error));
}

}  // namespace
}  // namespace bl
