#pragma once
// The readable account of a run: journal events as lines, and a closing summary of the state a
// player would care about.

#include <iosfwd>

#include <nlohmann/json.hpp>

namespace cw {

class HeadlessDriver;

void PrintEvent(std::ostream& out, const nlohmann::ordered_json& event);
void PrintSummary(std::ostream& out, HeadlessDriver& driver);

}  // namespace cw
