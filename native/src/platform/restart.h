// Restarting the program in place: the running image is replaced by a fresh start of the same
// executable with the same arguments. No descriptor is handed on, and the children the old image
// leaves behind (the web views' helper processes, which end once their connections close) are
// reaped by the new one, so that none of them stays behind as a zombie.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The environment of the restarted program: the current one (`current`, as environ) without
// PLOVEX_UPDATE_AUTO, so that a restart after an update does not install again on its own, and with
// the children of this image listed.
// `extra` ("NAME=value") replaces variables of the same name.
std::vector<std::string> restart_environment(char** current, const std::string& children,
                                             const std::vector<std::string>& extra = {});

// Replaces the process with the executable it was started from (the installed one after an
// update), the same arguments and restart_environment; returns only when that failed.
void restart_in_place(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {});

// In a restarted program: reaps the children of the image before as they end. Call once, before
// the main loop runs; it does nothing in a program that was not restarted. The restarted process
// also takes back its name (in ps) from its first argument.
void reap_children_from_before_restart();

}  // namespace platform
