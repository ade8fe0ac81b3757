#pragma once

#include <cstdint>

#include "capture/course_text.h"
#include "online/online_session.h"

namespace nvq {

// The dialogue sequences that the jobs share. Each runs as a sub-machine over ten consecutive
// Step values above the value it was entered at: the first call sets SubBase to that value, the
// position is Step - SubBase (1..10), and position 10 ends it with Step exactly ten above the
// entry value and SubBase back at kNoSubBase. Every call runs the positions whose condition holds
// now, in ascending order, and returns; a condition already met on the current line passes at
// once, so keystrokes are typed ahead of the game.

// Brings the game to its ship computer prompt, unless the program already reached it once.
void ActivateComputer(OnlineJobContext& session, OnlineProgramState& program);

// Has the ship computer plot a course from -> to and stores the steps of its answer as warps. A
// reply without a course display makes the failure pause and keeps the position, so that Start
// searches the history again.
void PlotCourse(OnlineJobContext& session, std::uint16_t from, std::uint16_t to);

// Joins the course display that follows the newest "shortest" heading among the previous 19
// lines: the line after the heading, then the following completed lines while they go on with
// the course (ContinuesCourse). False when no heading is found.
bool CollectCourse(const OnlineJobContext& session, CourseText& text);

}  // namespace nvq
