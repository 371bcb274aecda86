#include "toolkit/widgets/property.h"

#include "platform/debug.h"

void ReportWrongPropertyKind(Property id) { Trace("Property %d has the wrong kind of value\n", id); }

const PropertyRecord* FindProperty(PropertyList properties, Property id) {
  const PropertyRecord* last = nullptr;
  for (const PropertyRecord& record : properties) {
    if (record.Id() == id) last = &record;
  }
  return last;
}
