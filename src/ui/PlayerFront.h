#pragma once
// The windows' front: every change's and start-up's progress in the status
// notice, their questions and reports in message boxes, all worded here.
#include <exception>
#include <string>

#include "operations/Front.h"

// The front the program installs (and the window tests).
Front& WindowsFront();

// The notice for a step, as the player reads it.
std::string ProgressText(const Progress& progress);

// A line of what start-up did about a change cut short.
std::string RecoveryNoticeText(const RecoveryNotice& notice);

// Why a command or the start-up failed; a change refused while an
// interrupted one is unfinished says so.
std::string FailureReason(const std::exception& failure);
// What a failed command's box says: what was being done, then why.
std::string FailureMessage(const std::string& doing, const std::exception& failure);
// The same in UTF-8, for a message that names a package (`doing` is UTF-8).
std::string Utf8FailureMessage(const std::string& doing, const std::exception& failure);
