// StepTimes: marks of named steps of the program's own work with the time they
// were reached, for finding where a user's wait goes (the start with a picture,
// an open command). Built in only when the build's LM_STEP_TIMES switch is on
// (off in every build that ships or is tested): then each mark is appended to
// the file the environment variable LM_STEP_TIMES names, as milliseconds since
// the first mark, the thread and the step. Otherwise a mark does nothing.
#pragma once

void MarkStep(const char* Name);

// "Name" when made and "Name done" when it goes.
class TTimedStep {
public:
    explicit TTimedStep(const char* Name) : FName(Name) { MarkStep(Name); }
    ~TTimedStep();
    TTimedStep(const TTimedStep&) = delete;
    TTimedStep& operator=(const TTimedStep&) = delete;

private:
    const char* FName;
};
