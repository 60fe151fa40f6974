// The pronunciation score of a learner's take against the native speaker's: durations, vowel,
// fricative and pitch segments compared and weighted into 0 .. 1.
#pragma once

#include "sound/analysis/FricativeSegment.h"
#include "sound/analysis/PeakTrackSet.h"
#include "sound/analysis/PitchSegment.h"

#include <cstdint>
#include <vector>

class SpeechAnalysis;

double ComputeComparisonScore(SpeechAnalysis& native, SpeechAnalysis& learner);

// Duration in milliseconds of an analysis's marked range.
int64_t AnalysisDuration(const SpeechAnalysis& analysis);
// The duration term of two durations in milliseconds, 0 .. 1.
double DurationTerm(int64_t a, int64_t b);

double PitchSegmentSimilarity(const std::vector<PitchSegment>& learner, int64_t learnerDuration,
                              const std::vector<PitchSegment>& native, int64_t nativeDuration);
double FricativeSegmentSimilarity(const std::vector<FricativeSegment>& learner, int64_t learnerDuration,
                                  const std::vector<FricativeSegment>& native, int64_t nativeDuration);
double VowelSegmentSimilarity(const std::vector<VowelSegment>& learner, const std::vector<VowelSegment>& native);

// Weight of a vowel segment in its list, 0 .. 1.
double SegmentWeight(const std::vector<const VowelSegment*>& list, size_t index);
