// The properties that every widget understands. Each group takes the records that are its own and skips the rest.
#include "toolkit/widgets/widget.h"

#include <functional>

namespace {

// The property that sets something for each state, if there is one.
using StateProperties = PerState<std::optional<Property>>;

using enum Property;

// The values stand in the order of PerState's fields: normal, focused, disabled, hover,
// hover_focused. They have one type, so two that change places still compile and set the look of
// the wrong state.
constexpr StateProperties kTextColors{TextColor, FocusedTextColor, DisabledTextColor, HoverTextColor,
                                      HoverFocusedTextColor};
constexpr StateProperties kBackgrounds{Background, FocusedBackground, DisabledBackground, HoverBackground,
                                       HoverFocusedBackground};
constexpr StateProperties kBorderColors{BorderColor, FocusedBorderColor, DisabledBorderColor, HoverBorderColor,
                                        HoverFocusedBorderColor};
constexpr StateProperties kFillColors{FillColor, FocusedFillColor, DisabledFillColor, HoverFillColor,
                                      HoverFocusedFillColor};
// The empty entry stands for the disabled state, which has no property here. An empty optional
// equals no Property, so Select never yields the disabled image name.
constexpr StateProperties kImageNames{ImageName, FocusedImageName, std::nullopt, HoverImageName, HoverFocusedImageName};
constexpr StateProperties kImagePackages{ImagePackage, FocusedImagePackage, std::nullopt, HoverImagePackage,
                                         HoverFocusedImagePackage};
constexpr StateProperties kImageIndexes{ImageIndex, FocusedImageIndex, std::nullopt, HoverImageIndex,
                                        HoverFocusedImageIndex};
constexpr StateProperties kIconPackages{IconPackage, FocusedIconPackage, DisabledIconPackage, HoverIconPackage,
                                        HoverFocusedIconPackage};
constexpr StateProperties kIconIndexes{IconIndex, FocusedIconIndex, DisabledIconIndex, HoverIconIndex,
                                       HoverFocusedIconIndex};

// The one of `settings` that the record is for, or null.
template <typename T>
T* Select(PerState<T>& settings, const StateProperties& ids, const PropertyRecord& record) {
  // Each record goes through these comparisons for each table, and most tables do not know it. The
  // null at the end is therefore the ordinary outcome, which callers test for.
  if (record.Id() == ids.normal) return &settings.normal;
  if (record.Id() == ids.focused) return &settings.focused;
  if (record.Id() == ids.disabled) return &settings.disabled;
  if (record.Id() == ids.hover) return &settings.hover;
  if (record.Id() == ids.hover_focused) return &settings.hover_focused;
  return nullptr;
}

// Asks all four tables at once. A HoverFillColor record, for example, gives three nulls and the
// address of fill_colors.hover. AsColor is called only on a match, so a record of another kind is
// not read as a colour.
void ApplyColor(WidgetLook& look, const PropertyRecord& record) {
  for (SkColor* color :
       {Select(look.text_colors, kTextColors, record), Select(look.background_colors, kBackgrounds, record),
        Select(look.border_colors, kBorderColors, record), Select(look.fill_colors, kFillColors, record)}) {
    if (color) *color = record.AsColor();
  }
}

// The slot that the record changed, or null.
const ImageSlot* ApplyToSlot(PerState<ImageSlot>& slots, const StateProperties& packages,
                             const StateProperties& indexes, const PropertyRecord& record) {
  // Package and index come as separate records, and each sets its half of the slot and leaves the
  // other as it was. An index alone is enough for an image, since a slot starts with the default
  // package.
  if (ImageSlot* slot = Select(slots, packages, record)) {
    slot->package = record.AsGuid();
    return slot;
  }
  ImageSlot* slot = Select(slots, indexes, record);
  if (slot) slot->index = record.AsIndex();
  return slot;
}

// The image that was given last is the one that shows, whichever state it is for.
void ApplyImage(WidgetLook& look, CView& view, const PropertyRecord& record) {
  // The first star goes through the pointer to the setting, the second into the optional that the
  // line before has just filled.
  if (auto* name = Select(look.image_names, kImageNames, record)) {
    *name = record.AsGuid();
    view.SetBackgroundImageResource(**name, 0);
  }
  const ImageSlot* image = ApplyToSlot(look.images, kImagePackages, kImageIndexes, record);
  // While the index is 0 the slot is only stored. With ImagePackage before ImageIndex 5, the first
  // record shows nothing on a new slot and the second shows image 5. In the other order, image 5
  // of the default package is set first and then replaced by that of the named package.
  if (image && image->index != 0) view.SetBackgroundImageResource(image->package, image->index);
  // Icons are only kept in the look. The result is dropped because the view's background image
  // does not depend on them.
  ApplyToSlot(look.icons, kIconPackages, kIconIndexes, record);
}

// TextColor and Background are handled here as well as in ApplyColor: the look keeps them for the
// normal state, while the frame view gets them at once.
void ApplyToViews(CView& frame, CView& client, const PropertyRecord& record) {
  ViewOptions& options = frame.Options();
  // clang-format off
  switch (record.Id()) {
    case Left: frame.SetLeft(record.AsInt()); break;
    case Top: frame.SetTop(record.AsInt()); break;
    case Width: frame.SetWidth(record.AsInt()); break;
    case Height: frame.SetHeight(record.AsInt()); break;
    case TextColor: frame.SetForegroundColor(record.AsColor()); break;
    case Background: frame.SetBackgroundColor(record.AsColor()); break;
    case Alpha: frame.SetAlpha(record.AsByte()); break;
    case DrawBackground: frame.SetFrameFill(record.AsFlag()); break;
    case DrawBorder: frame.SetFrameBorder(record.AsFlag()); break;
    case DrawShadow: frame.SetShadow(record.AsFlag()); break;
    case AutoHeight: options.auto_height = record.AsFlag(); break;
    case AutoWidth: options.auto_width = record.AsFlag(); break;
    case AutoSize: options.auto_size = record.AsFlag(); break;
    case Focusable: options.focusable = record.AsFlag(); break;
    case TrackFocusEntry: options.track_focus_entry = record.AsFlag(); break;
    case KeyPassThrough: options.key_pass_through = record.AsFlag(); break;
    // The offset is kept in the options of both views, but only the client view is moved; the
    // frame view stays where it is.
    case MarginX:
      options.alignment_x_offset = client.Options().alignment_x_offset = record.AsInt();
      client.SetLeft(record.AsInt());
      break;
    case MarginY:
      options.alignment_y_offset = client.Options().alignment_y_offset = record.AsInt();
      client.SetTop(record.AsInt());
      break;
    default: break;
  }
  // clang-format on
}

// What only widget classes and containers read.
void Store(CWidget& widget, const PropertyRecord& record) {
  const Property id = record.Id();
  if (id == Font) widget.look.font_name = record.AsGuid();
  if (id == FontSize) widget.look.font_size = record.AsUnsigned();
  if (id == TextAlignment) widget.look.text_alignment = record.AsByte();
  if (id == ExtraColor) widget.look.extra_color = record.AsColor();
  if (id == LayoutOrder) widget.layout_order = record.AsInt();
  // The seven ids have to be consecutive and in order, as the distance from LayoutWord1 is the
  // place in the array: LayoutWord3 goes to element 2. The range test keeps that distance between
  // 0 and 6.
  if (id >= LayoutWord1 && id <= LayoutWord7) {
    widget.layout_words[static_cast<size_t>(id) - static_cast<size_t>(LayoutWord1)] = record.AsUnsigned();
  }
}

}  // namespace

// Records take effect in list order, so a later one for the same property wins. Colours, image
// slots, sizes and layout words that the new list does not mention keep their former values; only
// what FreePropertyCopies clears starts afresh.
void CWidget::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();  // A new place or size is told to handlers.
  // Has to come before the loop, which fills these settings again from the new records.
  FreePropertyCopies();
  // A widget given its own list again keeps it as it is: the records being applied are that list.
  const PropertyRecord* const own = properties_.data();
  // The two pointers may belong to different arrays. std::less orders them even then, which the
  // built-in comparison does not promise.
  const std::less<const PropertyRecord*> before;
  // True if the list starts anywhere within the stored records. With three of them, a list from
  // own + 1 counts as own, and one at own + 3 does not.
  const bool is_own =
      !properties_.empty() && !before(properties.data(), own) && before(properties.data(), own + properties_.size());
  // A vector must not be assigned from a range of its own elements, so that case is left out. The
  // loop below reads the caller's list, not this copy.
  if (!is_own) properties_.assign(properties.begin(), properties.end());
  for (const PropertyRecord& record : properties) {
    ApplyColor(look, record);
    ApplyImage(look, *view, record);
    ApplyToViews(*view, GetClientView(), record);
    Store(*this, record);
    // The bytes themselves are copied here, and a second record of this kind replaces those of the
    // first.
    if (record.Id() == Property::OpaqueData) opaque_data_.assign(record.AsData().begin(), record.AsData().end());
  }
}

void CWidget::FreePropertyCopies() {
  opaque_data_.clear();
  // The new value is built in full before it is assigned, so the disabled name survives while the
  // other four become empty. Without this, a name from an earlier list would outlast it.
  look.image_names = {.disabled = look.image_names.disabled};  // No property sets that one.
  look.font_name.reset();
}
