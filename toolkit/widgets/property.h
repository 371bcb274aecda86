// How a page tells a widget where it is and what it looks like: a list of properties, usually a constant table.
//
//   constexpr PropertyRecord kTitle[] = {{Property::Left, 20}, {Property::TextColor, kAccent}};
//   widget.ApplyProperties(kTitle);
//
// A constant table that gives a property the wrong kind of value does not compile. A widget class with properties of
// its own adds them to the enum, and to KindOf unless they are numbers.
#pragma once

#include <span>
#include <type_traits>
#include <variant>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

enum class Property : uint32_t {
  // Place and size, in pixels of the screen
  Left = 301,
  Top = 302,
  Width = 303,
  Height = 304,
  MarginX = 322,
  MarginY = 323,
  AutoHeight = 330,
  AutoWidth = 331,
  AutoSize = 332,

  // Text
  Font = 309,
  FontSize = 310,
  TextAlignment = 312,

  // Colours
  TextColor = 305,
  FocusedTextColor = 314,
  DisabledTextColor = 315,
  HoverTextColor = 316,
  HoverFocusedTextColor = 317,
  Background = 306,
  FocusedBackground = 336,
  HoverBackground = 337,
  HoverFocusedBackground = 338,
  DisabledBackground = 339,
  BorderColor = 1000,
  FocusedBorderColor = 1001,
  DisabledBorderColor = 1002,
  HoverBorderColor = 1003,
  HoverFocusedBorderColor = 1004,
  FillColor = 1005,
  FocusedFillColor = 1006,
  DisabledFillColor = 1007,
  HoverFillColor = 1008,
  HoverFocusedFillColor = 1009,
  ExtraColor = 1024,

  // Pictures that are firmware files
  ImageName = 313,
  FocusedImageName = 324,
  HoverImageName = 326,
  HoverFocusedImageName = 327,

  // Pictures in an image package. The disabled state has an icon but no image.
  ImagePackage = 367,
  FocusedImagePackage = 368,
  HoverImagePackage = 370,
  HoverFocusedImagePackage = 371,
  ImageIndex = 372,
  FocusedImageIndex = 373,
  HoverImageIndex = 375,
  HoverFocusedImageIndex = 376,
  IconPackage = 377,
  FocusedIconPackage = 378,
  DisabledIconPackage = 379,
  HoverIconPackage = 380,
  HoverFocusedIconPackage = 381,
  IconIndex = 382,
  FocusedIconIndex = 383,
  DisabledIconIndex = 384,
  HoverIconIndex = 385,
  HoverFocusedIconIndex = 386,

  // Drawing
  Alpha = 329,
  DrawBackground = 393,
  DrawBorder = 394,
  DrawShadow = 395,

  // Focus and keys
  Focusable = 335,
  TrackFocusEntry = 366,
  KeyPassThrough = 409,

  // For containers, each of which gives the words its own meaning
  LayoutOrder = 340,
  LayoutWord1 = 341,
  LayoutWord2 = 342,
  LayoutWord3 = 343,
  LayoutWord4 = 344,
  LayoutWord5 = 345,
  LayoutWord6 = 346,
  LayoutWord7 = 347,

  OpaqueData = 308,

  // Label
  VerticalTextAlignment = 328,
  FixedHeight = 402,

  // Page containers
  PageNavigationMode = 353,
  PageRefreshTicks = 354,
  ClipChildren = 405,

  // Horizontal list
  HorizontalListActivateOnFocus = 388,
  HorizontalListNoWrap = 400,

  // Row container
  RowMode = 407,

  // Button. Its label is a text view inside a label view, with an optional icon beside or above it.
  ButtonLabelVerticalAlignment = 328,
  ButtonTextLeft = 333,
  ButtonLabelAutoSize = 349,
  ButtonIconSize = 350,
  ButtonWidth = 351,  // Also the width at which the text is measured.
  ButtonIconLayout = 352,
  ButtonActivateOnFocus = 392,
  ButtonTextBackground = 396,
  ButtonFocusedTextBackground = 397,
  ButtonClickWithoutFocus = 399,
  ButtonReportPointer = 401,
  ButtonWrapText = 406,

  // Drop-down list. The list's own colours serve its rows where the rows have none.
  ListContentAutoHeight = 390,  // The rows decide the list's height.
  ListReportsOutsideRelease = 408,
  ListTextColor = 1010,
  ListBackground = 1011,
  ListFocusedTextColor = 1012,
  ListFocusedBackground = 1013,
  ListHoverTextColor = 1014,
  ListHoverBackground = 1015,
  RowTextColor = 1016,
  RowBackground = 1017,
  RowFocusedTextColor = 1018,
  RowFocusedBackground = 1019,
  RowHoverTextColor = 1020,
  RowHoverBackground = 1021,
  RowHoverFocusedTextColor = 1022,
  RowHoverFocusedBackground = 1023,

  // Combo box. Its font goes to its list as well; 312 places the text vertically, not horizontally.
  ComboTextVerticalAlignment = 312,
  ComboTextLeft = 333,
  ComboTextRightInset = 334,
  ComboOpensUpwards = 391,  // Where there is no room below.
  ComboArrowHeight = 512,
  ComboArrowWidth = 513,

  // Tree node container: its title's place, whether it folds, and the marks it draws
  TreeTitleVerticalAlignment = 328,
  TreeTitleLeft = 333,
  TreeExpandable = 348,
  TreeExpandedImage = 599,
  TreeCollapsedImage = 600,
  TreeUnusedImage = 601,
  TreeButtonImage = 602,
  TreeButtonHotImage = 603,

  // Edit box and multi-line edit
  TextLeft = 333,
  AutoCommit = 355,

  // Toggle switch: its labels, and a track picture for each look and side, by firmware file or by package and index.
  SwitchLabels = 398,
  SwitchOnImageName = 501,
  SwitchOffImageName = 502,
  SwitchDisabledOnImageName = 503,
  SwitchDisabledOffImageName = 504,
  SwitchHoverOnImageName = 505,
  SwitchHoverOffImageName = 506,
  SwitchFocusedOnImageName = 507,
  SwitchFocusedOffImageName = 508,
  SwitchHoverFocusedOnImageName = 509,
  SwitchHoverFocusedOffImageName = 510,
  SwitchOnImagePackage = 539,
  SwitchOffImagePackage = 540,
  SwitchDisabledOnImagePackage = 541,
  SwitchDisabledOffImagePackage = 542,
  SwitchHoverOnImagePackage = 543,
  SwitchHoverOffImagePackage = 544,
  SwitchHoverFocusedOnImagePackage = 545,
  SwitchHoverFocusedOffImagePackage = 546,
  SwitchFocusedOnImagePackage = 547,
  SwitchFocusedOffImagePackage = 548,
  SwitchOnImageIndex = 549,
  SwitchOffImageIndex = 550,
  SwitchDisabledOnImageIndex = 551,
  SwitchDisabledOffImageIndex = 552,
  SwitchHoverFocusedOnImageIndex = 553,
  SwitchHoverFocusedOffImageIndex = 554,
  SwitchHoverOnImageIndex = 555,
  SwitchHoverOffImageIndex = 556,
  SwitchFocusedOnImageIndex = 557,
  SwitchFocusedOffImageIndex = 558,

  // Labelled image: where its text lies on the picture; both -1 centre it.
  LabelledImageTextLeft = 403,
  LabelledImageTextTop = 404,
};

// An edit box aligns its text vertically with the number that a label aligns it horizontally with.
inline constexpr Property kEditorVerticalAlignment = Property::TextAlignment;

// Colours, flags and indexes are numbers. Data points at bytes, which a widget copies if it needs them later.
enum class PropertyKind { Number, Guid, Data };

constexpr PropertyKind KindOf(Property id) {
  switch (id) {
    case Property::Font:
    case Property::ImageName:
    case Property::FocusedImageName:
    case Property::HoverImageName:
    case Property::HoverFocusedImageName:
    case Property::ImagePackage:
    case Property::FocusedImagePackage:
    case Property::HoverImagePackage:
    case Property::HoverFocusedImagePackage:
    case Property::IconPackage:
    case Property::FocusedIconPackage:
    case Property::DisabledIconPackage:
    case Property::HoverIconPackage:
    case Property::HoverFocusedIconPackage:
    case Property::SwitchOnImageName:
    case Property::SwitchOffImageName:
    case Property::SwitchDisabledOnImageName:
    case Property::SwitchDisabledOffImageName:
    case Property::SwitchHoverOnImageName:
    case Property::SwitchHoverOffImageName:
    case Property::SwitchFocusedOnImageName:
    case Property::SwitchFocusedOffImageName:
    case Property::SwitchHoverFocusedOnImageName:
    case Property::SwitchHoverFocusedOffImageName:
    case Property::SwitchOnImagePackage:
    case Property::SwitchOffImagePackage:
    case Property::SwitchDisabledOnImagePackage:
    case Property::SwitchDisabledOffImagePackage:
    case Property::SwitchHoverOnImagePackage:
    case Property::SwitchHoverOffImagePackage:
    case Property::SwitchHoverFocusedOnImagePackage:
    case Property::SwitchHoverFocusedOffImagePackage:
    case Property::SwitchFocusedOnImagePackage:
    case Property::SwitchFocusedOffImagePackage: return PropertyKind::Guid;
    case Property::OpaqueData: return PropertyKind::Data;
    default: return PropertyKind::Number;
  }
}

// Not constexpr, which is what stops the compiler at a constant table. At run time such a value reads as zero.
void ReportWrongPropertyKind(Property id);

class PropertyRecord {
  // Ahead of its users, or the compiler cannot evaluate them in constant expressions.
  template <typename T>
  constexpr T As() const {
    const T* value = std::get_if<T>(&value_);
    return value ? *value : T{};
  }

 public:
  template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
  constexpr PropertyRecord(Property id, T number) : id_(id), value_(static_cast<uint32_t>(number)) {
    Expect(PropertyKind::Number);
  }
  constexpr PropertyRecord(Property id, const EFI_GUID& guid) : id_(id), value_(guid) { Expect(PropertyKind::Guid); }
  constexpr PropertyRecord(Property id, Bytes data) : id_(id), value_(data) { Expect(PropertyKind::Data); }

  constexpr Property Id() const { return id_; }

  constexpr uint32_t AsUnsigned() const { return As<uint32_t>(); }
  constexpr int AsInt() const { return static_cast<int>(AsUnsigned()); }
  constexpr uint32_t AsColor() const { return AsUnsigned(); }
  constexpr uint16_t AsIndex() const { return static_cast<uint16_t>(AsUnsigned()); }
  constexpr uint8_t AsByte() const { return static_cast<uint8_t>(AsUnsigned()); }
  constexpr bool AsFlag() const { return AsUnsigned() != 0; }
  constexpr EFI_GUID AsGuid() const { return As<EFI_GUID>(); }
  constexpr Bytes AsData() const { return As<Bytes>(); }

 private:
  constexpr void Expect(PropertyKind kind) const {
    if (KindOf(id_) != kind) ReportWrongPropertyKind(id_);
  }

  Property id_;
  std::variant<uint32_t, EFI_GUID, Bytes> value_;
};

// Applied in order, so that a later record overrides an earlier one. It refers to an array or vector of records.
using PropertyList = std::span<const PropertyRecord>;

// The record for `id` that holds, or null.
const PropertyRecord* FindProperty(PropertyList properties, Property id);
