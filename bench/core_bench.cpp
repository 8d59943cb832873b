// The calculation core: one evaluation, one number written, and the calculation session over
// many lines: the edits a window makes, a whole input at once, new settings.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calc/session.h"
#include "eval/evaluator.h"
#include "eval/numbers.h"
#include "lines.h"

namespace orlinde {
namespace {

void BM_EvaluateExpression(benchmark::State& state) {
  Evaluator evaluator;
  for (auto _ : state) benchmark::DoNotOptimize(evaluator.EvaluateExpression("12.5*(3+4)/7-2^3"));
}
BENCHMARK(BM_EvaluateExpression);

void BM_NumberToText(benchmark::State& state) {
  double x = 1.0 / 3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberToText(x));
    x += 0.25;
  }
}
BENCHMARK(BM_NumberToText);

void BM_TextToNumber(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TextToNumber("0.30000000000000004"));
}
BENCHMARK(BM_TextToNumber);

std::vector<Text> Lines(int count) {
  const Text text = bench::MixedLines(count);
  const std::vector<std::string_view> views = TextSplitViews(text, "\r\n");
  return {views.begin(), views.end()};
}

// A keystroke: one line in the middle of N lines replaced, its result line read back.
void BM_SessionReplaceOneLine(benchmark::State& state) {
  CalculationSession session;
  session.SetLines(Lines(static_cast<int>(state.range(0))));
  const std::size_t middle = session.LineCount() / 2;
  int typed = 0;
  for (auto _ : state) {
    session.ReplaceLines(middle, 1, {"12*" + std::to_string(typed++)});
    benchmark::DoNotOptimize(session.ResultLines(middle, 1, "\r\n"));
  }
}
BENCHMARK(BM_SessionReplaceOneLine)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Return in the middle: a line inserted and removed again.
void BM_SessionInsertAndRemoveALine(benchmark::State& state) {
  CalculationSession session;
  session.SetLines(Lines(static_cast<int>(state.range(0))));
  const std::size_t middle = session.LineCount() / 2;
  for (auto _ : state) {
    session.InsertLines(middle, {""});
    session.RemoveLines(middle, 1);
  }
}
BENCHMARK(BM_SessionInsertAndRemoveALine)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

// N lines computed afresh, as a paste into an empty box, and the results box written out.
void BM_SessionAllLines(benchmark::State& state) {
  const std::vector<Text> lines = Lines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CalculationSession session;
    session.SetLines(lines);
    benchmark::DoNotOptimize(session.ResultsText("\r\n"));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SessionAllLines)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A new decimals text re-formats the kept values; a new mode evaluates every line again.
void BM_SessionNewSettings(benchmark::State& state) {
  CalculationSession session;
  session.SetLines(Lines(100'000));
  const bool new_mode = state.range(0) == 1;
  int round = 0;
  for (auto _ : state) {
    ++round;
    session.SetSettings({new_mode && round % 2 == 1, new_mode ? "" : std::to_string(round % 7)});
  }
  state.SetLabel(new_mode ? "mode" : "decimals");
}
BENCHMARK(BM_SessionNewSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlinde
