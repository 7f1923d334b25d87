/*
 * Gives each UI enum a table of names and one shared JSON reader and writer, which the FieldTraits
 * specialisations at the end hook up to the field system. An enumerator's value doubles as its
 * index in the table, so the enum and its names must keep the same order and length.
 */
#pragma once
// The UI's setting kinds, read from data by name ("Filled", "MiddleCenter")
// or by number in declared order.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/field_traits.h"

namespace bl {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Three columns to a row, top row first. The text layout takes the value apart with % 3 and / 3,
// so this order must stay.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Has no general definition, so an enum without a name table fails to compile when it is read or
// written.
template <class E>
struct EnumNames;

// The array takes its length from the names given, and the reader takes its range of accepted
// numbers from that length.
#define BL_UI_ENUM_NAMES(E, ...)                                        \
  template <>                                                          \
  struct EnumNames<E> {                                                \
    static constexpr std::array names{__VA_ARGS__};                    \
  };

BL_UI_ENUM_NAMES(CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
BL_UI_ENUM_NAMES(ImageType, "Simple", "Sliced", "Filled")
BL_UI_ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")
BL_UI_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                 "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
BL_UI_ENUM_NAMES(HorizontalWrap, "Wrap", "Overflow")
BL_UI_ENUM_NAMES(VerticalWrap, "Truncate", "Overflow")
BL_UI_ENUM_NAMES(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
BL_UI_ENUM_NAMES(SpriteMaskInteraction, "None", "VisibleInsideMask", "VisibleOutsideMask")
#undef BL_UI_ENUM_NAMES

template <class E>
struct NamedEnumTraits : DefaultCopy<E> {
  static constexpr const char* kind = "enum";
  // Names must match exactly, case included. For TextAnchor both "MiddleCenter" and 4 give
  // MiddleCenter. An unknown name, 9 or 4.0 reports the accepted names, returns false and leaves
  // out as it was.
  static bool read(const Json& j, E& out, LoadContext& ctx) {
    constexpr auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      const std::string text = j.get<std::string>();
      for (size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) {
          out = static_cast<E>(i);
          return true;
        }
      }
    } else if (j.is_number_integer()) {
      const int v = j.get<int>();
      if (v >= 0 && v < static_cast<int>(names.size())) {
        out = static_cast<E>(v);
        return true;
      }
    }
    std::string known;
    for (const char* n : names) known += std::string(known.empty() ? "" : ", ") + n;
    ctx.error("expected one of " + known + ", got " + j.dump());
    return false;
  }
  // Writes the name rather than the number, so written data keeps its meaning if enumerators are
  // reordered. The value must be a declared one, since it is the index.
  static Json write(E v) { return EnumNames<E>::names[static_cast<size_t>(v)]; }
};

template <>
struct FieldTraits<CanvasScaleMode> : NamedEnumTraits<CanvasScaleMode> {};
template <>
struct FieldTraits<ImageType> : NamedEnumTraits<ImageType> {};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod> {};
template <>
struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor> {};
template <>
struct FieldTraits<HorizontalWrap> : NamedEnumTraits<HorizontalWrap> {};
template <>
struct FieldTraits<VerticalWrap> : NamedEnumTraits<VerticalWrap> {};
template <>
struct FieldTraits<SliderDirection> : NamedEnumTraits<SliderDirection> {};
template <>
struct FieldTraits<SpriteMaskInteraction> : NamedEnumTraits<SpriteMaskInteraction> {};

}  // namespace bl
