#pragma once
// Numbers as the game shows them: whole numbers with "," between thousands.
//
//   formatNumber("{0:#,##0}", 12500)  -> "12,500"
//   formatNumber("n0", 7500)          -> "7,500"
//
// A format is either a composite one ("Coins: {0:#,##0}", "{0}", with "{{"
// and "}}" for braces) or a bare number format: "N<d>"/"n<d>" (grouped, d
// decimals), "F<d>" (d decimals), "D<d>" (whole, at least d digits), or a
// pattern of '#', '0', ',' and '.' ("#,##0", "0.00"). Rounding is half away
// from zero; a value that rounds to zero shows no minus sign.
#include <optional>
#include <string>
#include <string_view>

namespace bl {

// nullopt with `error` saying what is wrong with the format and where.
std::optional<std::string> tryFormatNumber(std::string_view format, double value, std::string& error);
std::optional<std::string> tryFormatNumber(std::string_view format, long long value, std::string& error);

// The same, giving "{bad format: ...}" text (so a screen shows the fault) when the format is broken.
std::string formatNumber(std::string_view format, double value);
std::string formatNumber(std::string_view format, long long value);
inline std::string formatNumber(std::string_view format, int value) {
  return formatNumber(format, static_cast<long long>(value));
}

// 1234567 -> "1,234,567".
std::string withThousands(long long value);

}  // namespace bl
