#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "capture/course_text.h"
#include "online/complete_mapping_plan.h"
#include "online/online_session.h"

namespace nvq {

// Where the courses of a CoursePipeline come from and what becomes of them.
class CourseSource {
 public:
  virtual ~CourseSource() = default;
  // The next course to plot; nothing while none is to be asked now.
  virtual std::optional<CourseEnds> NextCourse() = 0;
  // The host answered the course with these sectors (empty: it knows no route). The steps are
  // in the store already.
  virtual void CourseShown(CourseEnds asked, std::span<const std::uint16_t> path) = 0;
  // The host dropped the course: no answer will come.
  virtual void CourseLost(CourseEnds asked) = 0;
};

// Course plots at the ship computer with up to `window` requests typed ahead of their replies
// ("f", the two sectors and their carriage returns, without waiting for the questions). Every
// completed line is read once: a heading "... from sector X to sector Y ..." holding "shortest"
// begins a course display, which runs while lines begin (after blanks) with a digit, "(" or ">";
// a heading without "shortest" is a reply without a route. Each reply must answer the oldest
// request outstanding: a reply to a later one (a request the host dropped), to none, a display
// whose path does not run from X to Y, or a host silent with requests outstanding turns
// pipelining off for the rest of the run, and what follows is today's dialogue, one course at a
// time. Steps are stored only from a display that answers its request. With window 1 the
// dialogue is today's from the start.
class CoursePipeline {
 public:
  static constexpr int kMaxWindow = 256;
  // A host silent this long (or four times its slowest reply, when longer) with requests
  // outstanding has dropped them.
  static constexpr std::chrono::milliseconds kSilentHost{1500};
  // How long the host rests at its prompt, nothing more arriving, before the first requests.
  static constexpr std::chrono::milliseconds kSettle{250};

  explicit CoursePipeline(int window);

  // One pass, at or after the computer prompt. True while courses are outstanding or the source
  // has more; false once it is idle at the prompt.
  bool Step(OnlineJobContext& session, CourseSource& source);

  bool Pipelined() const { return pipelined_; }
  int Outstanding() const { return static_cast<int>(outstanding_.size()); }
  // Why pipelining was turned off; empty while it is on (or never was).
  const std::string& FallbackReason() const { return fallbackReason_; }

 private:
  struct Request {
    CourseEnds course;
    std::chrono::steady_clock::time_point sent;
  };
  enum class Serial { kAtPrompt, kAskFirst, kAskSecond, kAwaitReply };

  bool StepPipelined(OnlineJobContext& session, CourseSource& source);
  bool StepSerial(OnlineJobContext& session, CourseSource& source);
  void ReadLine(OnlineJobContext& session, CourseSource& source, std::string_view line);
  void EndDisplay(OnlineJobContext& session, CourseSource& source);
  void Answered(OnlineJobContext& session, CourseSource& source, CourseEnds shown,
                const CourseText* display);
  void FallBack(OnlineJobContext& session, std::string reason);
  void Send(OnlineJobContext& session, CourseEnds course);
  bool HostSilent(const OnlineJobContext& session) const;

  int window_;
  bool pipelined_;
  bool draining_ = false;  // pipelining just ended: the replies still under way are read first
  std::string fallbackReason_;
  std::deque<Request> outstanding_;
  std::int64_t linesRead_ = -1;  // -1: not yet in step with the session
  std::int64_t settleLines_ = -1;
  std::chrono::steady_clock::time_point lastActivity_{};
  std::size_t lastCurrentSize_ = 0;
  std::chrono::steady_clock::duration slowestReply_{};
  bool inDisplay_ = false;
  CourseEnds displayEnds_;
  CourseText display_;
  std::vector<std::uint16_t> path_;
  Serial serial_ = Serial::kAtPrompt;
  CourseEnds serialCourse_;
};

}  // namespace nvq
