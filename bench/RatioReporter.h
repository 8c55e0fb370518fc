// RatioReporter: the console output of Google Benchmark, keeping each run's time per iteration
// by benchmark name, so that a program can print its figures as ratios to a baseline measured
// in the same run. Suffixes that only say how a benchmark was measured ("/iterations:N",
// "/process_time") are left out of the names.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  enum class Clock { Cpu, Real };
  explicit RatioReporter(Clock clock = Clock::Cpu) : clock_(clock) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      std::string name = run.benchmark_name();
      for (const char* suffix : {"/iterations", "/process_time"})
        if (const size_t at = name.find(suffix); at != std::string::npos) name.erase(at);
      times[name] = clock_ == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    }
  }

  std::map<std::string, double> times;

 private:
  Clock clock_;
};
