#include "tests/drawing/sample.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/sim/devices/graphics_console.h"
#include "tests/sim/firmware.h"

// tests/machine/test_drawing.py looks closely at the saved picture, and compares it with the real firmware's.
TEST(Sample, IsDrawn) {
  sim::Firmware firmware;
  sim::GraphicsConsole screen;
  std::ifstream file(BUILD_DIR "/generated/sample_font.ttf", std::ios::binary);
  ASSERT_TRUE(sample::Draw(Buffer(std::istreambuf_iterator<char>(file), {})));
  screen.SavePng("sample");
}
