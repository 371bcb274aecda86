#include <gtest/gtest.h>

#include "engine/text/glyphs.h"
#include "engine/text/hii_strings.h"
#include "engine/text/language.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "resources/string_ids.h"
#include "tests/support/sim_board.h"

namespace {

void StoreLanguage(std::string_view code) {
  WriteVariable(u"PlatformLang", kGlobalVariableGuid, kStoredRuntime, ByteWriter().Asciiz(code).Finish());
}

class Strings : public testing::Test {
 protected:
  EFI_HII_HANDLE AddPackage(const std::vector<Buffer>& languages) {
    return machine.hii.Add(sim::MakePackageList(EFI_GUID{++packages}, languages));
  }
  static Buffer Texts(const char* language, const char16_t* text) {
    return sim::StringPackage{language, {u"Name", text}}.Serialize();
  }

  SimBoard machine;
  UINT32 packages = 0;
};

TEST_F(Strings, FallBackFromTheRequestedToThePlatformLanguageToEnglishToTheFirst) {
  StoreLanguage("de-DE");
  machine.PowerOn();
  const std::u16string long_text(300, u'x');
  const auto three = AddPackage({Texts("fr-FR", u"oui"), Texts("en-US", u"yes"), Texts("de-DE", u"ja")});
  const auto two = AddPackage({Texts("fr-FR", u"oui"), Texts("en-US", long_text.c_str())});
  const auto foreign = AddPackage({Texts("it-IT", u"si"), Texts("nl-NL", u"ja")});

  EXPECT_EQ(GetHiiString(three, 2, "fr"), u"oui");
  EXPECT_EQ(GetHiiString(three, 2, "fr-CA"), u"oui");
  EXPECT_EQ(GetHiiString(three, 2, "es-ES"), u"ja");
  EXPECT_EQ(GetHiiString(two, 2), long_text);
  EXPECT_EQ(GetHiiString(foreign, 2), u"si");
  EXPECT_EQ(GetHiiString(three, 9), std::nullopt);
}

TEST_F(Strings, TheDisplayLanguageIsReadOnceAndCanBeSwitched) {
  machine.PowerOn();
  DeleteVariable(u"PlatformLang", kGlobalVariableGuid);
  gPlatformLangCache.clear();
  EXPECT_EQ(GetHiiString(kEnginePackage, str::kLanguageName), std::nullopt);

  StoreLanguage("fr-FR");
  EXPECT_EQ(EngineText(str::kLanguageName), u"Français");
  StoreLanguage("de-DE");
  EXPECT_EQ(EngineText(str::kLanguageName), u"Français");
  EXPECT_EQ(GetHiiStringBuffer(kEnginePackage, str::kLanguageName), u"Deutsch");
  gPlatformLangCache = "en-US";
  EXPECT_EQ(EngineText(str::kLanguageName), u"English");
}

TEST_F(Strings, EveryLanguageHasItsOwnNameInAllLanguagesAndAVersionLine) {
  machine.PowerOn();
  ASSERT_EQ(gLanguageList.size(), 9u);
  const EFI_STRING_ID french = gLanguageList[1].name_id;
  InitializeLanguageList();
  UpdateVersionStrings();
  UpdateVersionStrings();

  EXPECT_EQ(gLanguageList[1].name_id, french);
  for (const LANGUAGE_ENTRY& language : gLanguageList) {
    SCOPED_TRACE(language.code);
    const auto text = [&](EFI_STRING_ID id) { return machine.hii.String(gEngineHiiHandle, id, language.code).value(); };
    EXPECT_EQ(text(french), u"Français");
    EXPECT_NE(text(str::kVersionLine).find(u" 2.17.1246. "), std::u16string::npos);
    EXPECT_NE(text(str::kSetupTitle).find(u" 2018 "), std::u16string::npos);
  }
}

TEST_F(Strings, ANewStringReachesEveryLanguageThatThePackageHas) {
  machine.PowerOn();
  const auto package = AddPackage({Texts("en-US", u"yes"), Texts("de-DE", u"ja")});
  const EFI_STRING_ID id = NewStringAllLanguages(package, u"Disk 1");
  EXPECT_EQ(machine.hii.String(package, id, "en-US"), u"Disk 1");
  EXPECT_EQ(machine.hii.String(package, id, "de-DE"), u"Disk 1");
  EXPECT_EQ(SetHiiString(package, 2, "fr-FR", u"oui"), kInvalidStringId);
}

TEST_F(Strings, RenderToOneLineOfPixelsWithoutLeaking) {
  machine.PowerOn();
  constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kInk = {1, 2, 3}, kPaper = {4, 5, 6};
  std::optional<PixelImage> image;
  const size_t blocks = machine.firmware.PoolBlocks();
  ASSERT_EQ(RenderStringToImage(u"Hello", kInk, kPaper, image), EFI_SUCCESS);
  EXPECT_EQ(machine.firmware.PoolBlocks(), blocks);

  EXPECT_EQ(image->width, 40u);
  EXPECT_EQ(image->height, 19u);
  const auto ink = std::ranges::count(image->pixels, kInk);
  EXPECT_GT(ink, 0);
  EXPECT_EQ(ink + std::ranges::count(image->pixels, kPaper), 40 * 19);
}

}  // namespace
