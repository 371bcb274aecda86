// DNS answers as a name server writes them, built from the query that they answer.
#pragma once

#include <vector>

#include "platform/bytes.h"

namespace dns_test {

struct Record {
  UINT16 type = 1;   // A
  UINT16 klass = 1;  // IN
  Buffer data;
};

inline Record A(UINT8 a, UINT8 b, UINT8 c, UINT8 d) { return {1, 1, {a, b, c, d}}; }

inline ByteWriter& Big16(ByteWriter& out, UINT16 value) {
  return out.U8(static_cast<UINT8>(value >> 8)).U8(static_cast<UINT8>(value));
}

// The query's header with the flags of a recursive answer and the count of records, its question, then the records,
// each with a pointer to the question's name as its owner.
inline Buffer AnswerTo(Bytes query, const std::vector<Record>& records) {
  ByteWriter out;
  out.Append(query.first(2)).U8(0x81).U8(0x80).U8(0).U8(1);
  Big16(out, static_cast<UINT16>(records.size())).U32(0);
  out.Append(query.subspan(12));
  for (const Record& record : records) {
    out.U8(0xC0).U8(0x0C);
    Big16(out, record.type);
    Big16(out, record.klass);
    out.U8(0).U8(0).U8(0x0E).U8(0x10);
    Big16(out, static_cast<UINT16>(record.data.size())).Append(record.data);
  }
  return out.Finish();
}

}  // namespace dns_test
