/*
 * Drives a CEditBox with simulated keys, clicks and focus changes, and checks the text it shows,
 * the events its owner notes and the calls the recorded host notes. AddBox builds a box from a
 * Question, Type and Press feed it keys one by one, and Shown and Committed read the outcome. A
 * refused number shows as a message box call in gRecordedHost.calls and no Activated event. Both
 * records keep growing while a test runs, so a test that loops over cases clears what it is about
 * to check.
 */
#include "toolkit/widgets/edit_box.h"

#include "resources/string_ids.h"
#include "tests/toolkit/editor_fixture.h"
#include "tests/toolkit/recorded_host.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Leaves AutoCommit out, so typing edits the text that is already there. That is why typed strings
// for this look begin with backspaces.
constexpr PropertyRecord kLook[] = {
    {Property::TextColor, 0xffd8e0e8},
    {Property::FocusedTextColor, SK_ColorWHITE},
    {Property::DisabledTextColor, 0xff6a7680},
    {Property::DisabledBorderColor, 0xff3a4650},
    {Property::TextLeft, 8},
    {Property::MarginY, 8},
};
// With AutoCommit the first key replaces the whole text, and moving the focus away commits it
// without Enter.
constexpr PropertyRecord kAutoCommitLook[] = {
    {Property::TextColor, 0xffd8e0e8}, {Property::FocusedTextColor, SK_ColorWHITE},
    {Property::TextLeft, 8},           {Property::MarginY, 8},
    {Property::AutoCommit, 1},
};

// The call the host notes for the refusal of a number: the title's id, then the message's id. It
// is matched as a whole, so a box with another text does not count.
const std::string kInvalidInputBox =
    "message box " + std::to_string(str::kErrorTitle) + " " + std::to_string(str::kInvalidInputRange);

// What a box is set up with. The three fields must fit together: a NumericRange and a NumberValue
// for a numeric kind, LengthLimits and a u16string for Text and Password.
struct Question {
  ValueType kind;
  BoundValue range;
  Value value;
};

constexpr NumericRange kTenToHundredByFive{.minimum = 10, .maximum = 100, .step = 5};
constexpr NumericRange kByte{.minimum = 0, .maximum = 255, .step = 1};
// The same range as kByte, but typed and shown in hexadecimal: "ag" leaves "A", because g is no
// digit, and commits 10.
constexpr NumericRange kHexByte{.minimum = 0, .maximum = 0xff, .step = 1, .format = DisplayFormat::Hexadecimal};
// The minimum is kept as a 64-bit pattern, 2^64 - 128, which read as unsigned lies above the
// maximum of 127. The range therefore makes sense only together with a signed kind.
constexpr NumericRange kSignedByte{.minimum = static_cast<uint64_t>(-128), .maximum = 127, .step = 1};
constexpr LengthLimits kEightCharacters{.minimum = 0, .maximum = 8};

class EditBoxTest : public EditorTest {
 protected:
  // As the menu tree sets a box up: the range, then the kind, then the value.
  CEditBox& AddBox(const Question& question, int top = 40, PropertyList look = kLook) {
    // Tests rely on this place: they click at (100, 60), read the border at (43, 60) and compare a
    // box with another one 80 pixels lower.
    auto& box = Add<CEditBox>(SkIRect::MakeXYWH(40, top, 240, 40), look);
    box.SetValue(question.range);
    box.SetEditKind(question.kind);
    box.SetDisplayValue(question.value);
    return box;
  }
  // The box has the focus, and what the user types reaches it.
  CEditBox& AddFocusedBox(const Question& question, PropertyList look = kLook) {
    CEditBox& box = AddBox(question, 40, look);
    // Tests that use this helper do not call Start themselves.
    Start();
    focus.SetFocus(box.GetView());
    return box;
  }

  // Reads the text control, so this is what the user sees. For a password that is stars, while
  // GetEditText holds the letters.
  static std::u16string Shown(const CEditBox& box) { return box.GetTextControl().GetText(); }
  // Collects the numbers of the Activated events in the order they came. A committed string is
  // passed over, so the password test looks at the owner's events directly.
  std::vector<uint64_t> Committed() const {
    std::vector<uint64_t> values;
    for (const Owner::Heard& event : owner.heard) {
      if (event.type != WidgetEventType::Activated) continue;
      if (const auto* number = std::get_if<uint64_t>(&event.data)) values.push_back(*number);
    }
    return values;
  }
};

TEST_F(EditBoxTest, EnterChecksATypedNumberAgainstTheRangeAndTheStep) {
  // A number must have enough characters before its value counts: 7 is shorter than "10", and a
  // signed 5 is refused though it lies in the range, while "0005" has the four characters of
  // "-128". Steps round down, so 2500 with a step of 1000 becomes 2000.
  const struct {
    const char* name;
    Question question;
    // Starts with one backspace for each character of the question's value.
    std::u16string_view typed;
    std::u16string_view shown;
    // Empty when the number is refused; the box must then show its former value again.
    std::optional<uint64_t> committed;
  } cases[] = {
      {"snapped to the step", {ValueType::Unsigned8, kTenToHundredByFive, NumberValue(50)}, u"\b\b12", u"10", 10},
      {"shorter than the minimum", {ValueType::Unsigned8, kTenToHundredByFive, NumberValue(50)}, u"\b\b7", u"50", {}},
      {"above the maximum", {ValueType::Unsigned8, kByte, NumberValue(0)}, u"\b256", u"0", {}},
      {"within the range", {ValueType::Unsigned8, kByte, NumberValue(0)}, u"\b25", u"25", 25},
      {"signed and short", {ValueType::Signed8, kSignedByte, NumberValue<int8_t>(1)}, u"\b5", u"1", {}},
      {"signed and padded", {ValueType::Signed8, kSignedByte, NumberValue<int8_t>(1)}, u"\b0005", u"5", 5},
      {"hexadecimal", {ValueType::Unsigned8, kHexByte, NumberValue(0)}, u"\bag", u"A", 10},
      {"a step wider than a byte",
       {ValueType::Unsigned16, NumericRange{.maximum = 60000, .step = 1000}, NumberValue(0)},
       u"\b2500",
       u"2000",
       2000},
  };
  Start();
  for (const auto& [name, question, typed, shown, committed] : cases) {
    SCOPED_TRACE(name);
    CEditBox& box = AddBox(question);
    focus.SetFocus(box.GetView());
    // Cleared after the setup and before the typing, so that just the events and calls of this
    // case are judged.
    owner.heard.clear();
    gRecordedHost.calls.clear();
    Type(typed);
    Press(sim::key::kEnter);
    EXPECT_EQ(Shown(box), shown);
    EXPECT_EQ(box.GetText(), std::u16string(shown));
    if (committed) {
      EXPECT_THAT(Committed(), ElementsAre(*committed));
      EXPECT_THAT(gRecordedHost.calls, Not(Contains(kInvalidInputBox)));
    } else {
      EXPECT_THAT(Committed(), IsEmpty());
      EXPECT_THAT(gRecordedHost.calls, Contains(kInvalidInputBox));
    }
    // The next case puts its box at the same place.
    Root().RemoveChild(*box.GetView());
  }
}

TEST_F(EditBoxTest, PlusAndMinusStepWithinTheRange) {
  // A step that would leave the range changes nothing. In the last case the value is 2^64 - 6, and
  // adding 10 would wrap to 4, which lies within the range again, so comparing the sum with the
  // maximum would not notice it.
  const struct {
    Question question;
    sim::Key key;
    std::u16string_view shown;
  } cases[] = {
      {{ValueType::Unsigned8, kTenToHundredByFive, NumberValue(100)}, u'+', u"100"},
      {{ValueType::Unsigned8, kTenToHundredByFive, NumberValue(95)}, u'+', u"100"},
      {{ValueType::Unsigned8, kTenToHundredByFive, NumberValue(10)}, u'-', u"10"},
      {{ValueType::Unsigned8, kByte, NumberValue(0)}, u'-', u"0"},
      {{ValueType::Unsigned8, kByte, NumberValue(255)}, u'+', u"255"},
      {{ValueType::Signed8, kSignedByte, NumberValue<int8_t>(-128)}, u'-', u"-128"},
      {{ValueType::Signed8, kSignedByte, NumberValue<int8_t>(-1)}, u'+', u"0"},
      {{ValueType::Unsigned64,
        NumericRange{.maximum = UINT64_MAX, .step = 10, .format = DisplayFormat::UnsignedDecimal},
        NumberValue(UINT64_MAX - 5)},
       u'+',
       u"18446744073709551610"},
  };
  Start();
  for (const auto& [question, key, shown] : cases) {
    CEditBox& box = AddBox(question);
    focus.SetFocus(box.GetView());
    Press(key);
    EXPECT_EQ(Shown(box), shown);
    // The new value counts at once, without Enter.
    EXPECT_EQ(box.GetText(), std::u16string(shown));
    Root().RemoveChild(*box.GetView());
  }
}

TEST_F(EditBoxTest, AStepCommitsAtOnceWithAutoCommitThoughItIsShorterThanTheMinimum) {
  CEditBox& box = AddFocusedBox({ValueType::Signed8, kSignedByte, NumberValue<int8_t>(5)}, kAutoCommitLook);
  // Four characters, as in "-128". Typed, a single digit would be refused; the step to 6 below is
  // not held to that length.
  EXPECT_EQ(box.GetMinLength(), 4);
  EXPECT_EQ(box.GetMaxLength(), 4);
  Press(u'+');
  EXPECT_EQ(Shown(box), u"6");
  EXPECT_THAT(Committed(), ElementsAre(6));
  EXPECT_THAT(gRecordedHost.calls, Not(Contains(kInvalidInputBox)));
  // A minus sign is a step, never a character.
  Press(u'-');
  Press(u'-');
  EXPECT_EQ(Shown(box), u"4");
}

TEST_F(EditBoxTest, WithAutoCommitTheFirstKeyReplacesTheTextAndLeavingCommits) {
  CEditBox& box = AddFocusedBox({ValueType::Unsigned8, kTenToHundredByFive, NumberValue(50)}, kAutoCommitLook);
  CView& elsewhere = *AddProbe("elsewhere", 400).GetView();
  // No backspaces are needed: the 3 replaces "50" and the 0 is added to it.
  Type(u"30");
  EXPECT_EQ(Shown(box), u"30");
  EXPECT_THAT(Committed(), IsEmpty());
  focus.SetFocus(&elsewhere);
  Settle();
  EXPECT_THAT(Committed(), ElementsAre(30));
  EXPECT_FALSE(box.IsEdited());

  // Left with a number that the range refuses, the box shows the committed one again.
  focus.SetFocus(box.GetView());
  Type(u"7");
  focus.SetFocus(&elsewhere);
  Settle();
  EXPECT_THAT(gRecordedHost.calls, Contains(kInvalidInputBox));
  // Back to 30, the number committed last, and not to the 50 the box was set up with.
  EXPECT_EQ(box.GetEditText(), u"30");
  EXPECT_EQ(Shown(box), u"30");
}

TEST_F(EditBoxTest, InvalidNumberShowsOneBoxAndReturnsToThePageThatWasShown) {
  CEditBox& box = AddFocusedBox({ValueType::Unsigned8, kTenToHundredByFive, NumberValue(50)}, kAutoCommitLook);
  CView& dialog = *AddProbe("message box", 400).GetView();
  // These addresses are marks to compare and point at nothing. 0x1000 is the 4096 in the expected
  // "show page" call.
  auto* const date_dialog = reinterpret_cast<MENU_NODE*>(0x1000);
  auto* const current_page = reinterpret_cast<MENU_NODE*>(0x2000);
  gRecordedHost.shown_page = date_dialog;
  // Moves the focus away while the box is still handling Enter. With AutoCommit, losing the focus
  // commits as well, so the refused 7 could be checked a second time and bring up a second message
  // box.
  gRecordedHost.in_message_box = [&] {
    // As the real box does: it is shown over the current page and takes the focus.
    gRecordedHost.shown_page = current_page;
    focus.SetFocus(&dialog);
  };
  Type(u"7");
  Press(sim::key::kEnter);
  // Losing the focus to the box commits nothing more.
  EXPECT_THAT(gRecordedHost.calls,
              ElementsAre(kInvalidInputBox, "stop keyboard", "show page 4096 at " + std::to_string(box.GetUserData()),
                          "stop keyboard"));
  // The page shown before the message box is back, though the box had put current_page in its
  // place.
  EXPECT_EQ(gRecordedHost.shown_page, date_dialog);
  EXPECT_EQ(Shown(box), u"50");
}

TEST_F(EditBoxTest, PasswordIsNeverShown) {
  CEditBox& password = AddBox({ValueType::Password, kEightCharacters, std::u16string(u"stored")}, 40);
  CEditBox& stars = AddBox({ValueType::Text, kEightCharacters, std::u16string()}, 120);
  CView& elsewhere = *AddProbe("elsewhere", 400).GetView();
  // The owner hears a letter before the box takes it and can drop it by setting the event's data
  // to zero. This one drops x.
  owner.answer = [](WIDGET_EVENT& event) {
    const auto* character = std::get_if<uint64_t>(&event.data);
    if (event.type == static_cast<WidgetEventType>(KeyAction::Letter) && character && *character == u'x') {
      event.data = NumberValue(0);
    }
  };
  Start();
  EXPECT_EQ(Shown(password), u"******");

  focus.SetFocus(password.GetView());
  Type(u"\b\b\b\b\b\b");
  EXPECT_EQ(Shown(password), u"");
  Type(u"se cxret123");
  // The space is not taken, the owner drops the x, and of the nine characters left in "secret123"
  // the limit of eight cuts the last.
  EXPECT_EQ(password.GetEditText(), u"secret12");
  EXPECT_EQ(Shown(password), u"********");

  // A plain text box holding real stars is the pattern to compare with. The focus goes elsewhere
  // first, since a focused box has another text colour.
  stars.SetDisplayValue(std::u16string(u"********"));
  focus.SetFocus(&elsewhere);
  const SkIRect text = SkIRect::MakeXYWH(40, 40, 240, 40);
  redraw.Update();
  const SkBitmap& screen = redraw.GetScreenBitmap();
  int differing = 0;
  // Compares each pixel of the password box with the one 80 rows below it, in the box of stars.
  for (int y = text.top(); y < text.bottom(); ++y) {
    for (int x = text.left(); x < text.right(); ++x) differing += screen.getColor(x, y) != screen.getColor(x, y + 80);
  }
  EXPECT_EQ(differing, 0);
  machine.screen->SavePng("edit_box_password");

  // Emptied and left, the box takes the stored password back, and still shows none of it.
  focus.SetFocus(password.GetView());
  Type(u"\b\b\b\b\b\b\b\b");
  focus.SetFocus(&elsewhere);
  Settle();
  // "secret12" was not confirmed with Enter, so "stored" is still the value that comes back.
  EXPECT_EQ(password.GetEditText(), u"stored");
  EXPECT_EQ(Shown(password), u"******");
}

TEST_F(EditBoxTest, PasswordGoesToTheItemThatTakesItOnEnter) {
  CEditBox& box = AddFocusedBox({ValueType::Password, kEightCharacters, std::u16string()});
  Type(u"pw");
  Press(sim::key::kEnter);
  EXPECT_THAT(owner.Types(), Not(Contains(WidgetEventType::Activated)));
  // The first Enter found no taker and sent no Activated event; now the host reports one, and the
  // same text is offered again.
  gRecordedHost.takes_password = true;
  Press(sim::key::kEnter);
  // An assertion, because the next line reads the last event and needs the list not to be empty.
  ASSERT_THAT(owner.Types(), Contains(WidgetEventType::Activated));
  const auto* password = std::get_if<std::u16string>(&owner.heard.back().data);
  ASSERT_TRUE(password);
  EXPECT_EQ(*password, u"pw");
  EXPECT_EQ(Shown(box), u"**");
}

TEST_F(EditBoxTest, StringTakesNoControlCharactersAndABoxWithoutRoomTakesNothing) {
  CEditBox& text = AddFocusedBox({ValueType::Text, kEightCharacters, std::u16string(u"ab")}, kAutoCommitLook);
  Type(u"cd");
  Press(sim::key::Shift(sim::key::kTab));
  Press(sim::key::Control(sim::key::kEnter));
  Press(sim::key::kSpace);
  // "cd" replaced "ab", the two key combinations added nothing, and the space was taken as a
  // character.
  EXPECT_EQ(text.GetEditText(), u"cd ");

  CEditBox& full = AddBox({ValueType::Text, LengthLimits{}, std::u16string(u"kept")}, 120, kAutoCommitLook);
  focus.SetFocus(full.GetView());
  Type(u"x");
  Press(sim::key::kLeft);
  Press(sim::key::kEnter);
  // There is no edit text at all, which differs from an empty one; the stored string stays on
  // show.
  EXPECT_FALSE(full.GetEditText());
  EXPECT_EQ(Shown(full), u"kept");

  // Without AutoCommit a '+' is a letter of a string, shown at once though it travels on.
  CEditBox& plain = AddBox({ValueType::Text, kEightCharacters, std::u16string(u"c")}, 200);
  focus.SetFocus(plain.GetView());
  Press(u'+');
  EXPECT_EQ(plain.GetEditText(), u"c+");
  EXPECT_EQ(Shown(plain), u"c+");
}

TEST_F(EditBoxTest, AClickOffersTheKeyboardForTheKindAndLeavingEndsIt) {
  const struct {
    Question question;
    std::string call;
  } cases[] = {
      {{ValueType::Unsigned8, kByte, NumberValue(1)}, "start keyboard 1"},
      {{ValueType::Unsigned8, kHexByte, NumberValue(1)}, "start keyboard 2"},
      {{ValueType::Text, kEightCharacters, std::u16string()}, "start keyboard 3"},
      {{ValueType::Password, kEightCharacters, std::u16string()}, "start keyboard 3"},
  };
  // The focus starts outside the boxes, so that the first click on a box really brings it in.
  focus.SetFocus(AddProbe("elsewhere", 400).GetView());
  Start();
  for (const auto& [question, call] : cases) {
    CEditBox& box = AddBox(question);
    gRecordedHost.calls.clear();
    ClickAt({100, 60});
    // Outside the box, whose right edge is at x 280, so the box loses the focus.
    ClickAt({450, 50});
    EXPECT_THAT(gRecordedHost.calls, ElementsAre(call, "stop keyboard", "stop keyboard"));
    Root().RemoveChild(*box.GetView());
  }
}

TEST_F(EditBoxTest, FocusHoverAndDisabledEachLookTheirOwn) {
  CEditBox& box = AddBox({ValueType::Unsigned16, NumericRange{.maximum = 9999, .step = 1}, NumberValue(1234)});
  CView& elsewhere = *AddProbe("elsewhere", 400).GetView();
  Start();
  // Three pixels inside the left edge, halfway down, where the border is drawn.
  const auto border = [&] { return PixelAt(43, 60); };
  const SkColor normal = border();
  machine.screen->SavePng("edit_box_normal");
  machine.pointer->MoveTo({100, 60});
  Settle();
  const SkColor hover = border();
  machine.screen->SavePng("edit_box_hover");
  // The pointer leaves before the box gets the focus, so that the next colour comes from the focus
  // and not from hovering.
  machine.pointer->MoveTo({450, 50});
  Settle();
  focus.SetFocus(box.GetView());
  Settle();
  const SkColor focused = border();
  machine.screen->SavePng("edit_box_focused");
  focus.SetFocus(&elsewhere);
  box.SetState(WidgetState::Disabled);
  Settle();
  const SkColor disabled = border();
  machine.screen->SavePng("edit_box_disabled");

  // Tells the accent by green exceeding red by more than 60. The disabled border colour, with 0x46
  // against 0x3a, exceeds it by just 12.
  const auto is_accent = [](SkColor color) { return SkColorGetG(color) > SkColorGetR(color) + 60; };
  EXPECT_EQ(hover, focused);
  EXPECT_TRUE(is_accent(focused));
  EXPECT_FALSE(is_accent(normal));
  EXPECT_NE(disabled, normal);
  EXPECT_NE(disabled, focused);
}

}  // namespace
