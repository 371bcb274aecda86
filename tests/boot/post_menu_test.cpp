#include "platform/print.h"
#include "tests/boot/popups_fixture.h"

namespace {

using namespace sim::key;
using enum PostMenuItemKind;

class PostMenuTest : public PopupTest {
 protected:
  enum Text : EFI_STRING_ID { kTitle = 2, kHelp, kOne, kTwo, kThree, kX, kFirstRow };

  PostMenuTest() {
    std::vector<std::u16string> texts = {u"Choose", u"Up\n\rDown", u"One", u"Two", u"Three", u"X"};
    for (int i = 0; i < 40; ++i) texts.push_back(Format(u"Row %02d", i));
    package = AddTexts(texts);
  }

  void ShowMenu(UINT16 first) {
    selection = first;
    Show([this] { return post.ShowPostMenu(package, kTitle, kHelp, items.data(), items.size(), &selection); });
  }

  // Makes choosing the item run `action`.
  void OnChoice(size_t item, std::function<void()> action) {
    action_ = std::move(action);
    items[item].context = &action_;
    items[item].callback = [](void* context, void*, UINT16*) EFIAPI {
      (*static_cast<std::function<void()>*>(context))();
      return EFI_SUCCESS;
    };
  }

  EFI_HII_HANDLE package;
  std::vector<POST_MENU_ITEM> items;
  UINT16 selection = 0;

 private:
  std::function<void()> action_;
};

TEST_F(PostMenuTest, HighlightStepsOverWhatCannotBeChosenAndGoesRound) {
  items = {{POST_MENU_ITEM::kHidden},
           {.text = kX, .kind = Disabled},
           {kOne},
           {POST_MENU_ITEM::kSeparator},
           {kTwo},
           {kThree},
           {POST_MENU_ITEM::kSeparator}};
  post.ShowPostMessage(u"Earlier");
  const std::string before = console.Dump();
  ShowMenu(1);
  EXPECT_TRUE(ShowsRows({
      u"┌───────────────┐",
      u"│     Choose    │",
      u"├───────────────┤",
      u"│ X             │",
      u"│ One           │",
      u"├───────────────┤",
      u"│ Two           │",
      u"│ Three         │",
      u"├───────────────┤",
      u"├───────────────┤",
      u"│       Up      │",
      u"│      Down     │",
      u"└───────────────┘",
  }));
  EXPECT_EQ(AttributeOf(u"One"), 0x0F);
  EXPECT_EQ(AttributeOf(u"X "), 0x17);
  EXPECT_EQ(items[0].kind, HiddenHotKey);

  for (const auto& [key, expected] :
       {std::pair{kPageDown, 2}, {kDown, 4}, {kDown, 5}, {kDown, 2}, {kUp, 5}, {kUp, 4}}) {
    Press({key});
    EXPECT_EQ(selection, expected);
  }
  Press({kEnter});
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(selection, 4);
  EXPECT_EQ(console.Dump(), before);
}

TEST_F(PostMenuTest, HotKeysChooseAndAbortKeysReplaceEscape) {
  items = {{kOne}, {kTwo, {0, u't'}}, {.text = kThree, .hot_key = {0, u'd'}, .kind = Disabled}};
  ShowMenu(0);
  Press({u'd', u't'});
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(selection, 1);

  ShowMenu(9);
  Press({kEscape});
  EXPECT_EQ(status, EFI_ABORTED);
  EXPECT_EQ(selection, 0);

  items.push_back({.hot_key = {SCAN_F4}, .kind = HiddenAbortKey});
  items.push_back({.hot_key = {SCAN_F1}, .kind = HiddenHotKey});
  int calls = 0;
  OnChoice(4, [&] { ++calls; });
  ShowMenu(1);
  Press({kEscape, F(1)});
  EXPECT_FALSE(Ended());
  Press({F(4)});
  EXPECT_EQ(status, EFI_ABORTED);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(selection, 1);
}

TEST_F(PostMenuTest, CallbackMayNestAMenuAndChangeTheItems) {
  items = {{kX}, {kX}, {kThree}};
  OnChoice(0, [this] {
    POST_MENU_ITEM inner = {kTwo};
    UINT16 chosen = 0;
    post.ShowPostMenu(package, 0, 0, &inner, 1, &chosen);
    items[0].kind = Disabled;
    items[2].kind = HiddenHotKey;
  });
  ShowMenu(0);
  Press({kEnter});
  EXPECT_TRUE(console.Shows(u"│ Two │"));
  Press({kEnter});

  // The box is now too narrow even for dots, and the item that inherits the highlight has not been chosen.
  EXPECT_FALSE(Ended());
  EXPECT_EQ(selection, 1);
  EXPECT_TRUE(ShowsRows({u"┌───┐ ", u"│ C │ ", u"├───┤ ", u"│ X │ ", u"│ X │ ", u"├───┤ "}));
  Press({kEscape});
}

TEST_F(PostMenuTest, LongListScrollsWithTheHighlight) {
  for (EFI_STRING_ID i = 0; i < 40; ++i) items.push_back({static_cast<EFI_STRING_ID>(kFirstRow + i)});
  const size_t visible = console.Rows() - 12;
  ShowMenu(visible - 1);
  EXPECT_TRUE(console.Shows(u"│ Row 00        ▲│")) << console.Dump();
  Press({kDown});
  EXPECT_TRUE(console.Shows(u"│ Row 01        ▲│"));
  Press({kEscape});

  ShowMenu(0);
  Press({kUp});
  EXPECT_TRUE(console.Shows(u"│ Row 39        ▼│"));
  EXPECT_EQ(AttributeOf(u"Row 39"), 0x0F);
  Press({kEscape});
}

TEST_F(PostMenuTest, RefusesWhatItCannotShowAndNeverChoosesADisabledItem) {
  items = {{POST_MENU_ITEM::kHidden}};
  ShowMenu(0);
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_EQ(post.ShowPostMenu(package, 0, 0, nullptr, 1, &selection), EFI_INVALID_PARAMETER);

  items = {{.text = kOne, .kind = Disabled}, {.text = kTwo, .kind = Disabled}};
  ShowMenu(1);
  Press({kUp, kDown, kEnter, kEscape});
  EXPECT_EQ(status, EFI_ABORTED);

  gPostStatus = PostStatus::LogoScreen;
  ShowMenu(0);
  EXPECT_EQ(status, EFI_NOT_READY);
}

}  // namespace
