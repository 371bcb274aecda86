// The tables that drive the setup engine: variables, pages and form sets.
//
// They start as the build-time tables, read from a section of the driver's own firmware file. The merge with the HII
// database then patches and grows that copy. Appending to a table leaves references to its records valid.
#pragma once

#include <deque>
#include <optional>

#include "engine/records.h"

inline constexpr EFI_GUID kSetupDataSectionGuid = Guid("FE612B72-203C-47B1-8560-A66D946EB371");

struct SETUP_SCREEN_INFO {
  UINT8 unused[8];
  // Ids in the engine's own string package.
  EFI_STRING_ID title_id;
  EFI_STRING_ID subtitle_id;
};
static_assert(sizeof(SETUP_SCREEN_INFO) == 12 && offsetof(SETUP_SCREEN_INFO, title_id) == 8);

struct SETUP_DATA {
  EFI_GUID top_formset_guid{};
  SETUP_SCREEN_INFO screen{};
  std::deque<VARIABLE_INFO> variables;  // By variable index.
  std::deque<PAGE_INFO> pages;          // By page id.
  std::deque<FORMSET_RECORD> formsets;  // The first is the engine's own top-level form set.
  std::vector<SPECIAL_VARIABLE> special_variables;
};

// The tables in use; all empty until LoadSetupData has succeeded.
extern SETUP_DATA gSetupData;

// The page under which the first pages of form sets that the build-time tables do not list are hung.
extern PageId gForeignFormsetParentPage;

// The page that the setup shows; until the graphical setup opens one, the page that the board's tables start with.
inline constexpr PageId kInitialCurrentPage = 2;
inline PageId gCurrentPageId = kInitialCurrentPage;

// The form that was on screen when its form set was removed, to be opened again if the form set returns.
struct FormToReopen {
  EFI_HII_HANDLE hii_handle;
  EFI_FORM_ID form_id;
};
extern std::optional<FormToReopen> gReopenRemovedPage;

// Reads the build-time tables from the firmware file of `image`, and makes a copy of them the tables in use.
EFI_STATUS LoadSetupData(EFI_HANDLE image);

// The same for a blob that is already at hand. EFI_VOLUME_CORRUPTED when it is malformed.
EFI_STATUS UseSetupData(Bytes blob);

// Frees all tables, for an image that is about to be unloaded.
void UnloadSetupData();

// The tables as the build made them.
const SETUP_DATA& BuildTimeSetupData();

// Undoes every merge. References to pages and variables end here; controls live on while somebody holds them.
void RestoreBuildTimeTables();

// Null when there is no such record.
PAGE_INFO* GetPageInfo(size_t id);
VARIABLE_INFO* GetVariableInfo(VariableIndex index);

inline VariableIndex VariableCount() { return gSetupData.variables.size(); }

// Visits the controls of the live pages in order. `visit` may call a driver, and so change the tables.
template <typename Visit>
void ForEachLiveControl(Visit visit) {
  for (size_t id = 0; id < gSetupData.pages.size(); ++id) {
    for (size_t i = 0;; ++i) {
      const PAGE_INFO* page = GetPageInfo(id);
      if (!page || !page->IsLive() || i >= page->controls.size()) break;
      const ControlPtr held = page->controls[i];
      visit(*held);
    }
  }
}

// The first variable of that name and GUID.
std::optional<VariableIndex> FindVariable(std::u16string_view name, const EFI_GUID& guid);

// The variable in which a save notes that a reset is needed.
std::optional<VariableIndex> FindKeyedVariable();
