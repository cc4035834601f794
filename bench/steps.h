#pragma once

// Figures whose work is one step, repeated: timed by Google Benchmark, and
// counted in instructions under callgrind, where wall time on a shared
// machine swings too much to compare two figures by.
//
//   program                       Google Benchmark's run of every figure
//   program --count=NAME          the figure NAME's step run kWarmUpSteps
//                                 times, then kCountedSteps times with
//                                 callgrind's instrumentation on (valgrind
//                                 --tool=callgrind --instr-atstart=no);
//                                 prints kCountedSteps
//
// The steps run before the counted ones pay what the first run of a
// process pays once (code, fonts, the glyphs of each of the texts a figure
// takes turns between), which the fresh-process figures measure on their
// own.

#include <functional>
#include <string>

namespace vitogram::bench {

// The work of one iteration, made ready by its figure's set-up.
using Step = std::function<void()>;

// Which clock times a figure: the process's processor time, or the wall
// clock, for work that waits for the disk or for another thread.
enum class Clock { kCpu, kWall };

// A figure takes turns between two states: both are seen before counting.
inline constexpr int kWarmUpSteps = 2;
inline constexpr int kCountedSteps = 8;

// Registers the figure `name`: `prepare` makes what it works on, outside any
// measure, and gives its step.
void RegisterStep(const std::string& name, std::function<Step()> prepare,
                  Clock clock = Clock::kCpu);

// Runs `work` outside the measure of the step that calls it: what a step
// must do before the next one that is not its figure.
void Unmeasured(const std::function<void()>& work);

// The program's figures, run as the header says; gives main's status.
int RunSteps(int argc, char** argv);

}  // namespace vitogram::bench
