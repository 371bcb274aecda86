// The base of all that a page is made of: a window with a state, a look for each state, a value, and an owner that it
// tells of events.
//
// Any callback or command may remove the widget from the tree. It stays whole until the handler that the toolkit called
// returns; a method that other code calls, and that goes on after such a call, holds `const Ref view = GetView()`.
#pragma once

#include "platform/protocols/key_code_input.h"
#include "resources/images.h"
#include "toolkit/widgets/property.h"
#include "toolkit/widgets/widget_events.h"
#include "toolkit/widgets/window.h"

enum class WidgetState { Normal, Disabled, Hidden };

template <typename T>
struct PerState {
  T normal{};
  T focused{};
  T disabled{};
  T hover{};
  T hover_focused{};
};

struct ImageSlot {
  EFI_GUID package = kDefaultImagePackageGuid;
  uint16_t index = 0;  // 0 is no image.
};

// What the properties have set. A colour of 0 is not set.
struct WidgetLook {
  PerState<SkColor> text_colors{.normal = 0xff404040};
  PerState<SkColor> background_colors;
  PerState<SkColor> border_colors{.normal = SK_ColorWHITE, .focused = 0xff1cecfe, .hover = 0xff1cecfe};
  PerState<SkColor> fill_colors{
      .normal = 0x33ffffff, .focused = 0x33ffffff, .disabled = 0x0cffffff, .hover = 0x33ffffff};
  SkColor extra_color = 0;
  PerState<std::optional<EFI_GUID>> image_names;
  PerState<ImageSlot> images;
  PerState<ImageSlot> icons;
  std::optional<EFI_GUID> font_name;
  uint32_t font_size = 0;
  uint8_t text_alignment = 0;
};

enum class ScrollAxis { Vertical, Horizontal };
enum class Edge { Leading = 1, Trailing };

// The view of the widget that took the focus last.
inline Weak<CView> gLastFocusView;

class CWidget : public CWindow, public ANIMATION_CLIENT {
 public:
  explicit CWidget(CView& view);

  CWidget* AsWidget() override { return this; }

  // The widget keeps a copy of the records, so the caller may rebuild or free its list; bytes that a record points at
  // have to last as long as the widget may look at them.
  virtual void ApplyProperties(PropertyList properties);
  PropertyList GetProperties() const { return properties_; }

  virtual void Activate() {}
  // Where a container keeps its children.
  virtual CView* GetContentView() { return nullptr; }

  virtual void SetState(WidgetState state);
  WidgetState GetState() const { return state_; }
  bool IsHovered() const { return hover_; }
  bool IsFocused() const { return focused_; }
  bool HasFocusMark() const { return focus_mark_; }
  // Gives the frame the border and fill colours of the present state.
  virtual void RefreshVisualState();

  virtual void SetUserData(uintptr_t user_data) { user_data_ = user_data; }
  uintptr_t GetUserData() const { return user_data_; }
  virtual void SetCallback(WIDGET_EVENT_CALLBACK callback) { callback_ = callback; }
  bool HasCallback() const { return callback_ != nullptr; }

  virtual void SetEditKind(ValueType kind) { edit_kind_ = kind; }
  virtual void SetValueKind(ValueStyle kind) { value_kind_ = kind; }
  virtual void SetDisplayValue(Value value) { display_value_ = std::move(value); }
  virtual void SetValue(BoundValue value) { bound_value_ = std::move(value); }
  const Value& GetDisplayValue() const { return display_value_; }

  virtual void SetFocusable(bool focusable) { GetView()->Options().focusable = focusable; }
  // Enters a focusable widget in the focus list, where it is passed over unless its state is normal.
  virtual void ToggleFocus();

  // Moves `moved` until an edge of `reference`, which moves with it, lies `margin` inside the same edge of `target`.
  void AnimateIntoAlignment(CView& moved, const CView& reference, const CView& target, int margin, ScrollAxis axis,
                            Edge edge);
  // The same at once, and vertically.
  void MoveIntoAlignment(CView& moved, const CView& reference, const CView& target, int margin, Edge edge);

  // With index 0 the GUID names a firmware file, otherwise a package. None of these changes what is shown.
  void SetNormalImage(const EFI_GUID& guid, uint16_t index);
  void SetFocusedImage(const EFI_GUID& guid, uint16_t index);
  void SetHoverImage(const EFI_GUID& guid, uint16_t index);
  void SetFontName(const EFI_GUID& name) { look.font_name = name; }

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnFocusEntryChanged() override { focus_mark_ = GetView()->HasFocusEntryMark(); }
  void OnCommand(uint32_t code) override;

  WidgetLook look;
  bool greyed_look = false;  // Buttons and switches look disabled, but work.
  int layout_order = -1;
  std::array<uint32_t, 7> layout_words{};

 protected:
  static constexpr uint32_t kMoveAnimation = 0;
  void OnAnimationProgress(uint32_t parameter, double progress) override;

  // For widgets that forget the pointer at other moments than its leaving.
  void SetHover(bool hover) { hover_ = hover; }
  // Whether there is an item behind the widget, and the user can choose it.
  bool IsInteractive() const;
  // Calls the callback, if there is one, and yields the data as that left it.
  Value SendEvent(WidgetEventType type, Value data = {});

  static CHAR16 GetLastKeyChar() { return GetKeyData()->UnicodeChar; }
  static UINT16 GetLastKeyScan() { return GetKeyData()->ScanCode; }
  // Null if the physical key is needed and the keyboard driver cannot tell it.
  static const KEY_RECORD* GetKeyData(bool needs_key_code = false);

  static CView* NavigateFocus(FocusStep step) { return Focus().Navigate(step); }
  static void ReorderFocusables(CFocusManager::Views views) { Focus().ReorderGroup(views); }
  static void InsertFocusables(CView& anchor, CFocusManager::Views views) { Focus().InsertGroupAfter(anchor, views); }
  static void RemoveFocusables(CView& anchor, CFocusManager::Views views) { Focus().RemoveGroupAfter(anchor, views); }

  ValueType edit_kind_ = ValueType::None;
  ValueStyle value_kind_ = ValueStyle::None;
  Value display_value_;
  BoundValue bound_value_;
  bool focused_ = false;  // A container sets it too, while the focus is on one of its children.

 private:
  static CFocusManager& Focus() { return CInputRouter::GetInstance().Focus(); }
  void ShowCursor(uint16_t image) const;
  void FreePropertyCopies();

  WidgetState state_ = WidgetState::Normal;
  bool hover_ = false;
  bool focus_mark_ = false;

  uintptr_t user_data_ = 0;
  WIDGET_EVENT_CALLBACK callback_ = nullptr;
  std::vector<PropertyRecord> properties_;
  std::vector<uint8_t> opaque_data_;

  CAnimation move_animation_;
  Weak<CView> move_target_;
  SkIPoint move_start_{};
  SkIPoint move_end_{};
};
