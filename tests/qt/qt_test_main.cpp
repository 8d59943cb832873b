// The widget tests' entry point: a QApplication for the whole run, on the offscreen platform
// unless another one is asked for (test discovery at build time runs without a display), and a
// state folder of its own, so that nothing a window might keep reaches another run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir state;
  if (!state.isValid() || !qputenv("XDG_STATE_HOME", state.path().toLocal8Bit())) return 1;
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
