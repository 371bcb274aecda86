// Another driver's replacement for the front end's POST popups, progress bar and password prompt.
#pragma once

#include "platform/protocols/post_services.h"
#include "platform/uefi/system_table.h"

// The front end's variables that the provider is given the addresses of.
enum class PostUiParameter : UINTN {
  StringPackage = 0,   // First pointer.
  Languages = 3,       // First the POST_UI_LANGUAGE pointer, second the UINTN count.
  GraphicsOutput = 4,  // First pointer. All the following use the second.
  PostStatus = 5,
  LogoMode = 6,
  EngineFlags = 7,
  DisabledBootNumber = 8,
  DisabledDriverNumber = 9,
  BootLogoTable = 12,
  BootLogoTableKey = 13,
};

struct POST_UI_LANGUAGE {
  const char* code;
  const CHAR16* wide_code;
  const CHAR16* name;
  EFI_STRING_ID name_id;
};
static_assert(sizeof(POST_UI_LANGUAGE) == 32);

struct ENGINE_FLAGS {
  UINT8 reserved[2];
  BOOLEAN stay_in_setup;      // Every return from setup enters it again, until the next reset.
  UINT8 provider_has_status;  // 1: the provider keeps the POST status itself.
};
static_assert(sizeof(ENGINE_FLAGS) == 4);

enum class PasswordOccasion : UINTN { PowerOn, SetupEntry };

struct POST_UI_PROVIDER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("113FD31A-BE8B-418B-B034-7EAFE5C60C99");

  decltype(POST_SERVICES_PROTOCOL::ShowPostMessageBox) UiShowMessageBox;
  decltype(POST_SERVICES_PROTOCOL::StartPostProgress) UiStartProgress;
  decltype(POST_SERVICES_PROTOCOL::AdvancePostProgress) UiAdvanceProgress;
  decltype(POST_SERVICES_PROTOCOL::GetPostStatus) UiGetPostStatus;
  decltype(POST_SERVICES_PROTOCOL::ShowPostTimedMessageBox) UiShowTimedMessageBox;
  decltype(POST_SERVICES_PROTOCOL::ShowPostMenu) UiShowMenu;
  decltype(POST_SERVICES_PROTOCOL::ShowPostMessageBoxEx) UiShowMessageBoxEx;
  decltype(POST_SERVICES_PROTOCOL::ShowPostInfoBox) UiShowInfoBox;
  decltype(POST_SERVICES_PROTOCOL::ShowPostTextEntryForm) UiShowTextEntryForm;
  EFI_STATUS(EFIAPI* UiReadPasswordKeys)(CHAR16* buffer, UINTN max_length, UINTN column, UINTN row, UINTN reserved);
  void(EFIAPI* UiDrawPasswordPromptBox)(EFI_STRING_ID title, UINTN width, UINTN* column, UINTN* row);
  void(EFIAPI* UiShowPasswordErrorBox)(UINTN width, EFI_STRING_ID text, UINTN column, UINTN row, BOOLEAN wait);
  EFI_STATUS(EFIAPI* UiInitialize)(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
  void* Private;
  EFI_STATUS(EFIAPI* UiSetParameter)(PostUiParameter id, BOOLEAN set, void* first, void* second);
  UINT32(EFIAPI* UiPromptPassword)(PasswordOccasion occasion, UINTN* tries, UINTN reserved);  // The access level.
};
static_assert(offsetof(POST_UI_PROVIDER_PROTOCOL, UiReadPasswordKeys) == 72 &&
              offsetof(POST_UI_PROVIDER_PROTOCOL, UiInitialize) == 96 &&
              offsetof(POST_UI_PROVIDER_PROTOCOL, UiPromptPassword) == 120);
