/*
 * Formats whole and floating-point numbers by a short format text. formatAny() sends a text with
 * braces to composite(), which copies literals and hands each {0:...} item to bare(); a text
 * without braces goes to bare() directly. That chooses between plain output, a letter format and a
 * digit pattern, and the latter two split the value with digitsOf() and rebuild it with
 * assemble(). Failures travel up as nullopt with an error text that gains context on the way,
 * until formatNumber() turns it into visible text.
 */
#include "platform/ui/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <variant>

namespace bl {
namespace {

using Number = std::variant<long long, double>;

constexpr int kMaxDecimals = 15;

// The digits of |value| rounded to `decimals` places, half away from zero.
struct Digits {
  // Can be set for a value that rounds to zero; assemble() then leaves the sign out.
  bool negative = false;
  std::string whole;     // at least "0"
  std::string fraction;  // exactly `decimals` digits
};

std::string unsignedText(unsigned long long v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

Digits digitsOf(const Number& value, int decimals) {
  Digits d;
  if (const long long* i = std::get_if<long long>(&value)) {
    d.negative = *i < 0;
    // Negating as unsigned also covers the smallest long long, whose magnitude of 2^63 has no
    // signed counterpart.
    const unsigned long long magnitude =
        d.negative ? 0ULL - static_cast<unsigned long long>(*i) : static_cast<unsigned long long>(*i);
    d.whole = unsignedText(magnitude);
    d.fraction.assign(static_cast<size_t>(decimals), '0');
    return d;
  }
  const double v = std::get<double>(value);
  d.negative = v < 0;
  // Scaling first turns the wanted decimals into whole digits: -2.375 at 1 place becomes 23.75 and
  // rounds to 24, which is split below into 2 and 4.
  const long double scaled = std::round(std::fabs(static_cast<long double>(v)) * std::pow(10.0L, decimals));
  std::string all;
  // The bound lies just under 2^64, about 1.845e19, so the cast cannot overflow; larger values are
  // printed as whole numbers by snprintf.
  if (scaled < 1.8e19L) {
    all = unsignedText(static_cast<unsigned long long>(scaled));
  } else {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0Lf", scaled);
    all = buffer;
  }
  // Pads so that at least one digit is left for the whole part: 0.05 at 2 places gives 5, then
  // 005, split into 0 and 05.
  if (all.size() <= static_cast<size_t>(decimals)) all.insert(0, static_cast<size_t>(decimals) + 1 - all.size(), '0');
  d.whole = all.substr(0, all.size() - static_cast<size_t>(decimals));
  d.fraction = all.substr(all.size() - static_cast<size_t>(decimals));
  return d;
}

bool isZero(const Digits& d) {
  return d.whole.find_first_not_of('0') == std::string::npos && d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string group(const std::string& whole) {
  std::string out;
  const size_t n = whole.size();
  for (size_t i = 0; i < n; ++i) {
    out += whole[i];
    // Counts the digits still to come, so 1234567 gets its commas with 6 and 3 left: 1,234,567.
    const size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

std::string assemble(const Digits& d, bool grouped, size_t minWhole, size_t keepFraction) {
  std::string whole = d.whole;
  // Leading zeros go down to the minimum the format asks for.
  size_t firstNonZero = whole.find_first_not_of('0');
  // A zero whole part becomes empty here, so with a minWhole of 0 the value 0.5 comes out as .5.
  whole = firstNonZero == std::string::npos ? "" : whole.substr(firstNonZero);
  if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
  std::string out = grouped ? group(whole) : whole;
  // Trailing zeros are dropped only down to keepFraction: for 0.0# the digits 50 become 5, and for
  // 0.## the digits 00 vanish along with the point.
  std::string fraction = d.fraction;
  while (fraction.size() > keepFraction && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) out += "." + fraction;
  // Tested on the rounded digits, so -0.001 at 2 places shows 0.00 without a minus.
  if (d.negative && !isZero(d)) out.insert(0, "-");
  return out;
}

std::optional<std::string> standard(char kind, int precision, const Number& value, std::string& error) {
  switch (kind) {
    case 'N':
    case 'n': {
      // A negative precision means that none was given.
      const int p = precision < 0 ? 2 : precision;
      return assemble(digitsOf(value, p), true, 1, static_cast<size_t>(p));
    }
    case 'F':
    case 'f': {
      const int p = precision < 0 ? 2 : precision;
      return assemble(digitsOf(value, p), false, 1, static_cast<size_t>(p));
    }
    case 'D':
    case 'd':
      if (!std::holds_alternative<long long>(value)) {
        error = "'D' takes whole numbers only";
        return std::nullopt;
      }
      // Here the precision is a minimum count of digits rather than decimals: D5 turns 42 into
      // 00042.
      return assemble(digitsOf(value, 0), false, static_cast<size_t>(std::max(1, precision)), 0);
    default:
      error = std::string("unknown number format '") + kind + "' (N, F, D or a pattern like #,##0)";
      return std::nullopt;
  }
}

std::optional<std::string> pattern(std::string_view format, const Number& value, std::string& error) {
  // Text before the first and after the last of these characters is kept as it stands. The sign
  // comes after the leading text, so $0 shows -5 as $-5.
  const size_t first = format.find_first_of("#0,.");
  const size_t last = format.find_last_of("#0,.");
  if (first == std::string_view::npos || format.substr(first, last - first + 1).find_first_of("#0") == std::string::npos) {
    error = "'" + std::string(format) + "' has no digit ('#' or '0')";
    return std::nullopt;
  }
  const std::string_view body = format.substr(first, last - first + 1);
  if (body.find_first_not_of("#0,.") != std::string_view::npos) {
    error = "'" + std::string(format) + "' has other characters among its digits";
    return std::nullopt;
  }
  const size_t dot = body.find('.');
  if (dot != std::string_view::npos && body.find('.', dot + 1) != std::string_view::npos) {
    error = "'" + std::string(format) + "' has more than one '.'";
    return std::nullopt;
  }
  const std::string_view whole = body.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
  size_t minWhole = 0;
  for (char c : whole) minWhole += c == '0';
  size_t required = 0, optional = 0;
  for (char c : fraction) {
    if (c == '0') ++required;
    if (c == '#') ++optional;
  }
  // Both 0 and # places count as decimals to round to, but only as many as there are 0 places
  // survive when they hold trailing zeros.
  const int decimals = static_cast<int>(std::min<size_t>(required + optional, kMaxDecimals));
  // A comma turns grouping on only when a digit place follows it, as in #,##0.
  const bool grouped = whole.find(',') != std::string_view::npos && whole.find_last_of("#0") > whole.find(',');
  return std::string(format.substr(0, first)) + assemble(digitsOf(value, decimals), grouped, minWhole, required) +
         std::string(format.substr(last + 1));
}

std::optional<std::string> bare(std::string_view format, const Number& value, std::string& error) {
  if (format.empty()) {
    if (const long long* i = std::get_if<long long>(&value)) return std::to_string(*i);
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
    return std::string(buffer, end);
  }
  const char kind = format[0];
  const bool letter = (kind >= 'A' && kind <= 'Z') || (kind >= 'a' && kind <= 'z');
  const std::string_view digits = format.substr(1);
  // A letter alone or followed only by digits is a letter format, so x0 is refused as an unknown
  // letter instead of being read as a pattern.
  if (letter && digits.find_first_not_of("0123456789") == std::string_view::npos) {
    int precision = -1;
    if (!digits.empty()) {
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
      // A precision too large for an int shows up in ec, one merely above 15 in the last test.
      if (ec != std::errc() || end != digits.data() + digits.size() || precision > kMaxDecimals) {
        error = "'" + std::string(format) + "': the precision after '" + kind + "' must be 0 to 15";
        return std::nullopt;
      }
    }
    return standard(kind, precision, value, error);
  }
  return pattern(format, value, error);
}

std::optional<std::string> composite(std::string_view format, const Number& value, std::string& error) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '{') {
      if (i + 1 < format.size() && format[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      // The item ends at the first closing brace, so the format inside it cannot contain one.
      const size_t close = format.find('}', i);
      if (close == std::string_view::npos) {
        error = "'{' at " + std::to_string(i) + " is never closed";
        return std::nullopt;
      }
      const std::string_view item = format.substr(i + 1, close - i - 1);
      const size_t colon = item.find(':');
      const std::string_view index = item.substr(0, colon);
      if (index != "0") {
        error = "'{" + std::string(item) + "}' at " + std::to_string(i) + " must name value 0";
        return std::nullopt;
      }
      std::string inner;
      std::optional<std::string> text =
          bare(colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1), value, inner);
      if (!text) {
        error = "in '{" + std::string(item) + "}' at " + std::to_string(i) + ": " + inner;
        return std::nullopt;
      }
      out += *text;
      // The loop's own increment then steps past the closing brace.
      i = close;
    } else if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      error = "'}' at " + std::to_string(i) + " has no '{'";
      return std::nullopt;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> formatAny(std::string_view format, const Number& value, std::string& error) {
  std::string inner;
  std::optional<std::string> out = format.find_first_of("{}") != std::string_view::npos
                                       ? composite(format, value, inner)
                                       : bare(format, value, inner);
  if (!out) error = "bad number format \"" + std::string(format) + "\": " + inner;
  return out;
}

std::string orFault(std::optional<std::string> text, const std::string& error) {
  // On failure the message itself, in braces, takes the place of the number.
  return text ? *text : "{" + error + "}";
}

}  // namespace

std::optional<std::string> tryFormatNumber(std::string_view format, double value, std::string& error) {
  // Infinity and NaN have no digits to split, so they are turned away before digitsOf().
  if (!std::isfinite(value)) {
    error = "cannot format a value that is not finite";
    return std::nullopt;
  }
  return formatAny(format, Number(value), error);
}

std::optional<std::string> tryFormatNumber(std::string_view format, long long value, std::string& error) {
  return formatAny(format, Number(value), error);
}

std::string formatNumber(std::string_view format, double value) {
  std::string error;
  auto text = tryFormatNumber(format, value, error);
  return orFault(std::move(text), error);
}

std::string formatNumber(std::string_view format, long long value) {
  std::string error;
  auto text = tryFormatNumber(format, value, error);
  return orFault(std::move(text), error);
}

std::string withThousands(long long value) { return formatNumber("#,##0", value); }

}  // namespace bl
