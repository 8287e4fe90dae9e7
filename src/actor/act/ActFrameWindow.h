#pragma once
// The frame-window rules of act events, for a step from act frame L to C. Each event kind
// uses exactly one of them; the choice decides whether an event at frame 0 can ever fire.
namespace ActFrameWindow {

// L < f <= C: fires in the step whose range passes f.
inline bool Passed(float L, float C, float f) { return L < f && f <= C; }
// L <= f < C: fires in the step that starts at or before f and ends after it.
inline bool Entered(float L, float C, float f) { return L <= f && f < C; }
// start <= C < end, or a step that jumps over the whole window.
inline bool SpanCatchUp(float L, float C, float start, float end) {
  return (start <= C && C < end) || (L < start && C >= end);
}
inline bool HalfOpen(float C, float start, float end) { return start <= C && C < end; }
inline bool Closed(float C, float start, float end) { return start <= C && C <= end; }

}  // namespace ActFrameWindow
