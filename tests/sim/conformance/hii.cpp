// The HII database, strings, font and configuration routing, oddities included.
#include "platform/device_path.h"
#include "platform/owners.h"
#include "platform/print.h"
#include "platform/variables.h"
#include "tests/sim/conformance/checks.h"
#include "tests/sim/hii/config_routing.h"
#include "tests/sim/hii/packages.h"
#include "tests/sim/hii/string_package.h"

namespace conformance {
namespace {

constexpr EFI_GUID kListGuid = Guid("6F3C1B52-90D7-4E68-A1F4-2B7C5D08E913");
constexpr EFI_STRING_ID kEnglishOnly = 3;

// A form set with nothing but a four-byte store in the UEFI variable "Store".
Buffer FormPackage() {
  constexpr std::string_view kName = "Store";
  ByteWriter ifr;
  ifr.Write(EFI_IFR_FORM_SET{{IfrOp::FormSet, sizeof(EFI_IFR_FORM_SET), 1}, kListGuid, 2, 2, 0});
  ifr.Write(EFI_IFR_VARSTORE_EFI{
      {IfrOp::VarStoreEfi, sizeof(EFI_IFR_VARSTORE_EFI) + kName.size() + 1, 0}, 1, kListGuid, kVolatileBootTime, 4});
  ifr.Asciiz(kName).Write(EFI_IFR_OP_HEADER{IfrOp::End, sizeof(EFI_IFR_OP_HEADER), 0});
  return sim::MakePackage(EFI_HII_PACKAGE_FORMS, ifr.Finish());
}

// A driver that has a device path, strings in two languages and a form package for as long as it lives.
struct FormDriver {
  FormDriver() {
    InstallProtocol(handle, path.Get());
    database->NewPackageList(database, sim::AsPackageList(list), handle, &hii);
  }
  ~FormDriver() {
    database->RemovePackageList(database, hii);
    UninstallProtocol(handle, path.Get());
  }

  const EFI_HII_DATABASE_PROTOCOL* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  DevicePath path = DevicePath().AppendNode(VENDOR_DEVICE_PATH{{}, kListGuid});
  Buffer list =
      sim::MakePackageList(kListGuid, {sim::StringPackage{"en-US", {u"English", u"two", u"three"}}.Serialize(),
                                       sim::StringPackage{"fr-FR", {u"French", u"deux"}}.Serialize(), FormPackage()});
  EFI_HANDLE handle = nullptr;
  EFI_HII_HANDLE hii = nullptr;
};

std::string gNotifications;

EFI_STATUS EFIAPI RecordNotification(UINT8, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE hii,
                                     EFI_HII_DATABASE_NOTIFY_TYPE type) {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HANDLE driver = nullptr;
  database->GetPackageListHandle(database, hii, &driver);
  gNotifications += FormatAscii("type %d at %d %a; ", type, CurrentTpl(), driver ? "owned" : "unowned");
  return EFI_SUCCESS;
}

std::string PackageNotifications() {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  std::vector<EFI_HANDLE> registrations;
  for (const auto type :
       {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK, EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
    database->RegisterPackageNotify(database, EFI_HII_PACKAGE_FORMS, nullptr, RecordNotification, type,
                                    &registrations.emplace_back());
  }
  {
    const FormDriver driver;
    database->UpdatePackageList(database, driver.hii,
                                sim::AsPackageList(sim::MakePackageList(kListGuid, {FormPackage()})));
  }
  for (const EFI_HANDLE registration : registrations) database->UnregisterPackageNotify(database, registration);
  return gNotifications;
}

std::string ExportedPackages() {
  FormDriver driver;
  const auto* database = driver.database;
  EFI_HII_HANDLE twin = nullptr;
  std::string seen = FormatAscii(
      "twin %r; types", database->NewPackageList(database, sim::AsPackageList(driver.list), driver.handle, &twin));
  UINTN size = 1000;
  const auto exported = AllocatePool<EFI_HII_PACKAGE_LIST_HEADER>(size);
  database->ExportPackageLists(database, driver.hii, &size, exported.get());
  const auto packages = sim::SplitPackageList(exported.get()).value_or(std::vector<Buffer>());
  for (const Buffer& package : packages) seen += FormatAscii(" %d", sim::PackageType(package));
  return seen + FormatAscii("; size %d", size);
}

std::string LookUp(EFI_HII_HANDLE hii, const char* language, EFI_STRING_ID id, UINTN size = 32) {
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  CHAR16 text[16] = {};
  const EFI_STATUS status = strings->GetString(strings, language, hii, id, text, &size, nullptr);
  return EFI_ERROR(status) ? FormatAscii("%r %d; ", status, size) : FormatAscii("'%s' %d; ", text, size);
}

std::string StringLookUps() {
  const FormDriver driver;
  return LookUp(driver.hii, "fr-FR", 2) + LookUp(driver.hii, "fr-FR", 2, 4) + LookUp(driver.hii, "fr", 2) +
         LookUp(driver.hii, "fr-FR", kEnglishOnly) + LookUp(driver.hii, "en-US", 9) + LookUp(driver.hii, "en-US", 0);
}

std::string StringChanges() {
  const FormDriver driver;
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  EFI_STRING_ID added = 0;
  strings->NewString(strings, driver.hii, &added, "fr-FR", nullptr, u"quatre", nullptr);
  strings->SetString(strings, driver.hii, kEnglishOnly, "fr-FR", u"trois", nullptr);
  const EFI_STATUS beyond = strings->SetString(strings, driver.hii, 9, "fr-FR", u"neuf", nullptr);
  const EFI_STATUS foreign = strings->SetString(strings, driver.hii, 2, "de-DE", u"zwei", nullptr);
  return FormatAscii("id %d; %r; %r; ", added, beyond, foreign) + LookUp(driver.hii, "en-US", added) +
         LookUp(driver.hii, "fr-FR", kEnglishOnly);
}

std::string Languages() {
  const FormDriver driver;
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  EFI_STRING_ID added = 0;
  strings->NewString(strings, driver.hii, &added, "de-DE", u"German", u"vier", nullptr);
  char languages[40] = {};
  UINTN size = sizeof(languages);
  strings->GetLanguages(strings, driver.hii, languages, &size);
  const EFI_STATUS secondary = strings->GetSecondaryLanguages(strings, driver.hii, "en-US", languages, &size);
  return FormatAscii("%a %d; %r; id %d; ", languages, size, secondary, added) + LookUp(driver.hii, "de-DE", 1) +
         LookUp(driver.hii, "de-DE", 2);
}

std::string SizeOf(EFI_IMAGE_OUTPUT* image) {
  if (!image) return "none";
  const PoolPtr<EFI_IMAGE_OUTPUT> header(image);
  const PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels(image->Image.Bitmap);
  return FormatAscii("%dx%d", image->Width, image->Height);
}

std::string GlyphSizes() {
  const auto* font = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  std::string seen;
  for (const CHAR16 character : {u'A', u'\uE123'}) {
    EFI_IMAGE_OUTPUT* image = nullptr;
    const EFI_STATUS status = font->GetGlyph(font, character, nullptr, &image, nullptr);
    seen += FormatAscii("%d %a; ", status, SizeOf(image));
  }
  return seen;
}

std::string TextRows() {
  const auto* font = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  std::string seen;
  for (const CHAR16* text : {u"one\r\nthree", u"a\uE123b", u""}) {
    EFI_IMAGE_OUTPUT* image = nullptr;
    EFI_HII_ROW_INFO* rows = nullptr;
    UINTN count = 0;
    const EFI_STATUS status =
        font->StringToImage(font, EFI_HII_OUT_FLAG_WRAP, text, nullptr, &image, 0, 0, &rows, &count, nullptr);
    const PoolPtr<EFI_HII_ROW_INFO> owner(rows);
    seen += FormatAscii("%r %a", status, SizeOf(image));
    for (const EFI_HII_ROW_INFO& row : std::span(rows, count))
      seen += FormatAscii(" %dx%d", row.LineWidth, row.LineHeight);
    seen += "; ";
  }
  return seen;
}

std::string VariableStoreRouting() {
  const FormDriver driver;
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const std::u16string header = sim::ConfigHeader(kListGuid, u"Store", driver.path.AsBytes());
  const CHAR16* progress = nullptr;
  const auto route = [&](const CHAR16* blocks) {
    return routing->RouteConfig(routing, (header + blocks).c_str(), &progress);
  };
  const auto extract = [&](const CHAR16* blocks) {
    CHAR16* answer = nullptr;
    const EFI_STATUS status = routing->ExtractConfig(routing, (header + blocks).c_str(), &progress, &answer);
    return EFI_ERROR(status) ? FormatAscii("%r; ", status)
                             : FormatAscii("%s; ", PoolPtr<CHAR16>(answer).get() + header.size());
  };

  std::string seen = FormatAscii("%r; ", route(u"&OFFSET=0&WIDTH=1&VALUE=01"));
  seen += extract(u"&OFFSET=0&WIDTH=4");
  WriteVariable(u"Store", kListGuid, kVolatileBootTime, Buffer{1, 2, 3, 4});
  seen += FormatAscii("%r; ", route(u"&OFFSET=1&WIDTH=2&VALUE=ABCD"));
  seen += FormatAscii("%r; ", route(u"&OFFSET=3&WIDTH=2&VALUE=FFFF"));
  seen += extract(u"&OFFSET=0&WIDTH=4");
  seen += extract(u"&OFFSET=3&WIDTH=2");
  DeleteVariable(u"Store", kListGuid);
  return seen;
}

}  // namespace

std::vector<Check> HiiChecks() {
  return {
      {"PackageNotifications", PackageNotifications,
       "type 1 at 16 unowned; type 2 at 16 owned; type 8 at 16 owned; type 2 at 16 owned; "},
      {"ExportedPackages", ExportedPackages, "twin Invalid Parameter; types 2 4 4 8; size 1000"},
      {"StringLookUps", StringLookUps,
       "'deux' 10; Buffer Too Small 10; Invalid Language 32; Invalid Language 32; Not Found 32; Invalid Parameter "
       "32; "},
      {"StringChanges", StringChanges, "id 4; Out of Resources; Not Found; '' 2; 'trois' 12; "},
      {"Languages", Languages, "en-US;fr-FR;de-DE 40; Invalid Language; id 4; 'German' 14; '' 2; "},
      {"GlyphSizes", GlyphSizes, "0 8x19; 1 none; "},
      {"TextRows", TextRows, "Success 800x600 24x19 0x19 40x19; Invalid Parameter 800x600; Success 800x600; "},
      {"VariableStoreRouting", VariableStoreRouting,
       "Not Found; Not Found; Success; Buffer Too Small; &OFFSET=0&WIDTH=4&VALUE=04abcd01; Device Error; "},
  };
}

}  // namespace conformance
