// What the learner data (learner/) and the listen-and-speak screens ask of the application object:
// the current learner's preferences and the open title's language. A host is installed with
// SetLearnerHost (tests install a fake). Without a host the title has no language and there are
// no current preferences to adjust.
#pragma once

class LearnerPreferences;

class LearnerHost {
public:
    // The application's current preferences (the record the screens read their settings from).
    virtual LearnerPreferences& GetPreferences() = 0;
    // The open title's target (studied) language id; -1 when no title is open.
    virtual int GetTitleLanguageId() = 0;

protected:
    ~LearnerHost() = default;
};

// Null removes the host.
void SetLearnerHost(LearnerHost* host);
LearnerHost* GetLearnerHost();
