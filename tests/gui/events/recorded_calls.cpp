// Each __wrap_ function stands in for the function of its name (see tests/CMakeLists.txt), notes the call and makes it.
#include "tests/gui/events/recorded_calls.h"

#include "gui/events/menu_events.h"
#include "gui/events/option_deletion.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/special/special_controls.h"

// Token pasting builds both symbols from the mangled name, and extern "C" keeps the compiler from
// mangling them again, so they match what the linker looks up. The name is noted before the call
// goes on, so a handler that triggers another one is listed first.
#define RECORD_HOT_KEY(name, mangled)   \
  extern "C" void __real_##mangled();   \
  extern "C" void __wrap_##mangled() {  \
    gRecorded.hot_keys.push_back(name); \
    __real_##mangled();                 \
  }

// The mangled name spells out the signature: 17 is the length of OnFavoritesHotKey and the final v
// means no parameters. Renaming a handler or giving it a parameter changes this symbol.
RECORD_HOT_KEY("F3", _Z17OnFavoritesHotKeyv)
RECORD_HOT_KEY("F7", _Z18OnModeToggleHotKeyv)
RECORD_HOT_KEY("F8", _Z16OnBootMenuHotKeyv)
RECORD_HOT_KEY("F12", _Z18OnScreenshotHotKeyv)
RECORD_HOT_KEY("F6", _Z15OnFanPageHotKeyv)
RECORD_HOT_KEY("F10", _Z20OnSaveAndResetHotKeyv)
RECORD_HOT_KEY("F2", _Z22OnPreviousValuesHotKeyv)
RECORD_HOT_KEY("F5", _Z25OnOptimizedDefaultsHotKeyv)
RECORD_HOT_KEY("F1", _Z19OnGeneralHelpHotKeyv)
RECORD_HOT_KEY("Esc", _Z14OnEscapeHotKeyv)

extern "C" {

void __real__Z13OpenSetupPaget(PageId id);
void __wrap__Z13OpenSetupPaget(PageId id) {
  gRecorded.opened_pages.push_back(id);
  __real__Z13OpenSetupPaget(id);
}

void __real__Z18FillMessageBoxPageRK18MESSAGE_DESCRIPTORj(const MESSAGE_DESCRIPTOR& message, UINT32 result);
void __wrap__Z18FillMessageBoxPageRK18MESSAGE_DESCRIPTORj(const MESSAGE_DESCRIPTOR& message, UINT32 result) {
  // Only the descriptor's address is kept, so it must outlive the record if a test reads through
  // it.
  gRecorded.confirmations.push_back({&message, result});
  __real__Z18FillMessageBoxPageRK18MESSAGE_DESCRIPTORj(message, result);
}

void __real__Z18DeleteListedOptionjt(VariableIndex list, UINT16 number);
void __wrap__Z18DeleteListedOptionjt(VariableIndex list, UINT16 number) {
  gRecorded.deletions.emplace_back(list, number);
  __real__Z18DeleteListedOptionjt(list, number);
}

void __real__Z14RebindPageNodeR9MENU_NODERK9PAGE_INFO(MENU_NODE& page, const PAGE_INFO& info);
void __wrap__Z14RebindPageNodeR9MENU_NODERK9PAGE_INFO(MENU_NODE& page, const PAGE_INFO& info) {
  gRecorded.rebinds.emplace_back(&page, info.id);
  __real__Z14RebindPageNodeR9MENU_NODERK9PAGE_INFO(page, info);
}

MENU_NODE* __real__Z12FindPageNodet(PageId id);
MENU_NODE* __wrap__Z12FindPageNodet(PageId id) {
  // An entry in page_nodes wins even when it maps to null, which simulates a page that isn't
  // there; find, unlike operator[], adds no entry for an unknown id.
  const auto found = gRecorded.page_nodes.find(id);
  return found != gRecorded.page_nodes.end() ? found->second : __real__Z12FindPageNodet(id);
}

}  // extern "C"
