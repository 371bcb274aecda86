#include "toolkit/widgets/dial_scale.h"

#include <SkCanvas.h>

#include "platform/protocols/image_resource.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using testing::ElementsAreArray;

// Notes the ticks and numbers that a dial draws, and where each tick points.
class TickRecorder : public SkCanvas {
 public:
  explicit TickRecorder(const SkBitmap& bitmap) : SkCanvas(bitmap) {}

  struct Tick {
    bool major;
    int degrees;  // Clockwise from twelve o'clock, to its outer end.
  };
  struct Drawn {
    std::vector<Tick> ticks;
    std::vector<std::string> numbers;
    std::vector<SkScalar> starts;  // Of the numbers, across their tick.
  };
  Drawn drawn;
  SkColor major_color = 0;

 protected:
  void onDrawPoints(PointMode mode, size_t count, const SkPoint points[], const SkPaint& paint) override {
    SkPoint outer;
    getTotalMatrix().mapPoints(&outer, points, 1);
    const double degrees = std::atan2(outer.x() - 100, 100 - outer.y()) * 180 / M_PI;
    drawn.ticks.push_back({paint.getColor() == major_color, static_cast<int>(std::lround(degrees + 360)) % 360});
    SkCanvas::onDrawPoints(mode, count, points, paint);
  }
  void onDrawText(const void* text, size_t bytes, SkScalar x, SkScalar y, const SkPaint& paint) override {
    const std::u16string_view digits(static_cast<const char16_t*>(text), bytes / sizeof(char16_t));
    drawn.numbers.emplace_back(digits.begin(), digits.end());
    drawn.starts.push_back(x);
  }
};

class DialScaleTest : public ToolkitTest {
 protected:
  DialScaleTest() { LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid); }

  CDialScale& AddDial(int start, int end, int size = 200) {
    auto& dial = AddControl<CDialScale>(Root());
    properties_ = {{Property::Left, 40},
                   {Property::Top, 40},
                   {Property::Width, size},
                   {Property::Height, size},
                   {Property::DialStartAngle, start},
                   {Property::DialEndAngle, end}};
    dial.ApplyProperties(properties_);
    return dial;
  }

  static TickRecorder::Drawn Record(CDialScale& dial) {
    SkBitmap bitmap;
    bitmap.allocN32Pixels(200, 200);
    TickRecorder recorder(bitmap);
    recorder.major_color = dial.major_tick_color;
    dial.Draw(recorder);
    return recorder.drawn;
  }

 private:
  std::vector<PropertyRecord> properties_;
};

TEST_F(DialScaleTest, TicksStandAroundTheArcWithANumberAtEachMajorOne) {
  const struct {
    int start;
    int end;
    size_t ticks;
    std::vector<std::string> numbers;
  } cases[] = {
      {0, 270, 46, {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900"}},
      {135, 405, 46, {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900"}},
      // A full circle leaves out the number that would cover the first.
      {0, 360, 61, {"0", "75", "150", "225", "300", "375", "450", "525", "600", "675", "750", "825"}},
      {0, 0, 1, {"0"}},
      {90, 0, 0, {}},
  };
  for (const auto& [start, end, ticks, numbers] : cases) {
    CDialScale& dial = AddDial(start, end);
    const TickRecorder::Drawn drawn = Record(dial);
    EXPECT_EQ(drawn.ticks.size(), ticks) << start << ".." << end;
    EXPECT_THAT(drawn.numbers, ElementsAreArray(numbers)) << start << ".." << end;
    // Each number starts where its digits, taken as half as wide as high, would be centred on a 200-pixel dial.
    for (size_t i = 0; i < drawn.numbers.size(); ++i) {
      EXPECT_EQ(drawn.starts[i], (200 - 10 * static_cast<int>(drawn.numbers[i].size()) / 2) / 2) << drawn.numbers[i];
    }
    for (size_t i = 0; i < drawn.ticks.size(); ++i) {
      EXPECT_EQ(drawn.ticks[i].major, i % 5 == 0);
      EXPECT_EQ(drawn.ticks[i].degrees, (90 + start + 6 * static_cast<int>(i)) % 360);
    }
  }
}

TEST_F(DialScaleTest, NeedleAndTextFollowTheValue) {
  const struct {
    int start;
    int end;
    uint64_t value;
    int rotation;
    std::u16string text;
  } cases[] = {
      {0, 270, 450, 225, u"450"},   {0, 270, 0, 90, u"0"},       {135, 405, 900, 495, u"900"},
      {135, 405, 100, 255, u"100"}, {0, 270, 0x10001, 90, u"1"},  // Only the low 16 bits count.
  };
  for (const auto& [start, end, value, rotation, text] : cases) {
    CDialScale& dial = AddDial(start, end);
    dial.SetEditKind(ValueType::Unsigned16);
    dial.SetDisplayValue(NumberValue(value));
    EXPECT_EQ(dial.GetNeedleView().GetRotation(), rotation) << value;
    EXPECT_EQ(dial.GetValueText().GetText(), text);
  }
  // The value's text stands in the middle, and new angles turn the needle at once.
  const CView& text = *AddDial(0, 270).GetValueText().GetView();
  EXPECT_EQ(text.GetLeft(), (200 - text.GetWidth()) / 2);
  EXPECT_EQ(text.GetTop(), static_cast<int>(200 * 0.57f));
  EXPECT_EQ(AddDial(135, 405).GetNeedleView().GetRotation(), 225);

  CDialScale& dial = AddDial(0, 270);
  dial.SetEditKind(ValueType::Signed16);
  dial.SetValue(NumericRange{.maximum = 900, .format = DisplayFormat::Hexadecimal});
  dial.SetDisplayValue(NumberValue(255));
  EXPECT_EQ(dial.GetValueText().GetText(), u"FF");
}

TEST_F(DialScaleTest, NeedleTurnsAboutTheMiddleOfTheDial) {
  const auto accent_at = [&](const CView& view, int x, int y) {
    redraw.Update();
    const SkColor color = redraw.GetScreenBitmap().getColor(view.GetAbsoluteX() + x, view.GetAbsoluteY() + y);
    return SkColorGetB(color) > 0xc0 && SkColorGetR(color) < 0x80;
  };
  // A point of the needle 45 from the middle: at 0 it points to half past seven, at 450 up, at 900 half past four.
  const struct {
    uint64_t value;
    SkIPoint point;
  } cases[] = {{0, {68, 132}}, {450, {100, 55}}, {900, {132, 132}}};
  for (const int size : {200, 120}) {
    CDialScale& dial = AddDial(135, 405, size);
    dial.SetEditKind(ValueType::Unsigned16);
    const CView& view = *dial.GetView();
    const auto scaled = [&](SkIPoint point) { return SkIPoint::Make(point.x() * size / 200, point.y() * size / 200); };
    for (const auto& [value, point] : cases) {
      dial.SetDisplayValue(NumberValue(value));
      const SkIPoint on = scaled(point);
      const SkIPoint opposite = scaled({200 - point.x(), 200 - point.y()});
      EXPECT_TRUE(accent_at(view, on.x(), on.y())) << size << ": " << value;
      EXPECT_FALSE(accent_at(view, opposite.x(), opposite.y())) << size << ": " << value;
      if (size == 200) machine.screen->SavePng("dial_" + std::to_string(value));
    }
    dial.SetState(WidgetState::Hidden);
    EXPECT_FALSE(accent_at(view, scaled({100, 55}).x(), scaled({100, 55}).y()));
  }
}

}  // namespace
