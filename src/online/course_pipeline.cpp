#include "online/course_pipeline.h"

#include <algorithm>

#include "capture/capture_scanning.h"
#include "online/dialogue_primitives.h"
#include "universe/sector_store.h"

namespace nvq {
namespace {

constexpr std::string_view kComputerPrompt = "(?=Help)?";
constexpr std::string_view kFromSector = "from sector ";
constexpr std::string_view kToSector = " to sector ";
constexpr int kHistoryLines = 99;  // the previous lines the session still holds
constexpr int kHeadingSearchLines = 20;
constexpr int kSilentFactor = 4;

bool Holds(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

// The number at the front of text (at most five digits, at most 65535); false when none is.
bool ReadSector(std::string_view text, std::uint16_t& sector) {
  std::uint32_t value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && digits < 6 && text[digits] >= '0' && text[digits] <= '9') {
    value = value * 10 + static_cast<std::uint32_t>(text[digits] - '0');
    ++digits;
  }
  if (digits == 0 || digits > 5 || value > 0xFFFF) return false;
  sector = static_cast<std::uint16_t>(value);
  return true;
}

// The two sectors a heading or a refusal names ("... from sector X to sector Y ...").
bool ReadEnds(std::string_view line, CourseEnds& ends) {
  const std::size_t from = line.find(kFromSector);
  if (from == std::string_view::npos) return false;
  const std::string_view rest = line.substr(from + kFromSector.size());
  const std::size_t to = rest.find(kToSector);
  if (to == std::string_view::npos) return false;
  return ReadSector(rest, ends.from) && ReadSector(rest.substr(to + kToSector.size()), ends.to);
}

bool ContinuesDisplay(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const char c = line[first];
  return (c >= '0' && c <= '9') || c == '(' || c == '>';
}

}  // namespace

CoursePipeline::CoursePipeline(int window)
    : window_(std::clamp(window, 1, kMaxWindow)), pipelined_(window_ > 1) {}

bool CoursePipeline::Step(OnlineJobContext& session, CourseSource& source) {
  if (pipelined_ || draining_) return StepPipelined(session, source);
  return StepSerial(session, source);
}

bool CoursePipeline::HostSilent(const OnlineJobContext& session) const {
  const auto wait =
      std::max<std::chrono::steady_clock::duration>(kSilentHost, slowestReply_ * kSilentFactor);
  return session.Now() - lastActivity_ > wait;
}

bool CoursePipeline::StepPipelined(OnlineJobContext& session, CourseSource& source) {
  const auto now = session.Now();
  const std::string_view current = session.CurrentLine();
  if (linesRead_ < 0) {
    // The first requests go out at the computer prompt once the host has rested there a while:
    // what an earlier job typed ahead may still be answered, and those are no replies to these.
    if (session.LinesCompleted() != settleLines_ || current.size() != lastCurrentSize_ ||
        settleLines_ < 0) {
      settleLines_ = session.LinesCompleted();
      lastCurrentSize_ = current.size();
      lastActivity_ = now;
      return true;
    }
    if (!Holds(current, kComputerPrompt) || now - lastActivity_ < kSettle) return true;
    linesRead_ = session.LinesCompleted();
    lastActivity_ = now;
  }
  const std::int64_t fresh = session.LinesCompleted() - linesRead_;
  if (fresh > 0 || current.size() != lastCurrentSize_) lastActivity_ = now;
  for (auto j = static_cast<int>(std::min<std::int64_t>(fresh, kHistoryLines)); j >= 1; --j) {
    ReadLine(session, source, session.PreviousLine(j));
  }
  linesRead_ = session.LinesCompleted();
  lastCurrentSize_ = current.size();
  // The last display before the prompt ends with the prompt when no empty line follows it.
  if (inDisplay_ && Holds(current, kComputerPrompt)) EndDisplay(session, source);

  if (draining_) {
    // What was typed ahead is answered or dropped once the host rests at its prompt.
    if (!outstanding_.empty() && !(HostSilent(session) && Holds(current, kComputerPrompt))) {
      return true;
    }
    for (const Request& request : outstanding_) source.CourseLost(request.course);
    outstanding_.clear();
    draining_ = false;
    inDisplay_ = false;
    serial_ = Serial::kAtPrompt;
    return StepSerial(session, source);
  }
  if (!outstanding_.empty() && HostSilent(session)) {
    FallBack(session, "no answer from the host");
    return true;
  }
  while (pipelined_ && outstanding_.size() < static_cast<std::size_t>(window_)) {
    const std::optional<CourseEnds> course = source.NextCourse();
    if (!course) break;
    Send(session, *course);
  }
  return !outstanding_.empty();
}

void CoursePipeline::Send(OnlineJobContext& session, CourseEnds course) {
  if (outstanding_.empty()) lastActivity_ = session.Now();
  session.SendText("f");
  session.SendNumber(course.from);
  session.SendNumber(course.to);
  outstanding_.push_back(Request{course, session.Now()});
}

void CoursePipeline::ReadLine(OnlineJobContext& session, CourseSource& source,
                              std::string_view line) {
  if (inDisplay_) {
    if (ContinuesDisplay(line)) {
      display_.Append(line);
      return;
    }
    EndDisplay(session, source);
  }
  CourseEnds ends;
  if (!ReadEnds(line, ends)) return;  // an echo, a question, a line of the game's own
  if (Holds(line, "shortest")) {
    inDisplay_ = true;
    displayEnds_ = ends;
    display_.Clear();
    return;
  }
  Answered(session, source, ends, nullptr);
}

void CoursePipeline::EndDisplay(OnlineJobContext& session, CourseSource& source) {
  inDisplay_ = false;
  Answered(session, source, displayEnds_, &display_);
}

void CoursePipeline::Answered(OnlineJobContext& session, CourseSource& source, CourseEnds shown,
                              const CourseText* display) {
  const auto found = std::find_if(outstanding_.begin(), outstanding_.end(),
                                  [&](const Request& r) { return r.course == shown; });
  if (found == outstanding_.end()) {
    if (!draining_) FallBack(session, "a reply to no course asked");
    return;
  }
  const bool skipped = found != outstanding_.begin();
  for (auto it = outstanding_.begin(); it != found; ++it) source.CourseLost(it->course);
  slowestReply_ = std::max(slowestReply_, session.Now() - found->sent);
  outstanding_.erase(outstanding_.begin(), found + 1);
  if (display == nullptr) {
    source.CourseShown(shown, {});
  } else if (ReadCoursePath(*display, session.Store().SectorCount(), path_) &&
             path_.front() == shown.from && path_.back() == shown.to) {
    EvaluateCoursePath(*display, session.Store());
    source.CourseShown(shown, path_);
  } else {
    source.CourseLost(shown);
    if (!draining_) FallBack(session, "a display unlike its heading");
    return;
  }
  if (skipped && !draining_) FallBack(session, "the host dropped a course");
}

void CoursePipeline::FallBack(OnlineJobContext& session, std::string reason) {
  pipelined_ = false;
  draining_ = true;
  fallbackReason_ = std::move(reason);
  session.ShowStatus("Pipelining off: " + fallbackReason_);
}

bool CoursePipeline::StepSerial(OnlineJobContext& session, CourseSource& source) {
  // After a reply the prompt is the current line, and the next course follows in the same call.
  for (int turn = 0; turn < 2; ++turn) {
    const std::string_view current = session.CurrentLine();
    if (serial_ == Serial::kAtPrompt) {
      if (!Holds(current, kComputerPrompt)) return true;
      const std::optional<CourseEnds> course = source.NextCourse();
      if (!course) return false;
      serialCourse_ = *course;
      session.SendText("f");
      serial_ = Serial::kAskFirst;
    }
    if (serial_ == Serial::kAskFirst && Holds(session.CurrentLine(), "?")) {
      session.SendNumber(serialCourse_.from);
      serial_ = Serial::kAskSecond;
    }
    if (serial_ == Serial::kAskSecond && Holds(session.CurrentLine(), "sector?")) {
      session.SendNumber(serialCourse_.to);
      serial_ = Serial::kAwaitReply;
      return true;  // the prompt on the line now is the one the reply ends with only later
    }
    if (serial_ != Serial::kAwaitReply || !Holds(current, kComputerPrompt)) return true;
    // The newest heading among the lines before the prompt answers the course when it names it.
    int j = 1;
    while (j < kHeadingSearchLines && !Holds(session.PreviousLine(j), "shortest") &&
           !Holds(session.PreviousLine(j), kFromSector)) {
      ++j;
    }
    CourseEnds shown;
    const std::string_view heading = session.PreviousLine(j);
    if (j == kHeadingSearchLines || !ReadEnds(heading, shown) || !(shown == serialCourse_)) {
      session.FailurePause();
      return true;
    }
    if (!Holds(heading, "shortest")) {
      source.CourseShown(serialCourse_, {});
    } else {
      CourseText text;
      if (!CollectCourse(session, text) ||
          !ReadCoursePath(text, session.Store().SectorCount(), path_) ||
          path_.front() != shown.from || path_.back() != shown.to) {
        session.FailurePause();
        return true;
      }
      EvaluateCoursePath(text, session.Store());
      source.CourseShown(serialCourse_, path_);
    }
    serial_ = Serial::kAtPrompt;
  }
  return true;
}

}  // namespace nvq
