#include "platform/owners.h"
#include "tests/boot/popups_fixture.h"

namespace {

using namespace sim::key;

class TextFormTest : public PopupTest {
 protected:
  enum Text : EFI_STRING_ID { kTitle = 2, kName, kPin };

  void ShowForm(POST_TEXT_VALIDATOR validator = nullptr) {
    Show([=, this] {
      const RaisedTpl raised(TPL_NOTIFY);
      return post.ShowPostTextEntryForm(package, kTitle, items, std::size(items), validator);
    });
  }

  const EFI_HII_HANDLE package = AddTexts({u"Log in", u"Name", u"PIN"});
  CHAR16 name[7] = u"abc";
  CHAR16 pin[5] = u"";
  POST_TEXT_ENTRY_ITEM items[2] = {{kName, 6, CharacterClass::Any, false, name},
                                   {kPin, 4, CharacterClass::Digits, true, pin}};
};

TEST_F(TextFormTest, EditsMasksAndWritesBackOnTheLastEnter) {
  ShowForm();
  Press({kEnd, u'1', u'x', u'-', u'2', kUp, kBackspace, Shift(kTab), u'é'});
  EXPECT_TRUE(ShowsRows({
      u"┌────── Log in ──────┐",
      u"│   Name [abé   ]    │",
      u"│    PIN [**  ]      │",
      u"└────────────────────┘",
  }));
  EXPECT_TRUE(console.CursorVisible());
  EXPECT_EQ(console.Cursor(), console.Find(u"   ]    │"));

  Type(u"\r3456");
  EXPECT_EQ(std::u16string(name), u"abc");
  Press({kEnter});
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"abé");
  EXPECT_EQ(std::u16string(pin), u"1234");
  EXPECT_FALSE(console.Shows(u"Log in") || console.Showed(u"12") || console.CursorVisible());
}

TEST_F(TextFormTest, ValidatorDecidesAndEscapeKeepsTheOldTexts) {
  items[0].character_class = CharacterClass::Validated;
  ShowForm([](UINTN item, UINTN character, const CHAR16* text) EFIAPI -> BOOLEAN {
    return item == 0 && std::u16string_view(text).find(character) == std::u16string_view::npos;
  });
  Type(u"addb7");
  EXPECT_TRUE(console.Shows(u"[abcd7 ]")) << console.Dump();
  Press({kEscape});
  EXPECT_EQ(status, EFI_ABORTED);
  EXPECT_EQ(std::u16string(name), u"abc");
}

TEST_F(TextFormTest, RefusesAFieldTooWideOrWithoutRoom) {
  items[0].max_length = 200;
  ShowForm();
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  items[0].max_length = 0;
  ShowForm();
  EXPECT_EQ(status, EFI_INVALID_PARAMETER);
}

}  // namespace
