#pragma once
// The start of a windowed run, step by step from main to the first picture on screen. Each step
// notes when it ended; at the first present one log line gives them all, in milliseconds since
// main, with main's wall-clock time so a launcher can add the time from exec to main
// (tools/perf/timeline.sh):
//   "Start: main at 1766656800.123456 s; setup 9.1, video 11.0, window 24.3, ... present 131.0 ms"
// Headless runs never present and log nothing.
#include <string>
#include <utility>
#include <vector>

namespace engine::StartTimeline {

// Opens the timeline (main, first); marks before it, or in a program that never calls it, are
// ignored.
void Begin();
// A step ended now. The first arrival counts, or with latest the last one before the first
// present (decodes and uploads that finish one after another). Any thread.
void Mark(const char* step, bool latest = false);
// The first present: logs the line once, and later marks are ignored.
void Presented();
// The steps so far in the order they first ended, in ms since Begin (tests).
std::vector<std::pair<std::string, double>> Steps();
// Forgets everything (tests).
void Reset();

}  // namespace engine::StartTimeline
