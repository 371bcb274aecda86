// A node of the visual tree: a rectangle with children, a cached picture of itself, and a control that it tells of
// events. Every setter sees to the repainting that it makes necessary.
//
// view.cpp has the tree and the events, view_geometry.cpp places and sizes, view_drawing.cpp the two drawing passes.
#pragma once

#include <SkBitmap.h>
#include <SkMatrix.h>
#include <SkRect.h>

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "toolkit/core/control.h"
#include "toolkit/core/layout_manager.h"
#include "toolkit/core/update_queue.h"

enum class Alignment { Start, Center, End, None };

// A handler is marked by every event that shares a bit with its mask; the last two overlap others.
namespace view_event {
inline constexpr uint64_t kLeftChanged = 1;
inline constexpr uint64_t kTopChanged = 2;
inline constexpr uint64_t kWidthChanged = 4;
inline constexpr uint64_t kHeightChanged = 8;
inline constexpr uint64_t kMarkedForRendering = 16;
inline constexpr uint64_t kBroughtToFront = 17;
inline constexpr uint64_t kRelaidOut = 18;
}  // namespace view_event

// Settings whose change has no effect until somebody reads them.
struct ViewOptions {
  uintptr_t tag = 0;
  bool enabled = false;
  bool focusable = false;
  bool key_pass_through = false;  // While it has the focus, keys go first to the next view of the focus list.
  bool pointer_target = false;
  bool free_moving = false;  // Layouts skip it.
  bool keep_parent_as_reference = false;
  bool keep_inside_clip_ancestor = false;
  bool auto_size = false;
  bool auto_width = false;
  bool auto_height = false;
  int extra_width_left = 0;
  int extra_width_right = 0;
  int alignment_x_offset = 0;
  int alignment_y_offset = 0;
  bool cached = false;  // It has a picture of its own.
  bool opaque = false;
  bool keep_cache_contents = false;
  uint32_t blur_style = 0;
  bool track_focus_entry = false;
};

class CView final : public Counted {
 public:
  using ColorMatrix = std::array<float, 20>;

  // With a parent the result may be dropped, since the parent keeps the view.
  static Ref<CView> Create(CView* parent = nullptr);

  ViewOptions& Options() { return options_; }
  const ViewOptions& Options() const { return options_; }

  // The tree. The first child is at the bottom.
  CView* GetParent() const { return parent_; }
  // A copy, so that handlers may change the tree during a walk.
  std::vector<Ref<CView>> Children() const { return children_; }
  CView* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().Get(); }
  CView* GetLastChild() const { return children_.empty() ? nullptr : children_.back().Get(); }
  CView* GetNextSibling() const { return SiblingAt(1); }
  CView* GetPreviousSibling() const { return SiblingAt(-1); }
  void AppendChild(CView& child);
  void NotifyLayoutChildAdded(CView& child);
  void RemoveChild(CView& child);
  void MoveChildToEnd(CView& child);
  void MoveChildToStart(CView& child);
  void BringToFront();
  void SendToBack();
  CView* FindByTag(uintptr_t tag);

  // Events
  CControl* GetListener() const { return listener_; }
  void SetListener(CControl* control);
  void AddEventHandler(CListenerNode& handler, uint64_t mask);
  void RemoveEventHandler(CListenerNode& handler);
  void FireEvent(uint64_t event);
  void SendCommand(uint32_t command);
  void BroadcastCommand(uint32_t command);
  void BubbleCommand(uint32_t command);
  bool OnKey(KeyAction key);
  void OnPointer(PointerAction action, const PointerEvent& event);
  void OnTimer(uint32_t id);
  void OnFocusGained();
  void OnFocusLost();

  // Focus. The searches begin at `start`, which may be null, and go on through its siblings.
  static CView* FindNextFocusable(CView* start) { return FindFocusable(start, 1); }
  static CView* FindPreviousFocusable(CView* start) { return FindFocusable(start, -1); }
  CView* GetRememberedFocus() const { return remembered_focus_; }
  void SetRememberedFocus(CView* descendant) { remembered_focus_ = descendant; }
  // Moves the mark to the descendant at which the focus would enter this view.
  void UpdateFocusEntry();
  bool HasFocusEntryMark() const { return focus_entry_mark_; }

  // Geometry. Left and top count from the position reference, which is the parent unless another is set.
  int GetLeft() const { return x_.offset; }
  int GetTop() const { return y_.offset; }
  int GetWidth() const { return x_.size; }
  int GetHeight() const { return y_.size; }
  int GetAbsoluteX() const { return x_.absolute; }
  int GetAbsoluteY() const { return y_.absolute; }
  int OffsetXTo(const CView& other) const { return other.x_.absolute - x_.absolute; }
  int OffsetYTo(const CView& other) const { return other.y_.absolute - y_.absolute; }
  SkIRect GetRect() const { return SkIRect::MakeXYWH(x_.absolute, y_.absolute, x_.size, y_.size); }
  void SetLeft(int left) { SetOffset(x_, left, view_event::kLeftChanged, &CControl::OnLeftChanged); }
  void SetTop(int top) { SetOffset(y_, top, view_event::kTopChanged, &CControl::OnTopChanged); }
  void SetWidth(int width) { SetSize(x_, width, view_event::kWidthChanged, &CControl::OnWidthChanged); }
  void SetHeight(int height) { SetSize(y_, height, view_event::kHeightChanged, &CControl::OnHeightChanged); }
  void SetBounds(int left, int top, int width, int height);
  Alignment GetHorizontalAlignment() const { return x_.alignment; }
  Alignment GetVerticalAlignment() const { return y_.alignment; }
  void SetHorizontalAlignment(Alignment alignment) { SetAlignment(x_, alignment); }
  void SetVerticalAlignment(Alignment alignment) { SetAlignment(y_, alignment); }
  CView* GetPositionReference() const { return position_reference_; }
  void SetPositionReference(CView* reference);
  CView* GetChildPositionReference() const { return child_position_reference_; }
  void SetChildPositionReference(CView* reference) { child_position_reference_ = reference; }
  CLayoutManager* GetLayout() const { return layout_; }
  void SetLayout(CLayoutManager* layout);
  void Relayout();
  void AutoSize();
  void AutoSizeAndRelayout(bool relayout);
  CView* FindClipAncestor() const;
  void KeepInsideClipAncestor();
  bool HitTest(int x, int y) const { return GetRect().contains(x, y); }
  CView* ChildAtPoint(int x, int y, bool pointer_targets_only);
  bool IsOnScreen() const;
  bool IsOffScreen() const;  // Hidden views are too.

  // How it is put on the screen
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  uint8_t GetAlpha() const { return alpha_; }
  uint8_t GetEffectiveAlpha() const { return AlphaBelow(nullptr); }
  void SetAlpha(uint8_t alpha) { Recompose(alpha_, alpha); }
  int GetRotation() const { return rotation_; }
  void SetRotation(int degrees) { Recompose(rotation_, degrees); }
  void SetPivotX(int x) { Recompose(x_.pivot, x); }
  void SetPivotY(int y) { Recompose(y_.pivot, y); }
  int GetOuterMargin() const { return outer_margin_; }
  void SetOuterMargin(int pixels) { Recompose(outer_margin_, pixels); }
  bool IsOuterMarginEnabled() const { return outer_margin_enabled_; }
  void SetOuterMarginEnabled(bool enabled) { Recompose(outer_margin_enabled_, enabled); }
  bool ClipsChildren() const { return clip_children_; }
  void SetClipChildren(bool clip);
  void SetSubtreeCaching(bool caching);
  void SetFrostedBackground(bool frosted) { Recompose(frosted_, frosted); }
  void SetColorMatrix(const ColorMatrix& matrix) { Recompose(color_matrix_, matrix); }
  void SetColorMatrixEnabled(bool enabled) { Recompose(color_matrix_enabled_, enabled); }

  // Its own picture
  SkColor GetBackgroundColor() const { return background_color_; }
  void SetBackgroundColor(SkColor color) { Restyle(background_color_, color, true); }
  SkColor GetForegroundColor() const { return foreground_color_; }
  void SetForegroundColor(SkColor color) { Restyle(foreground_color_, color, true); }
  bool HasShadow() const { return shadow_; }
  void SetShadow(bool shadow) { Restyle(shadow_, shadow, shadow); }
  bool HasFrameBorder() const { return frame_border_; }
  void SetFrameBorder(bool border) { Restyle(frame_border_, border, border); }
  bool HasFrameFill() const { return frame_fill_; }
  void SetFrameFill(bool fill) { Restyle(frame_fill_, fill, fill); }
  float GetScale() const { return scale_; }
  void SetScale(float scale) { Restyle(scale_, scale, false); }
  void SetShowImage(bool show);
  const SkBitmap* GetBackgroundImage() const { return background_image_; }
  void SetBackgroundImageResource(const EFI_GUID& resource, uint32_t id);
  void SetBackgroundImagePixels(Bytes pixels, const EFI_GUID& key);
  void SetBackgroundImageFile(std::string_view name);
  const SkBitmap* GetCache() const { return cache_.isNull() ? nullptr : &cache_; }
  std::span<uint32_t> GetCachePixels();  // Empty when there is no memory for them.

  // Drawing
  void MarkDirty();   // Its area is painted again,
  void Invalidate();  // or first its picture is drawn again.
  void MarkNeedsRender();
  bool NeedsRender() const { return needs_render_; }
  void InvalidateSubtreeCache() { subtree_cache_.reset(); }
  void ReleaseCaches();
  SkIRect GetDirtyArea() const;
  bool ShowsFrostedBackground() const;
  void RenderToCache();
  // Paints the tree on `area` of the screen's bitmap; with `leave_out_hidden`, only from the last view whose opaque
  // picture covers the area. Views that work on what lies under them, such as a frosted one, need it false.
  void Paint(SkBitmap& screen, const SkIRect& area, bool leave_out_hidden = false);

 private:
  struct Axis {
    int offset = 0;
    int absolute = 0;
    int size = 0;
    int pivot = 0;
    Alignment alignment = Alignment::None;
  };
  struct EventHandler {
    Ref<CListenerNode> node;
    uint64_t mask;
  };
  struct PaintTarget;
  using Notification = void (CControl::*)();

  CView() = default;
  ~CView() override;

  template <typename T>
  void Recompose(T& setting, const T& value) {
    MarkSubtreeDirty();
    setting = value;
    MarkSubtreeDirty();
  }

  template <typename T>
  void Restyle(T& setting, T value, bool needs_picture) {
    setting = value;
    options_.cached |= needs_picture;
    Invalidate();
  }

  static CView* FindFocusable(CView* start, int step);
  CView* SiblingAt(int distance) const;
  void SetParent(CView* parent);
  template <typename Result, typename... Parameters, typename... Arguments>
  Result Tell(Result (CControl::*handler)(Parameters...), Arguments... arguments);
  void Notify(Notification notification);

  void SetOffset(Axis& axis, int offset, uint64_t event, Notification notification);
  void SetSize(Axis& axis, int size, uint64_t event, Notification notification);
  void SetAlignment(Axis& axis, Alignment alignment);
  void ApplyAlignment();
  void UpdateAbsolutePositions();
  void ArrangeChildren();

  void MarkSubtreeDirty();
  void AddSubtreeAreas() const;
  void InvalidateCachedAncestors();
  void SetBackgroundImage(const SkBitmap* image);
  uint8_t AlphaBelow(const CView* ancestor) const;
  SkMatrix Rotation() const;
  bool EnsureCache();
  void DrawCache();
  void BuildSubtreeCache();
  void PaintOn(const PaintTarget& target);
  const CView* FindCover(const SkIRect& area, const SkIRect& bounds, SkIRect clip) const;

  ViewOptions options_;
  CView* parent_ = nullptr;
  std::vector<Ref<CView>> children_;
  Ref<CControl> listener_;
  Ref<CLayoutManager> layout_;
  std::vector<EventHandler> event_handlers_;

  Weak<CView> remembered_focus_;
  Weak<CView> marked_focus_entry_;
  bool focus_entry_mark_ = false;

  Axis x_;
  Axis y_;
  Weak<CView> position_reference_;
  Weak<CView> child_position_reference_;

  bool visible_ = true;
  uint8_t alpha_ = SK_AlphaOPAQUE;
  int rotation_ = 0;
  int outer_margin_ = 0;
  bool outer_margin_enabled_ = false;
  bool clip_children_ = false;
  bool subtree_caching_ = false;
  bool frosted_ = false;
  bool cache_opaque_ = false;  // Every pixel of the picture, as last drawn, is opaque,
  bool cache_clear_ = false;   // or every pixel is transparent.
  bool color_matrix_enabled_ = false;
  ColorMatrix color_matrix_{};

  SkColor background_color_ = SK_ColorTRANSPARENT;
  SkColor foreground_color_ = SK_ColorTRANSPARENT;
  bool shadow_ = false;
  bool frame_border_ = true;
  bool frame_fill_ = true;
  float scale_ = 1;
  bool show_image_ = false;
  const SkBitmap* background_image_ = nullptr;

  bool needs_render_ = false;
  SkBitmap cache_;
  SkBitmap subtree_cache_;  // Without pixels while it is out of date.
};

// Makes a view under `parent` and a control for it, which lives as long as that view.
template <typename Control, typename... Arguments>
Control& AddControl(CView& parent, Arguments&&... arguments) {
  return *new Control(*CView::Create(&parent), std::forward<Arguments>(arguments)...);
}
