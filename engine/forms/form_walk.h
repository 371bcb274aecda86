// Making the controls of one form.
#pragma once

#include "engine/forms/form_page_table.h"
#include "engine/forms/var_stores.h"

struct FormContext {
  const FormsetSource& source;
  const FormPageTable& page_table;
  VarStores& stores;
};

// Appends a control to `page` for each statement, and behind a question one for each of its validations.
void WalkFormOpcodes(const FormContext& context, const FormOutline& form, PAGE_INFO& page);
