// orlinde-cli: the calculation without a window, as a filter. Every line is calculated as the
// window would calculate it, and its result line is written as soon as the line is read.
#include "cli/cli.h"
#include "cli/io.h"

int main(int argc, char** argv) {
  const auto system = orlinde::cli::StartSystem(argc, argv);
  return orlinde::cli::RunCli(*system);
}
