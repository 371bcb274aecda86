#include "tests/sim/power_cycle.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/sim/core/core.h"

namespace sim {
namespace {

Buffer Serialize(const std::vector<Variable>& variables) {
  ByteWriter out;
  for (const Variable& it : variables) {
    out.Utf16z(it.name).Write(it.guid).U32(it.attributes).U64(it.value.size()).Append(it.value);
  }
  return out.Finish();
}

std::vector<Variable> Deserialize(Bytes bytes) {
  std::vector<Variable> variables;
  for (ByteReader in(bytes); !in.AtEnd();) {
    variables.push_back({in.Utf16z(), in.Guid(), in.U32(), ToBuffer(in.Take(in.U64()))});
  }
  return variables;
}

// An exception ends the child here too, rather than letting it run on in the parent's test.
[[noreturn]] void RunChild(const std::function<void()>& power_on, FILE* flash) noexcept {
  power_on();
  for (const uint8_t byte : Serialize(NonVolatileVariables())) std::fputc(byte, flash);
  std::fflush(nullptr);
  _exit(testing::Test::HasFailure());
}

}  // namespace

void PowerCycle(const std::function<void()>& power_on) {
  const std::unique_ptr<FILE, int (*)(FILE*)> flash(std::tmpfile(), std::fclose);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) RunChild(power_on, flash.get());

  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0) << "the power-on failed, as printed above";

  Buffer stored;
  std::rewind(flash.get());
  for (int byte; (byte = std::fgetc(flash.get())) != EOF;) stored.push_back(static_cast<uint8_t>(byte));
  ReplaceVariables(Deserialize(stored));
}

}  // namespace sim
