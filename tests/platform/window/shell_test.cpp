/*
 * Checks the process-wide close request, which free functions set and clear, and the message box,
 * which writes its caption and text to stderr in an offscreen run.
 */
#include <gtest/gtest.h>

#include "platform/window/framework.h"
#include "platform/window/shell.h"

namespace arbolux {
namespace {

TEST(Shell, CloseRequestIsSetAndCleared) {
  clearCloseRequest();
  EXPECT_FALSE(closeRequested());
  requestClose();
  EXPECT_TRUE(closeRequested());
  clearCloseRequest();
  EXPECT_FALSE(closeRequested());
}

TEST(Shell, MessageBoxOfAnOffscreenRunGoesToStderr) {
  RunConfig offscreen;
  offscreen.offscreen = true;
  setRunConfig(offscreen);
  testing::internal::CaptureStderr();
  messageBox("the text", "The Caption", MB_ICONERROR);
  const std::string err = testing::internal::GetCapturedStderr();
  // Puts the default configuration back, since later tests share it.
  setRunConfig({});
  EXPECT_NE(err.find("The Caption"), std::string::npos) << err;
  EXPECT_NE(err.find("the text"), std::string::npos) << err;
}

}  // namespace
}  // namespace arbolux
