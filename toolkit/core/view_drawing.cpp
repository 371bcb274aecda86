#include <SkCanvas.h>
#include <SkColorFilter.h>
#include <SkPath.h>
#include <SkRegion.h>

#include <algorithm>

#include "toolkit/core/box_blur.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/view.h"
#include "toolkit/images/image_cache.h"

// The canvas takes screen coordinates.
struct CView::PaintTarget {
  SkCanvas& canvas;
  SkIRect bounds;             // Views outside it are left out, with their children.
  SkBitmap* screen;           // Null while a subtree's picture is built,
  const CView* subtree_root;  // and then this is its view, whose opacity is applied to the finished picture.
  // The pictures of the views before this one are hidden under it, so they are not drawn. Cleared when it is reached.
  mutable const CView* cover = nullptr;
};

namespace {

// Containers often have a picture in which nothing was drawn; blending it in would cost as much as a real one.
bool IsClear(const SkBitmap& bitmap) {
  for (int y = 0; y < bitmap.height(); ++y) {
    const uint32_t* row = bitmap.getAddr32(0, y);
    if (std::any_of(row, row + bitmap.width(), [](uint32_t pixel) { return pixel != 0; })) return false;
  }
  return true;
}

bool AllocateTransparent(SkBitmap& bitmap, int width, int height) {
  if (width <= 0 || height <= 0 || !bitmap.tryAllocN32Pixels(width, height)) return false;
  bitmap.eraseColor(SK_ColorTRANSPARENT);
  return true;
}

// How a rotated picture is sampled depends on where the clip cuts it, which would leave specks along the edges of
// dirty areas. So it is rotated whole, and clipped afterwards.
void DrawPicture(SkCanvas& canvas, const SkBitmap& picture, const SkRect& place, const SkPaint& paint) {
  const SkMatrix matrix = canvas.getTotalMatrix();
  if (canvas.quickReject(place)) return;
  if (matrix.getType() <= SkMatrix::kTranslate_Mask) return canvas.drawBitmap(picture, place.x(), place.y(), &paint);

  SkRect reach;
  matrix.mapRect(&reach, place);
  reach.roundOut(&reach);
  SkBitmap rotated;
  if (!AllocateTransparent(rotated, SkScalarTruncToInt(reach.width()), SkScalarTruncToInt(reach.height()))) return;
  SkCanvas scratch(rotated);
  scratch.translate(-reach.x(), -reach.y());
  scratch.concat(matrix);
  scratch.drawBitmap(picture, place.x(), place.y());
  const SkAutoCanvasRestore restore(&canvas, true);
  canvas.resetMatrix();
  canvas.drawBitmap(rotated, reach.x(), reach.y(), &paint);
}

// The same goes for the edges of a rotated clip.
void ClipTo(SkCanvas& canvas, const SkRect& area) {
  if (canvas.getTotalMatrix().rectStaysRect()) return canvas.clipRect(area);
  SkPath outline;
  outline.addRect(area);
  outline.transform(canvas.getTotalMatrix());
  SkRegion region;
  region.setPath(outline, SkRegion(outline.getBounds().roundOut()));
  canvas.clipRegion(region);
}

}  // namespace

void CView::SetClipChildren(bool clip) {
  Recompose(clip_children_, clip);
  Invalidate();
}

void CView::SetSubtreeCaching(bool caching) {
  InvalidateSubtreeCache();
  Recompose(subtree_caching_, caching);
}

void CView::SetShowImage(bool show) { Restyle(show_image_, show, show); }

void CView::SetBackgroundImage(const SkBitmap* image) { Restyle(background_image_, image, false); }

void CView::SetBackgroundImageResource(const EFI_GUID& resource, uint32_t id) {
  SetBackgroundImage(CImageCache::GetInstance().GetByResource(resource, id));
}

void CView::SetBackgroundImagePixels(Bytes pixels, const EFI_GUID& key) {
  SetBackgroundImage(CImageCache::GetInstance().StorePixels(pixels, x_.size, y_.size, key));
}

void CView::SetBackgroundImageFile(std::string_view name) {
  SetBackgroundImage(CImageCache::GetInstance().GetByFileName(name));
}

std::span<uint32_t> CView::GetCachePixels() {
  options_.cached = true;
  cache_opaque_ = cache_clear_ = false;  // Whatever the caller writes there is not looked at.
  if (!EnsureCache()) return {};
  return {cache_.getAddr32(0, 0), cache_.getSize() / sizeof(uint32_t)};
}

void CView::MarkDirty() { CRedrawManager::GetInstance().AddDirtyRect(*this); }

void CView::Invalidate() { CRedrawManager::GetInstance().RequestRender(*this); }

void CView::MarkNeedsRender() {
  FireEvent(view_event::kMarkedForRendering);
  needs_render_ = true;
}

// Children may reach beyond their parent, so its area alone is not enough.
void CView::MarkSubtreeDirty() {
  InvalidateCachedAncestors();
  if (visible_) AddSubtreeAreas();
}

void CView::AddSubtreeAreas() const {
  CRedrawManager::GetInstance().AddDirtyRect(*this);
  if (clip_children_ && rotation_ == 0) return;
  for (const auto& child : children_) {
    if (child->visible_) child->AddSubtreeAreas();
  }
}

void CView::InvalidateCachedAncestors() {
  for (CView* ancestor = parent_; ancestor; ancestor = ancestor->parent_) ancestor->InvalidateSubtreeCache();
}

void CView::ReleaseCaches() {
  InvalidateSubtreeCache();
  if (!cache_.isNull()) {
    cache_.reset();
    needs_render_ = true;
    InvalidateCachedAncestors();
  }
  for (const auto& child : children_) child->ReleaseCaches();
}

SkMatrix CView::Rotation() const {
  SkMatrix matrix;
  matrix.setRotate(SkIntToScalar(rotation_), SkIntToScalar(x_.absolute + x_.pivot),
                   SkIntToScalar(y_.absolute + y_.pivot));
  return matrix;
}

SkIRect CView::GetDirtyArea() const {
  SkIRect area = GetRect();
  if (outer_margin_enabled_) area.outset(outer_margin_, outer_margin_);
  for (const CView* view = this; view; view = view->parent_) {
    if (view->rotation_ == 0) continue;
    SkRect turned = SkRect::Make(area);
    view->Rotation().mapRect(&turned);
    area.join(turned.roundOut().makeOutset(1, 1));
  }
  return area;
}

uint8_t CView::AlphaBelow(const CView* ancestor) const {
  unsigned alpha = alpha_;
  for (const CView* view = parent_; view != ancestor; view = view->parent_) {
    alpha = alpha * view->alpha_ / SK_AlphaOPAQUE;
  }
  return static_cast<uint8_t>(alpha);
}

bool CView::ShowsFrostedBackground() const {
  if (!visible_) return false;
  return frosted_ || std::any_of(children_.begin(), children_.end(),
                                 [](const auto& child) { return child->ShowsFrostedBackground(); });
}

bool CView::EnsureCache() {
  if (!cache_.isNull()) return true;
  cache_opaque_ = cache_clear_ = false;
  if (!AllocateTransparent(cache_, x_.size, y_.size)) return false;
  if (options_.opaque) cache_.setAlphaType(kOpaque_SkAlphaType);
  return true;
}

void CView::RenderToCache() {
  // A hidden view keeps its pictures for when it shows again, so that a page opened again is not drawn anew; what
  // changed meanwhile is still marked to be drawn. A view moved off the screen lets them go.
  if (!visible_) return;
  if (IsOffScreen()) return ReleaseCaches();
  const Ref self = this;
  if (needs_render_ && options_.cached && EnsureCache()) DrawCache();
  for (const auto& child : Children()) child->RenderToCache();
}

void CView::DrawCache() {
  if (!options_.keep_cache_contents) cache_.eraseColor(SK_ColorTRANSPARENT);
  SkCanvas canvas(cache_);  // It shares the pixels, which therefore outlast a control that resizes its view.
  canvas.scale(scale_, scale_);
  if (background_color_ != SK_ColorTRANSPARENT) canvas.drawColor(background_color_);
  if (show_image_ && background_image_) {
    canvas.drawBitmapRect(*background_image_, SkRect::MakeIWH(x_.size, y_.size), nullptr);
  }
  if (const Ref listener = listener_) listener->Draw(canvas);
  // Looked at once here, so that painting can leave out what this picture hides, and the picture itself when nothing
  // was drawn in it. Either look ends at the first pixel that says otherwise, and costs less than one paint.
  cache_opaque_ = !options_.keep_cache_contents && SkBitmap::ComputeIsOpaque(cache_);
  cache_clear_ = !options_.keep_cache_contents && !cache_opaque_ && IsClear(cache_);
  needs_render_ = cache_.isNull();
  MarkDirty();
  InvalidateSubtreeCache();
  InvalidateCachedAncestors();
}

void CView::Paint(SkBitmap& screen, const SkIRect& area, bool leave_out_hidden) {
  SkCanvas canvas(screen);
  canvas.clipRect(SkRect::Make(area));
  const CView* cover = leave_out_hidden ? FindCover(area, screen.bounds(), screen.bounds()) : nullptr;
  PaintOn({canvas, screen.bounds(), &screen, nullptr, cover});
}

// Follows the rules of PaintOn, and gives up where they would need more than a plain copy of a picture: rotation,
// partial opacity, a colour filter, a picture of a whole subtree.
const CView* CView::FindCover(const SkIRect& area, const SkIRect& bounds, SkIRect clip) const {
  if (!visible_ || rotation_ != 0 || alpha_ != SK_AlphaOPAQUE || subtree_caching_) return nullptr;
  const SkIRect shown = GetRect();
  if (shown.isEmpty() || !SkIRect::Intersects(shown, bounds)) return nullptr;
  if (clip_children_ && !clip.intersect(shown)) return nullptr;
  const SkIRect picture = SkIRect::MakeXYWH(shown.x(), shown.y(), cache_.width(), cache_.height());
  const bool covers =
      !cache_.isNull() && cache_opaque_ && !color_matrix_enabled_ && picture.contains(area) && clip.contains(area);
  const CView* found = covers ? this : nullptr;
  for (const auto& child : children_) {
    if (const CView* inner = child->FindCover(area, bounds, clip)) found = inner;
  }
  return found;
}

void CView::PaintOn(const PaintTarget& target) {
  if (!visible_) return;
  if (frosted_ && target.screen) BoxBlur(*target.screen);
  SkIRect shown = GetRect();
  if (shown.isEmpty() || !shown.intersect(target.bounds)) return;

  SkCanvas& canvas = target.canvas;
  const SkAutoCanvasRestore restore(&canvas, true);
  if (clip_children_) ClipTo(canvas, SkRect::Make(shown));
  if (canvas.isClipEmpty()) return;
  if (rotation_ != 0) canvas.concat(Rotation());

  if (subtree_caching_ && subtree_cache_.isNull()) BuildSubtreeCache();
  const bool whole_subtree = !subtree_cache_.isNull();
  const SkBitmap& picture = whole_subtree ? subtree_cache_ : cache_;
  if (target.cover == this) target.cover = nullptr;
  // A colour filter may give colour to clear pixels.
  const bool clear = !whole_subtree && cache_clear_ && !color_matrix_enabled_;
  if (!picture.isNull() && !target.cover && !clear) {
    SkPaint paint;
    paint.setAlpha(AlphaBelow(target.subtree_root));
    if (color_matrix_enabled_ && !whole_subtree) {
      paint.setColorFilter(SkColorFilter::MakeMatrixFilterRowMajor255(color_matrix_.data()));
    }
    DrawPicture(canvas, picture, SkRect::Make(GetRect()), paint);
  }
  if (whole_subtree) return;
  for (const auto& child : children_) child->PaintOn(target);
}

void CView::BuildSubtreeCache() {
  if (!AllocateTransparent(subtree_cache_, x_.size, y_.size)) return;
  SkCanvas canvas(subtree_cache_);
  if (!cache_.isNull()) canvas.drawBitmap(cache_, 0, 0);
  canvas.translate(SkIntToScalar(-x_.absolute), SkIntToScalar(-y_.absolute));
  for (const auto& child : children_) child->PaintOn({canvas, GetRect(), nullptr, this});
}
