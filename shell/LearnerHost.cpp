/*
 * Keeps one shared host pointer, not owned; the last set wins.
 */
#include "shell/LearnerHost.h"

namespace {

LearnerHost* gHost = nullptr;

}  // namespace

void SetLearnerHost(LearnerHost* host) { gHost = host; }

LearnerHost* GetLearnerHost() { return gHost; }
