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

  // Where a text stands in its widget
  VerticalTextAlignment = 328,
  TextLeft = 333,

  // Date and time editors: the closed editor's text, and the pictures and fields of the popup. Pictures by name are
  // firmware files; one in a package needs both its package and its index, in either order.
  TextRightInset = 334,
  DateTimeUpImageName = 519,
  DateTimeUpHoverImageName = 521,
  DateTimeUpFocusedImageName = 522,
  DateTimeDownImageName = 523,
  DateTimeDownHoverImageName = 525,
  DateTimeDownFocusedImageName = 526,
  DateTimeFieldWidth = 527,
  DateTimeFieldHeight = 528,
  DateTimeSetImageName = 529,
  DateTimeSetHoverImageName = 531,
  DateTimeSetFocusedImageName = 532,
  DateTimeCancelImageName = 533,
  DateTimeCancelHoverImageName = 535,
  DateTimeCancelFocusedImageName = 536,
  DateTimeUpImagePackage = 565,
  DateTimeUpHoverImagePackage = 567,
  DateTimeUpFocusedImagePackage = 568,
  DateTimeDownImagePackage = 569,
  DateTimeDownHoverImagePackage = 571,
  DateTimeDownFocusedImagePackage = 573,
  DateTimeSetImagePackage = 574,
  DateTimeSetHoverImagePackage = 576,
  DateTimeSetFocusedImagePackage = 577,
  DateTimeCancelImagePackage = 578,
  DateTimeCancelHoverImagePackage = 580,
  DateTimeCancelFocusedImagePackage = 581,
  DateTimeUpImageIndex = 582,
  DateTimeUpHoverImageIndex = 584,
  DateTimeUpFocusedImageIndex = 585,
  DateTimeDownImageIndex = 586,
  DateTimeDownHoverImageIndex = 588,
  DateTimeDownFocusedImageIndex = 589,
  DateTimeSetImageIndex = 590,
  DateTimeSetHoverImageIndex = 592,
  DateTimeSetFocusedImageIndex = 593,
  DateTimeCancelImageIndex = 594,
  DateTimeCancelHoverImageIndex = 596,
  DateTimeCancelFocusedImageIndex = 597,

  // Fan-curve editor and fan-profile graph
  FanCurveBlock = 361,  // A FAN_CURVE_BLOCK, which the widget copies.
  FanCurveSpare1 = 362,
  FanCurveSpare2 = 363,
  FanCurveLeft = 364,
  FanCurveTop = 365,
  FanGraphScale = 387,  // 16 bytes: a non-zero selector of 6, then the greatest sample as 16 bits.
  FanGraphColor = 389,

  // Tree node container: whether it folds, and the marks it draws
  TreeExpandable = 348,
  TreeExpandedImage = 599,
  TreeCollapsedImage = 600,
  TreeUnusedImage = 601,
  TreeButtonImage = 602,
  TreeButtonHotImage = 603,

  // Label
  FixedHeight = 402,

  // Edit box and multi-line edit
  AutoCommit = 355,

  // Dial scale: the pictures are firmware files, the angles whole degrees.
  DialFaceImage = 514,
  DialNeedleImage = 515,
  DialOverlayImage = 516,
  DialStartAngle = 517,
  DialEndAngle = 518,

  // Buttons: their text and icon
  TextAutoSize = 349,
  IconSize = 350,
  TextWidth = 351,
  IconPlacement = 352,
  ActivateOnFocus = 392,
  FocusedTextBackground = 397,
  IndicatorImage = 604,
  IndicatorHotImage = 605,

  // Label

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
  ButtonTextBackground = 396,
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
  ComboOpensUpwards = 391,  // Where there is no room below.
  ComboArrowHeight = 512,
  ComboArrowWidth = 513,

  // Tree node container: its title's place, whether it folds, and the marks it draws

  // Edit box and multi-line edit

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

// Edit and combo boxes align their text vertically with the number that a label aligns it horizontally with.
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
    case Property::DialFaceImage:
    case Property::DialNeedleImage:
    case Property::DialOverlayImage:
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
    case Property::SwitchFocusedOffImagePackage:
    case Property::DateTimeUpImageName:
    case Property::DateTimeUpHoverImageName:
    case Property::DateTimeUpFocusedImageName:
    case Property::DateTimeDownImageName:
    case Property::DateTimeDownHoverImageName:
    case Property::DateTimeDownFocusedImageName:
    case Property::DateTimeSetImageName:
    case Property::DateTimeSetHoverImageName:
    case Property::DateTimeSetFocusedImageName:
    case Property::DateTimeCancelImageName:
    case Property::DateTimeCancelHoverImageName:
    case Property::DateTimeCancelFocusedImageName:
    case Property::DateTimeUpImagePackage:
    case Property::DateTimeUpHoverImagePackage:
    case Property::DateTimeUpFocusedImagePackage:
    case Property::DateTimeDownImagePackage:
    case Property::DateTimeDownHoverImagePackage:
    case Property::DateTimeDownFocusedImagePackage:
    case Property::DateTimeSetImagePackage:
    case Property::DateTimeSetHoverImagePackage:
    case Property::DateTimeSetFocusedImagePackage:
    case Property::DateTimeCancelImagePackage:
    case Property::DateTimeCancelHoverImagePackage:
    case Property::DateTimeCancelFocusedImagePackage: return PropertyKind::Guid;
    case Property::OpaqueData:
    case Property::FanCurveBlock:
    case Property::FanGraphScale: return PropertyKind::Data;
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
