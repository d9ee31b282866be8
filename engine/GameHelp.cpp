/*
 * Every method here is empty or answers false.
 */
#include "engine/GameHelp.h"

void TGameHelp::ShowTopic(const std::string&) {}

bool TGameHelp::IsOpen() const { return false; }

void TGameHelp::Close() {}
