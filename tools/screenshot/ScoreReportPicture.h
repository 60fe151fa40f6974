// The activities screen's score report for the screenshot tool: the report dialog over the main
// window on a few made-up results of two players, pictured on the page and view asked for.
#pragma once

#include <string>

class CWnd;

namespace score_report_picture {

// Runs the report over `owner` and writes its PNG to `output` once it has painted; `what` is
// "player", "all" or "table" (the player's table). False when no picture was written.
bool Take(CWnd& owner, const std::string& what, const std::string& output);

}  // namespace score_report_picture
