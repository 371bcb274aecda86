// One process is one power-on, so when several tests are selected each gets a process of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// GoogleTest applies its filter only when it runs or lists, so let it list, to nowhere.
std::vector<std::string> SelectedTests() {
  const int console = dup(STDOUT_FILENO);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  GTEST_FLAG_SET(list_tests, true);
  static_cast<void>(RUN_ALL_TESTS());
  GTEST_FLAG_SET(list_tests, false);
  std::fflush(stdout);
  dup2(console, STDOUT_FILENO);

  std::vector<std::string> names;
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  for (int i = 0; i < all.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *all.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& test = *suite.GetTestInfo(j);
      if (test.should_run()) names.push_back(std::string(suite.name()) + "." + test.name());
    }
  }
  return names;
}

bool PassesAlone(const std::string& name) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    GTEST_FLAG_SET(filter, name);
    std::exit(RUN_ALL_TESTS());
  }
  int status = -1;
  waitpid(child, &status, 0);
  return status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const auto names = SelectedTests();
  if (names.size() <= 1) return RUN_ALL_TESTS();

  std::vector<std::string> failed;
  for (const std::string& name : names) {
    if (!PassesAlone(name)) failed.push_back(name);
  }
  for (const std::string& name : failed) std::printf("FAILED: %s\n", name.c_str());
  std::printf("%zu passed, %zu failed\n", names.size() - failed.size(), failed.size());
  return failed.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
