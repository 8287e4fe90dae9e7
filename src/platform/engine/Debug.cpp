/*
 * Sends every log call through one replaceable sink, which writes to stderr by default.
 */
#include "platform/engine/Debug.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
void DefaultSink(LogType t, std::string_view text) {
  const char* tag = t == LogType::Log ? "" : t == LogType::Warning ? "warning: " : "error: ";
  // The view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stderr, "[engine] %s%.*s\n", tag, static_cast<int>(text.size()), text.data());
}
// Built on first use, so logging works even during static initialisation.
Debug::Sink& CurrentSink() {
  static Debug::Sink sink = DefaultSink;
  return sink;
}
}  // namespace

void Debug::Log(std::string_view text) { CurrentSink()(LogType::Log, text); }
void Debug::LogWarning(std::string_view text) { CurrentSink()(LogType::Warning, text); }
void Debug::LogError(std::string_view text) { CurrentSink()(LogType::Error, text); }

void Debug::LogException(std::exception_ptr e, std::string_view context) {
  std::string msg(context);
  if (!msg.empty()) msg += ": ";
  // Rethrowing is the only way to read an exception_ptr: context "Load" and what() "bad" give
  // "Load: bad".
  try {
    if (e) std::rethrow_exception(e);
    msg += "unknown exception";
  } catch (const std::exception& ex) {
    msg += ex.what();
  } catch (...) {
    msg += "unknown exception";
  }
  CurrentSink()(LogType::Exception, msg);
}

// An empty sink restores the default; the old one is returned so the caller can put it back.
Debug::Sink Debug::SetSink(Sink s) {
  Sink old = CurrentSink();
  CurrentSink() = s ? std::move(s) : Sink(DefaultSink);
  return old;
}

}  // namespace engine
